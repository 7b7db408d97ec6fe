// Random play on every screen that exists: taps, drags and back keys from a fixed seed, for
// several simulated minutes, under the sanitizers. It must crash nothing, ask for no file that is
// missing or broken, lead every back key where it should (one pressed while screens fade too),
// and, back on the main screen, leave the number of live engine objects where it started:
// nothing the screens made may outlive them.
// An activity joins this test by being in the dispatch table; entries without one are listed once.
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "StateDump.h"
#include "painting/HitDetectHelper.h"

using namespace engine;

namespace {

constexpr int kMainScreen = 0;
constexpr int kMenu = -1;
constexpr double kPlaySeconds = 180;

std::string screenName(const ::testing::TestParamInfo<int>& info) {
    if (info.param == kMainScreen) return "Mainscreen";
    if (info.param == kMenu) return "Levelscreen";
    return "Entry" + std::to_string(info.param);
}

std::vector<int> builtScreens() {
    std::vector<int> s{kMainScreen, kMenu};
    for (int n = 1; n <= 28; ++n) {
        if (activityExists(n)) s.push_back(n);
    }
    return s;
}

std::string unbuiltEntries() {
    std::string list;
    for (int n = 1; n <= 28; ++n) {
        if (!activityExists(n)) list += (list.empty() ? "" : ", ") + std::to_string(n);
    }
    return list;
}

}  // namespace

class MonkeyTest : public GameFixture, public ::testing::WithParamInterface<int> {
protected:
    static void SetUpTestSuite() {
        if (const std::string unbuilt = unbuiltEntries(); !unbuilt.empty())
            std::cout << "monkey: menu entries without an activity yet (not played): " << unbuilt << "\n";
    }

    // input as the window gives it: through the director, which ignores it during transitions
    void touchDown(Vec2 p) { Director::instance().handleTouchBegan(0, Director::instance().convertToUI(p)); }
    void touchMove(Vec2 p) { Director::instance().handleTouchMoved(0, Director::instance().convertToUI(p)); }
    void touchUp(Vec2 p) { Director::instance().handleTouchEnded(0, Director::instance().convertToUI(p)); }

    // a fresh main screen, settled, with the texture cache emptied: what is left alive is what
    // the screen itself holds
    std::int64_t settledMainScreenCount() {
        Director::instance().replaceScene(Mainscreen::createScene().get());
        advance(1.5);
        TextureCache::instance().removeAllTextures();
        // the pixel hit test's reading node lives for the whole run once made
        HitDetectHelper::prepare();
        return liveRefs();
    }

    void open(int target) {
        if (target == kMainScreen) {
            Director::instance().replaceScene(Mainscreen::createScene().get());
        } else if (target == kMenu) {
            Director::instance().replaceScene(Levelscreen::createScene().get());
        } else {
            level_selection = target;
            Director::instance().replaceScene(createActivityScene(target).get());
        }
        stepFrames(1);
    }

    bool onTarget(int target) const {
        if (target == kMainScreen) return true;  // the main screen's monkey may wander anywhere
        if (Director::instance().isInTransition()) return true;
        if (target == kMenu) return screen<Mainscreen>() == nullptr;
        return screen<Mainscreen>() == nullptr && screen<Levelscreen>() == nullptr &&
               screen<Loading_Screen>() == nullptr;
    }

    // The back key, and where it must lead from the screen that hears it: the running one, or
    // during a fade the one coming in, once the fade is over. Plays on until it has arrived.
    void pressBackAndFollow() {
        auto& d = Director::instance();
        const bool inFade = d.isInTransition();
        const bool fromMain = screen<Mainscreen>() != nullptr;
        const bool fromMenus = screen<Levelscreen>() != nullptr || screen<Loading_Screen>() != nullptr;
        const std::string hearer = tiara::runningScreenName();
        const int dialogs = hostCallCount("showExitDialog");
        d.handleKeyReleased(KeyCode::Back);
        for (int i = 0; i < 120 && d.isInTransition(); ++i) stepFrames(1);
        stepFrames(1);
        ++backPresses;
        backPressesInFades += inFade;
        const std::string where = std::string("a back key on ") + hearer + (inFade ? ", pressed in a fade," : "") +
                                  " at " + std::to_string(now()) + " s";
        if (fromMain) {
            EXPECT_EQ(hostCallCount("showExitDialog"), dialogs + 1) << where << " asks to leave";
        } else if (fromMenus) {
            EXPECT_NE(screen<Mainscreen>(), nullptr) << where << " goes home";
        } else {
            EXPECT_NE(screen<Loading_Screen>(), nullptr) << where << " goes to the menu";
        }
    }

