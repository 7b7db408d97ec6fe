// The window's events: one touch at a time from the mouse or the touch screen, the back key on
// release, and nothing that would pause a headless run.

#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/SdlWindow.h"

using engine::KeyCode;
using engine::SdlWindow;
using engine::WindowEvent;
using T = engine::WindowEvent::Type;

namespace {

// Only queues the event; nothing happens until the next poll() reads the queue, so a test can push
// a whole gesture and compare the result at once. The defaults give a left button from a real
// mouse, as `which` 0 is not SDL_TOUCH_MOUSEID.
void pushMouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

// SDL gives finger positions as fractions of the window, not pixels. On the 768 x 1024 headless
// window a finger at (0.25, 0.5) lands at (192, 512).
void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

// `mod` is the modifier state the event itself carries. The chord test sets it by hand, without
// pushing presses of Ctrl or Shift first.
void pushKey(Uint32 type, SDL_Keycode key, Uint16 mod = KMOD_NONE, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
}

class SdlWindowTest : public ::testing::Test {
protected:
    // The queue is drained here because the tests compare the exact events of their next poll(). A
    // fatal failure in SetUp also keeps the test body from running on a null window.
    void SetUp() override {
        SdlWindow::Config c;
        c.headless = true;
        window_ = SdlWindow::open(c);
        ASSERT_NE(window_, nullptr);
        window_->poll();  // whatever the window said about itself on opening
    }
    std::unique_ptr<SdlWindow> window_;
};

TEST_F(SdlWindowTest, HeadlessWindowIsTheDesignSize) {
    EXPECT_EQ(window_->size(), (engine::Size{768, 1024}));
    EXPECT_NE(window_->sdlWindow(), nullptr);
}

// Thirteen events go in and six come out. Whoever starts a touch, the mouse or one finger, owns it
// until release, and input from the others is dropped meanwhile.
TEST_F(SdlWindowTest, MouseAndFingersMakeOneTouchAtATime) {
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    pushMotion(11, 21);
    pushFinger(SDL_FINGERDOWN, 7, 0.5f, 0.5f);             // a finger while the mouse holds: ignored
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 99, 99, SDL_BUTTON_RIGHT);  // not the left button
    pushMouseButton(SDL_MOUSEBUTTONUP, 12, 22);
    pushMotion(50, 50);                                     // hovering is no touch
    pushFinger(SDL_FINGERDOWN, 3, 0.25f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 4, 0.75f, 0.75f);            // a second finger: ignored
    pushFinger(SDL_FINGERMOTION, 4, 0.8f, 0.8f);
    pushFinger(SDL_FINGERMOTION, 3, 0.5f, 0.25f);
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);  // SDL's copy of a finger
    pushFinger(SDL_FINGERUP, 4, 0.8f, 0.8f);
    pushFinger(SDL_FINGERUP, 3, 0.5f, 0.25f);

    // The second row is finger 3 scaled to the window: 0.25 * 768 = 192 and 0.5 * 1024 = 512, then
    // 0.5 * 768 = 384 and 0.25 * 1024 = 256.
    const std::vector<std::pair<T, engine::Vec2>> expected = {
        {T::TouchDown, {10, 20}}, {T::TouchMove, {11, 21}},  {T::TouchUp, {12, 22}},
        {T::TouchDown, {192, 512}}, {T::TouchMove, {384, 256}}, {T::TouchUp, {384, 256}},
    };
    std::vector<std::pair<T, engine::Vec2>> got;
    for (const auto& e : window_->poll()) got.emplace_back(e.type, e.point);
    // Fatal on purpose: the loop below indexes both lists by the size of `got`.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, expected[i].first) << i;
        EXPECT_EQ(got[i].second, expected[i].second) << i;
    }
}

// Back is reported on release only, so the Escape press yields nothing, while Return reports both
// press and release. A key with no meaning here, such as A, is dropped.
TEST_F(SdlWindowTest, EscapeBackspaceAndAndroidBackAreTheBackKeyOnRelease) {
    pushKey(SDL_KEYDOWN, SDLK_ESCAPE);
    pushKey(SDL_KEYUP, SDLK_ESCAPE);
    pushKey(SDL_KEYUP, SDLK_BACKSPACE);
    pushKey(SDL_KEYUP, SDLK_AC_BACK);
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    pushKey(SDL_KEYUP, SDLK_RETURN);
    pushKey(SDL_KEYUP, SDLK_a);
    std::vector<std::pair<T, KeyCode>> got;
    for (const auto& e : window_->poll()) got.emplace_back(e.type, e.key);
    const std::vector<std::pair<T, KeyCode>> expected = {
        {T::KeyUp, KeyCode::Back}, {T::KeyUp, KeyCode::Back}, {T::KeyUp, KeyCode::Back},
        {T::KeyDown, KeyCode::Enter}, {T::KeyUp, KeyCode::Enter}};
    EXPECT_EQ(got, expected);
}

