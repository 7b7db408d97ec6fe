// Input from the window (here pushed into SDL's queue while the game runs) is recorded, and the
// recorded script gives the game the very same input at the very same steps.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Session.h"
#include "engine/Engine.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

struct Heard {
    std::uint64_t frame;
    std::string what;
    Vec2 at;
    bool operator==(const Heard&) const = default;
};

std::vector<Heard> gHeard;
bool gPushInput = false;

// An application whose whole game is one screen of type S, in a scene of its own.
template <class S>
class OneScreenApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        auto scene = Scene::create();
        auto screen = make<S>();
        screen->init();
        scene->addChild(screen);
        Director::instance().runWithScene(scene.get());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

void pushButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// A screen that notes every touch and key it hears; in the live run it also plays the part of
// the person at the mouse, queueing window events at fixed steps.
class ListeningScreen : public Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        auto touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [](Touch* t, Event*) {
            note("down", t->getLocation());
            return true;
        };
        touches->onTouchMoved = [](Touch* t, Event*) { note("move", t->getLocation()); };
        touches->onTouchEnded = [](Touch* t, Event*) { note("up", t->getLocation()); };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches.get(), this);
        auto keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [](KeyCode k, Event*) { note(k == KeyCode::Back ? "back" : "key", {}); };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys.get(), this);
        schedule([](float) { queueInput(); }, 0, "input");
        return true;
    }

private:
    static void note(const char* what, Vec2 at) { gHeard.push_back({Director::instance().getTotalFrames(), what, at}); }
    static void queueInput() {
        if (!gPushInput) return;
        switch (Director::instance().getTotalFrames()) {
            case 5: pushButton(SDL_MOUSEBUTTONDOWN, 100, 200); break;
            case 6: pushMotion(110, 205); pushMotion(121, 213); break;
            case 9: pushMotion(300, 700); break;
            case 40: pushButton(SDL_MOUSEBUTTONUP, 301, 702); break;
            case 41: {
                SDL_Event e{};
                e.type = SDL_KEYUP;
                e.key.keysym.sym = SDLK_ESCAPE;
                SDL_PushEvent(&e);
                break;
            }
            case 77: {
                SDL_Event e{};
                e.type = SDL_QUIT;
                SDL_PushEvent(&e);
                break;
            }
            default: break;
        }
    }
};

class ListeningApp : public OneScreenApp<ListeningScreen> {
public:
    bool applicationDidFinishLaunching() override {
        Director::instance().setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
        return OneScreenApp::applicationDidFinishLaunching();
    }
};

TEST(LiveRecording, RecordedWindowInputReplaysAtTheSameStepsAndPoints) {
    const fs::path root = fs::temp_directory_path() / ("tiara_live_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    const std::string record = (root / "session.txt").string();
    const std::vector<std::string> common = {"--headless", "--mute", "--data-dir", (root / "data").string(),
                                             "--out", (root / "out").string()};
    auto factory = [] { return std::make_unique<ListeningApp>(); };

    // live: the window's queue feeds the game until the pushed quit
    gHeard.clear();
    gPushInput = true;
    auto live = common;
    live.insert(live.end(), {"--record", record});
    // a headless run fed from the window's queue: only a test can feed one, so it goes past the
    // command line (which refuses --headless without a script) straight to a session
    auto parsed = tiara::parseOptions(live);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ASSERT_EQ(tiara::Session(parsed.options, {}).run(factory), 0);
    gPushInput = false;
    const std::vector<Heard> heardLive = gHeard;
    ASSERT_EQ(heardLive.size(), 6u);  // down, three moves, up, back
    EXPECT_EQ(heardLive.front().what, "down");
    EXPECT_EQ(heardLive.front().at, (Vec2{100, 824}));  // window pixels, origin top left -> design
    EXPECT_EQ(heardLive.back().what, "back");

    std::ifstream in(record);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("key back"), std::string::npos) << text.str();

    // replay: the same input at the same steps, and nothing else
    gHeard.clear();
    auto replay = common;
    replay.insert(replay.end(), {"--script", record});
    ASSERT_EQ(tiara::runTiara(replay, factory), 0);
    EXPECT_EQ(gHeard, heardLive);
    fs::remove_all(root);
}

}  // namespace

namespace {

void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    e.window.event = what;
    SDL_PushEvent(&e);
}