    // Plays `seconds` step by step; inside a fade the monkey sometimes presses back.
    void playOn(double seconds, std::mt19937& rng) {
        std::uniform_int_distribution<int> perStep(0, 99);
        const double end = now() + seconds;
        while (now() + 1e-9 < end) {
            stepFrames(1);
            if (Director::instance().isInTransition() && perStep(rng) < 4) pressBackAndFollow();
        }
    }

    int backPresses = 0, backPressesInFades = 0;

    Vec2 anywhere(std::mt19937& rng) {
        std::uniform_real_distribution<float> x(0, 768), y(0, 1024);
        return {x(rng), y(rng)};
    }
};

TEST_P(MonkeyTest, RandomPlayCrashesNothingAndLeavesNothingBehind) {
    const int target = GetParam();

    runScene(Mainscreen::createScene().get());
    const std::int64_t before = settledMainScreenCount();

    open(target);
    std::mt19937 rng(20261223u + unsigned(target + 1));
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_real_distribution<float> pause(0.05f, 0.8f), dragTime(0.1f, 0.6f), jitter(-30, 30);
    const double start = now();
    double offTargetSince = -1;
    while (now() - start < kPlaySeconds) {
        // the monkey keeps coming back to its screen after it has wandered off for a while
        if (!onTarget(target)) {
            if (offTargetSince < 0) offTargetSince = now();
            if (now() - offTargetSince > 2.0) {
                open(target);
                offTargetSince = -1;
            }
        } else {
            offTargetSince = -1;
        }

        const int r = percent(rng);
        if (r < 55) {
            const Vec2 p = anywhere(rng);
            touchDown(p);
            stepFrames(1 + percent(rng) % 6);
            touchUp(p);
        } else if (r < 68) {
            // the settings overlay's row of buttons
            const Vec2 p{64 + 88.0f * float(percent(rng) % 5) + jitter(rng), 977 + jitter(rng)};
            touchDown(p);
            stepFrames(1);
            touchUp(p);
        } else if (r < 85) {
            const Vec2 from = anywhere(rng), to = anywhere(rng);
            const int steps = std::max(1, int(dragTime(rng) * 60));
            touchDown(from);
            for (int i = 1; i <= steps; ++i) {
                stepFrames(1);
                touchMove(from + (to - from) * (float(i) / float(steps)));
            }
            touchUp(to);
        } else if (r < 89) {
            pressBackAndFollow();
        }
        playOn(pause(rng), rng);
    }
    EXPECT_GT(backPressesInFades, 0) << "of " << backPresses << " back keys, none came in a fade";
    EXPECT_EQ(assetProblems(), std::vector<std::string>{}) << "files asked for during play";

    // after all that, the back key still leads where it should
    advance(2.0);
    const bool onTheScreen = target == kMainScreen ? screen<Mainscreen>() != nullptr
                             : target == kMenu     ? screen<Levelscreen>() != nullptr
                                                   : onTarget(target) && !Director::instance().isInTransition();
    if (!onTheScreen) {
        open(target);
        advance(2.0);
    }
    recordedHost().clear();
    Director::instance().handleKeyReleased(KeyCode::Back);
    advance(3.0);
    if (target == kMainScreen) {
        EXPECT_EQ(hostCallCount("showExitDialog"), 1) << "the main screen's back key asks to leave";
    } else if (target == kMenu) {
        EXPECT_NE(screen<Mainscreen>(), nullptr) << "the menu's back key goes home";
    } else {
        EXPECT_NE(screen<Levelscreen>(), nullptr) << "an activity's back key goes to the menu";
    }

    host::clearCallHistory();
    recordedHost().clear();
    EXPECT_EQ(settledMainScreenCount(), before) << "live engine objects after " << kPlaySeconds << " s of play";
}

INSTANTIATE_TEST_SUITE_P(EveryScreen, MonkeyTest, ::testing::ValuesIn(builtScreens()), screenName);
