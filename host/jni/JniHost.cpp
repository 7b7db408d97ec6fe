/*
 * Carries game calls out to static Java methods and takes Java's calls in through three native
 * entry points. Outward, each Host method passes its own name to callStatic(), which gets the
 * thread's JNIEnv, finds class and method, makes the call and clears an exception left pending.
 * Inward, the entry points only update counters and last values in one shared record, which a
 * mutex guards and entryPointStats() copies out.
 */
#include "JniHost.h"

#include <mutex>


namespace host::jni {
namespace {

// the entry points may be called on any host thread
std::mutex statsMutex;
EntryPointStats stats;

void clearPending(JNIEnv* env) {
    if (env->ExceptionCheck()) env->ExceptionClear();
}

}  // namespace

JniHost::JniHost(JavaVM* vm, std::string hostClass) : vm_(vm), hostClass_(std::move(hostClass)) {}

// A JNIEnv belongs to one thread, so it is asked for on each call and not stored; a thread the VM
// does not know yet is attached first. Null means no env could be had, and callStatic() then drops
// the call.
JNIEnv* JniHost::env() {
    if (!vm_) return nullptr;
    void* e = nullptr;
    const jint r = vm_->GetEnv(&e, JNI_VERSION_1_6);
    if (r == JNI_OK) return static_cast<JNIEnv*>(e);
    if (r == JNI_EDETACHED) {
        JNIEnv* attached = nullptr;
        if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&attached), nullptr) == JNI_OK) return attached;
    }
    return nullptr;
}

void JniHost::callStatic(const char* method) {
    JNIEnv* e = env();
    if (!e) return;
    jclass cls = e->FindClass(hostClass_.c_str());
    if (!cls) {
        // A failed lookup leaves a Java exception pending, and most JNI functions must not be
        // called until it is cleared.
        clearPending(e);
        return;
    }
    jmethodID id = e->GetStaticMethodID(cls, method, "()V");
    if (id) {
        e->CallStaticVoidMethod(cls, id);
        // the host's own failure must not reach the game either
        clearPending(e);
    } else {
        clearPending(e);
    }
    // On an attached native thread no return to Java frees local references, so they would pile up
    // call by call.
    e->DeleteLocalRef(cls);
}

void JniHost::showFullAd() { callStatic("showFullAd"); }
void JniHost::showExitDialog() { callStatic("showExitDialog"); }
void JniHost::OpenKeyBackDialog() { callStatic("OpenKeyBackDialog"); }
void JniHost::ShowShareDailog() { callStatic("ShowShareDailog"); }
void JniHost::SaveImageToAlbum() { callStatic("SaveImageToAlbum"); }

bool registerNatives(JNIEnv* env, jclass hostClass) {
    if (!env || !hostClass) return false;
    const JNINativeMethod methods[] = {
        {const_cast<char*>("rewardUser"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&Java_HostActivity_rewardUser)},
        {const_cast<char*>("adBannerSize"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_HostActivity_adBannerSize)},
        {const_cast<char*>("BannerAdLoaded"), const_cast<char*>("(F)V"),
         reinterpret_cast<void*>(&Java_HostActivity_BannerAdLoaded)},
    };
    // The 3 is the number of rows in methods and must change with them.
    if (env->RegisterNatives(hostClass, methods, 3) != JNI_OK) {
        clearPending(env);
        return false;
    }
    return true;
}

EntryPointStats entryPointStats() {
    std::lock_guard lock(statsMutex);
    return stats;
}

}  // namespace host::jni

using host::jni::stats;
using host::jni::statsMutex;

extern "C" JNIEXPORT void JNICALL Java_HostActivity_rewardUser(JNIEnv* env, jclass, jstring reward) {
    if (!env || !reward) return;
    const char* chars = env->GetStringUTFChars(reward, nullptr);
    if (!chars) {
        if (env->ExceptionCheck()) env->ExceptionClear();
        return;
    }
    {
        // lastReward takes its own copy here, since chars is invalid once released below.
        std::lock_guard lock(statsMutex);
        ++stats.rewardStringsRead;
        stats.lastReward = chars;
    }
    env->ReleaseStringUTFChars(reward, chars);
    std::lock_guard lock(statsMutex);
    ++stats.rewardStringsReleased;
}

extern "C" JNIEXPORT void JNICALL Java_HostActivity_adBannerSize(JNIEnv*, jclass) {
    std::lock_guard lock(statsMutex);
    ++stats.bannerSizeCalls;
}

extern "C" JNIEXPORT void JNICALL Java_HostActivity_BannerAdLoaded(JNIEnv*, jclass, jfloat value) {
    std::lock_guard lock(statsMutex);
    ++stats.bannerLoadedCalls;
    stats.lastBannerValue = value;
}