TEST_F(SdlWindowTest, CtrlShiftQIsTheQuitChordUntilAnyOfItsKeysIsLetGo) {
    const Uint16 both = KMOD_LCTRL | KMOD_LSHIFT;
    pushKey(SDL_KEYDOWN, SDLK_q);                           // Q alone
    pushKey(SDL_KEYDOWN, SDLK_q, KMOD_LCTRL);               // Ctrl+Q
    pushKey(SDL_KEYDOWN, SDLK_q, both);                     // the chord
    pushKey(SDL_KEYDOWN, SDLK_q, both, 1);                  // key repeat
    // Letting go of Shift ends the chord with one KeyUp. The release of Q that follows must not
    // report a second one.
    pushKey(SDL_KEYUP, SDLK_LSHIFT, KMOD_LCTRL);            // Shift goes: over
    pushKey(SDL_KEYUP, SDLK_q, KMOD_LCTRL);
    pushKey(SDL_KEYDOWN, SDLK_q, KMOD_RCTRL | KMOD_RSHIFT);  // again, with the right-hand keys
    pushKey(SDL_KEYUP, SDLK_q, KMOD_RCTRL | KMOD_RSHIFT);
    std::vector<std::pair<T, KeyCode>> got;
    for (const auto& e : window_->poll()) got.emplace_back(e.type, e.key);
    const std::vector<std::pair<T, KeyCode>> expected = {
        {T::KeyDown, KeyCode::QuitChord}, {T::KeyUp, KeyCode::QuitChord},
        {T::KeyDown, KeyCode::QuitChord}, {T::KeyUp, KeyCode::QuitChord}};
    EXPECT_EQ(got, expected);
}

TEST_F(SdlWindowTest, AHeadlessWindowNeverGoesToTheBackground) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(window_->sdlWindow());
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&e);
    // The same struct is reused for the quit request. It comes second in the queue, so getting
    // exactly one event back shows that the focus loss was read and dropped.
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
    auto events = window_->poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, T::Quit);
}

}  // namespace

namespace {

TEST(SdlWindowFocus, OnlyAWindowNobodySeesIsInTheBackground) {
    // Opened with the default configuration instead of the fixture's headless one, as the
    // background rules are tested on an ordinary window here.
    auto window = SdlWindow::open({});
    ASSERT_NE(window, nullptr);
    window->poll();
    // With this hint SDL also delivers the click that brings a window into focus, instead of
    // swallowing it.
    EXPECT_TRUE(SDL_GetHintBoolean(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, SDL_FALSE));
    auto push = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(window->sdlWindow());
        e.window.event = what;
        SDL_PushEvent(&e);
    };
    // losing the focus changes nothing, and a click on the unfocused window is a touch
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    pushMouseButton(SDL_MOUSEBUTTONDOWN, 10, 20);
    pushMouseButton(SDL_MOUSEBUTTONUP, 10, 20);
    std::vector<T> got;
    for (const auto& e : window->poll()) got.push_back(e.type);
    EXPECT_EQ(got, (std::vector<T>{T::TouchDown, T::TouchUp}));

    push(SDL_WINDOWEVENT_MINIMIZED);
    push(SDL_WINDOWEVENT_HIDDEN);
    push(SDL_WINDOWEVENT_RESTORED);
    push(SDL_WINDOWEVENT_SHOWN);
    push(SDL_WINDOWEVENT_HIDDEN);
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    push(SDL_WINDOWEVENT_MAXIMIZED);
    got.clear();
    // Other event types are left out, so whatever else these state changes report does not matter.
    // Seven pushes give four changes: minimized and hidden together make one Background, restored
    // and shown one Foreground, the second hidden another Background, and maximized the last
    // Foreground. Repeating a state reports nothing.
    for (const auto& e : window->poll())
        if (e.type == T::Background || e.type == T::Foreground) got.push_back(e.type);
    EXPECT_EQ(got, (std::vector<T>{T::Background, T::Foreground, T::Background, T::Foreground}));
}

}  // namespace
