#pragma once

#include <jni.h>

#include <cstdint>
#include <string>

#include "Host.h"

namespace host::jni {

/// The host reached through the platform's native interface: each call looks up a static
/// method "()V" of the host activity class and calls it on the calling thread. A class or method
/// that cannot be found is skipped silently and leaves no Java exception pending, so the next
/// call works; so does an exception thrown by the host method itself.
class JniHost final : public Host {
public:
    /// `hostClass` is the class's JNI name, e.g. "HostActivity" or "org/example/HostActivity".
    JniHost(JavaVM* vm, std::string hostClass = "HostActivity");

    void showFullAd() override;
    void showExitDialog() override;
    void OpenKeyBackDialog() override;
    void ShowShareDailog() override;
    void SaveImageToAlbum() override;

    [[nodiscard]] const std::string& hostClass() const { return hostClass_; }
    void setHostClass(std::string name) { hostClass_ = std::move(name); }

private:
    void callStatic(const char* method);
    JNIEnv* env();
    JavaVM* vm_;
    std::string hostClass_;
};

/// Binds the three entry points to `hostClass` (for a host class of any name; the exported
/// Java_HostActivity_… symbols serve a class named "HostActivity"). False on failure, with no
/// exception left pending.
bool registerNatives(JNIEnv* env, jclass hostClass);

/// What the entry points saw (they change no game state; tests read these).
struct EntryPointStats {
    std::uint64_t rewardStringsRead = 0;
    std::uint64_t rewardStringsReleased = 0;
    std::string lastReward;
    std::uint64_t bannerSizeCalls = 0;
    std::uint64_t bannerLoadedCalls = 0;
    float lastBannerValue = 0;
};
EntryPointStats entryPointStats();

}  // namespace host::jni

extern "C" {
/// HostActivity.rewardUser(String): the string is read and released; nothing else happens.
JNIEXPORT void JNICALL Java_HostActivity_rewardUser(JNIEnv* env, jclass cls, jstring reward);
/// HostActivity.adBannerSize(): nothing happens.
JNIEXPORT void JNICALL Java_HostActivity_adBannerSize(JNIEnv* env, jclass cls);
/// HostActivity.BannerAdLoaded(float): nothing happens.
JNIEXPORT void JNICALL Java_HostActivity_BannerAdLoaded(JNIEnv* env, jclass cls, jfloat value);
}
