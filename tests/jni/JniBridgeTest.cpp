/*
 * Runs the bridge between the C++ game and its Java host against a real JVM, in both directions.
 * Calls going out are checked by reading static int counters of Java test classes before and
 * after, calls coming in through the bridge's own entry point statistics. The tests share one JVM,
 * so static fields keep their values from test to test and the checks compare differences instead
 * of totals. The last test starts the launcher through its native entry, follows a game call out
 * to Java, and then clears the launcher and the host, which are process-wide.
 */
#include <jni.h>

#include <string>

#include <gtest/gtest.h>

#include "frame/GameLauncher.h"
#include "JniHost.h"
#include "JniStartup.h"
#include "engine/Log.h"
#include "frame/mHelper.h"

namespace {

// One JVM per process, never destroyed: a second JNI_CreateJavaVM in the same process fails.
JavaVM* theVm() {
    // The static's initialiser runs once, on the first call. A failed creation is kept as null
    // too, so later tests stop at the assertion in SetUp instead of trying again.
    static JavaVM* vm = [] {
        // options[0] points into this string's buffer, so the string has to live until
        // JNI_CreateJavaVM has returned.
        std::string cp = std::string("-Djava.class.path=") + TIARA_JAVA_CLASSES;
        JavaVMOption options[2];
        options[0].optionString = cp.data();
        options[1].optionString = const_cast<char*>("-Xrs");  // leave the process's signals alone
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&created, reinterpret_cast<void**>(&env), &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

class JniBridge : public ::testing::Test {
protected:
    void SetUp() override {
        vm_ = theVm();
        ASSERT_NE(vm_, nullptr) << "the JVM could not be created";
        // GetEnv succeeds only on a thread attached to the JVM. The thread that created the JVM is
        // attached, so this relies on the tests running on that same thread.
        ASSERT_EQ(vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6), JNI_OK);
    }

    // A missing class or field records a failure and gives -1, so a test goes on to its own
    // comparison without using a null id.
    int staticInt(const char* cls, const char* field) {
        jclass c = env_->FindClass(cls);
        EXPECT_NE(c, nullptr) << cls;
        if (!c) return -1;
        jfieldID f = env_->GetStaticFieldID(c, field, "I");
        EXPECT_NE(f, nullptr) << field;
        const int v = f ? env_->GetStaticIntField(c, f) : -1;
        env_->DeleteLocalRef(c);
        return v;
    }

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

TEST_F(JniBridge, EveryHostCallArrivesAtItsStaticMethod) {
    host::jni::JniHost host(vm_, "HostActivity");
    struct Case {
        void (host::jni::JniHost::*call)();
        const char* counter;
    };
    const Case cases[] = {
        {&host::jni::JniHost::showFullAd, "showFullAdCalls"},
        {&host::jni::JniHost::showExitDialog, "showExitDialogCalls"},
        {&host::jni::JniHost::OpenKeyBackDialog, "openKeyBackDialogCalls"},
        {&host::jni::JniHost::ShowShareDailog, "showShareDailogCalls"},
        {&host::jni::JniHost::SaveImageToAlbum, "saveImageToAlbumCalls"},
    };
    // Calling twice on the same host shows that a repeated call arrives as well: a counter at 3
    // has to end at 5, while a bridge that works once would leave it at 4.
    for (const Case& c : cases) {
        const int before = staticInt("HostActivity", c.counter);
        (host.*c.call)();
        (host.*c.call)();
        EXPECT_EQ(staticInt("HostActivity", c.counter), before + 2) << c.counter;
        EXPECT_FALSE(env_->ExceptionCheck());
    }
}

TEST_F(JniBridge, MissingClassOrMethodIsSkippedAndTheBridgeStillWorks) {
    // FindClass leaves an exception pending when it fails. The bridge has to clear it, because
    // most JNI functions must not be called while one is pending, and the second call here would
    // run into it.
    host::jni::JniHost host(vm_, "NoSuchHostActivity");
    host.showFullAd();
    host.ShowShareDailog();
    EXPECT_FALSE(env_->ExceptionCheck()) << "a failed class lookup left an exception pending";

    // missing methods, a wrong signature and a method that throws
    host.setHostClass("PartialHostActivity");
    const int shares = staticInt("PartialHostActivity", "shareCalls");
    host.showExitDialog();
    EXPECT_FALSE(env_->ExceptionCheck());
    host.OpenKeyBackDialog();
    EXPECT_FALSE(env_->ExceptionCheck());
    host.SaveImageToAlbum();
    EXPECT_FALSE(env_->ExceptionCheck());
    host.ShowShareDailog();
    EXPECT_FALSE(env_->ExceptionCheck()) << "the host method's own exception leaked";
    // The counter went up although the method threw, so the call did reach Java and the exception
    // was cleared afterwards.
    EXPECT_EQ(staticInt("PartialHostActivity", "shareCalls"), shares + 1);

    // and the next call that can arrive does
    const int ads = staticInt("PartialHostActivity", "showFullAdCalls");
    host.showFullAd();
    EXPECT_EQ(staticInt("PartialHostActivity", "showFullAdCalls"), ads + 1);

    // The same host object is pointed at a complete class again, so nothing it met with the
    // partial class may stick.
    host.setHostClass("HostActivity");
    const int exits = staticInt("HostActivity", "showExitDialogCalls");
    host.showExitDialog();
    EXPECT_EQ(staticInt("HostActivity", "showExitDialogCalls"), exits + 1);
}

TEST_F(JniBridge, EntryPointsReadAndReleaseTheirArgumentsAndChangeNothingElse) {
    jclass cls = env_->FindClass("HostActivity");
    ASSERT_NE(cls, nullptr);
    ASSERT_TRUE(host::jni::registerNatives(env_, cls));
    const auto before = host::jni::entryPointStats();

    // the host calls in from Java
    jmethodID grant = env_->GetStaticMethodID(cls, "grantReward", "(Ljava/lang/String;)V");
    ASSERT_NE(grant, nullptr);
    jstring gift = env_->NewStringUTF("crown \xE2\x99\x9B");
    env_->CallStaticVoidMethod(cls, grant, gift);
    ASSERT_FALSE(env_->ExceptionCheck());
    jmethodID banner = env_->GetStaticMethodID(cls, "bannerEvents", "()V");
    ASSERT_NE(banner, nullptr);
    env_->CallStaticVoidMethod(cls, banner);
    ASSERT_FALSE(env_->ExceptionCheck());

    // and through the exported symbol directly
    jstring second = env_->NewStringUTF("wand");
    Java_HostActivity_rewardUser(env_, cls, second);
    // A null string must be neither read nor released. Three rewards arrive in this test but the
    // counts grow by 2, and the last reward stays "wand".
    Java_HostActivity_rewardUser(env_, cls, nullptr);

    const auto after = host::jni::entryPointStats();
    EXPECT_EQ(after.rewardStringsRead - before.rewardStringsRead, 2u);
    EXPECT_EQ(after.rewardStringsReleased - before.rewardStringsReleased, 2u);
    EXPECT_EQ(after.lastReward, "wand");
    EXPECT_EQ(after.bannerSizeCalls - before.bannerSizeCalls, 1u);
    EXPECT_EQ(after.bannerLoadedCalls - before.bannerLoadedCalls, 1u);
    EXPECT_FLOAT_EQ(after.lastBannerValue, 50.0f);

    env_->DeleteLocalRef(gift);
    env_->DeleteLocalRef(second);
    env_->DeleteLocalRef(cls);
}

TEST_F(JniBridge, StartUpEntryMakesTheOneLauncherAndRoutesTheHostCallsThroughTheBridge) {
    engine::log::clearHistory();
    // The second round starts over a running launcher. The counter is read afresh in each round
    // because it is static and keeps growing.
    for (int round = 0; round < 2; ++round) {
        Java_HostActivity_nativeInit(env_, nullptr);
        EXPECT_NE(dynamic_cast<GameLauncher*>(engine::Application::getInstance()), nullptr) << round;
        ASSERT_NE(dynamic_cast<host::jni::JniHost*>(&host::current()), nullptr) << round;
        const int before = staticInt("HostActivity", "showFullAdCalls");
        mHelper::showFullScreenAd();
        EXPECT_EQ(staticInt("HostActivity", "showFullAdCalls"), before + 1) << round;
    }
    // the second start replaced the first launcher instead of adding one beside it
    for (const auto& line : engine::log::history()) EXPECT_EQ(line.find("second Application"), std::string::npos) << line;
    stopGameLauncher();
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
    host::setHost(nullptr);
}

}  // namespace
