#pragma once

#include <jni.h>

#include <string>

namespace host::jni {

/// The host initialising the native side: installs the bridge to `hostClass` as the game's host
/// and creates the one GameLauncher (an existing one is destroyed and replaced). The engine then
/// runs the launcher's start-up.
void startUp(JNIEnv* env, const std::string& hostClass = "HostActivity");

}  // namespace host::jni

extern "C" {
/// HostActivity.nativeInit(): the start-up entry, for a host class named "HostActivity".
JNIEXPORT void JNICALL Java_HostActivity_nativeInit(JNIEnv* env, jclass cls);
}