// In a real window (offscreen, paced in real time): the window loses the focus and the game
// plays on, a click into it is a touch; a touch held while the window is minimised is lifted,
// then the game hears background and foreground.
class FocusScreen : public Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        auto touches = EventListenerTouchOneByOne::create();
        touches->onTouchBegan = [](Touch*, Event*) {
            gHeard.push_back({Director::instance().getTotalFrames(), "down", {}});
            return true;
        };
        touches->onTouchEnded = [](Touch*, Event*) {
            gHeard.push_back({Director::instance().getTotalFrames(), "up", {}});
        };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches.get(), this);
        schedule(
            [](float) {
                switch (Director::instance().getTotalFrames()) {
                    case 2: pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); break;
                    case 6: pushButton(SDL_MOUSEBUTTONDOWN, 50, 50); break;
                    case 8: pushButton(SDL_MOUSEBUTTONUP, 50, 50); break;
                    case 10: pushButton(SDL_MOUSEBUTTONDOWN, 50, 50); break;
                    case 12: pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); break;
                    default: break;
                }
            },
            0, "input");
        return true;
    }
};

class FocusApp : public OneScreenApp<FocusScreen> {
public:
    void applicationDidEnterBackground() override {
        gHeard.push_back({Director::instance().getTotalFrames(), "background", {}});
        Director::instance().stopAnimation();
        pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
    }
    void applicationWillEnterForeground() override {
        gHeard.push_back({Director::instance().getTotalFrames(), "foreground", {}});
        Director::instance().startAnimation();
        SDL_Event e{};
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
    }
};

TEST(LiveWindow, UnfocusedTheGamePlaysOnAndMinimisedItRests) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path root = fs::temp_directory_path() / ("tiara_focus_" + std::to_string(::getpid()));
    gHeard.clear();
    ASSERT_EQ(tiara::runTiara({"--mute", "--data-dir", (root / "data").string()}, [] { return std::make_unique<FocusApp>(); }),
              0);
    std::vector<std::string> what;
    for (const auto& h : gHeard) what.push_back(h.what);
    EXPECT_EQ(what, (std::vector<std::string>{"down", "up", "down", "up", "background", "foreground"}));
    // after the focus went at step 2, the steps went on and the click landed at its own step
    ASSERT_EQ(gHeard.size(), 6u);
    EXPECT_GE(gHeard[0].frame, 6u);
    EXPECT_GT(gHeard[1].frame, gHeard[0].frame);
    EXPECT_GE(gHeard[4].frame, 12u);
    fs::remove_all(root);
}

}  // namespace

namespace {

std::uint64_t gLastFrame = 0;

void pushChordKey(Uint32 type, SDL_Keycode key, Uint16 mod) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    SDL_PushEvent(&e);
}

// A kiosk: the window is asked to close, then a parent holds Ctrl+Shift+Q.
class KioskScreen : public Layer {
public:
    bool init() override {
        if (!Layer::init()) return false;
        schedule(
            [](float) {
                const auto frame = Director::instance().getTotalFrames();
                gLastFrame = frame;
                if (frame == 3) {
                    SDL_Event e{};
                    e.type = SDL_QUIT;
                    SDL_PushEvent(&e);
                } else if (frame == 10) {
                    pushChordKey(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL | KMOD_LSHIFT);
                } else if (frame == 600) {
                    Director::instance().end();  // the chord did nothing: end the test's run anyway
                }
            },
            0, "kiosk");
        return true;
    }
};

using KioskApp = OneScreenApp<KioskScreen>;

TEST(LiveKiosk, TheCloseRequestIsIgnoredAndTheHeldChordQuits) {
    const fs::path root = fs::temp_directory_path() / ("tiara_kiosk_" + std::to_string(::getpid()));
    auto parsed = tiara::parseOptions({"--headless", "--kiosk", "--mute", "--data-dir", (root / "data").string()});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    gLastFrame = 0;
    ASSERT_EQ(tiara::Session(parsed.options, {}).run([] { return std::make_unique<KioskApp>(); }), 0);
    // the chord went down on step 10 and was held two seconds (120 steps)
    EXPECT_GE(gLastFrame, 10u + 120u);
    EXPECT_LT(gLastFrame, 600u) << "the chord did not quit";
    fs::remove_all(root);
}

}  // namespace
