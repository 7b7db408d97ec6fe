/*
 * Connects the Java host to the native game: the JNI entry calls startUp(), which sets the host
 * first and then creates the launcher.
 */
#include "JniStartup.h"

#include <memory>

#include "frame/GameLauncher.h"
#include "JniHost.h"
#include "engine/Log.h"

namespace host::jni {

void startUp(JNIEnv* env, const std::string& hostClass) {
    JavaVM* vm = nullptr;
    // A JNIEnv belongs to one thread, so the bridge gets the process-wide JavaVM.
    if (env && env->GetJavaVM(&vm) == JNI_OK && vm) {
        host::setHost(std::make_unique<JniHost>(vm, hostClass));
    } else {
        // the game still starts; its host calls go nowhere
        engine::log::warn("jni: no Java VM at start-up; host calls are skipped");
    }
    startGameLauncher();
}

}  // namespace host::jni

extern "C" JNIEXPORT void JNICALL Java_HostActivity_nativeInit(JNIEnv* env, jclass) { host::jni::startUp(env); }
