#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Math.h"

struct SDL_Window;

namespace engine {

/// What the window tells the app loop. Points are window coordinates (origin top left), the
/// same units as size(), so they go straight to Director::handleTouch*.
struct WindowEvent {
    /// Exposed: the window's picture must be shown again (uncovered, redrawn by the system).
    enum class Type { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Background, Foreground, Resized, Exposed, Quit };
    Type type = Type::Quit;
    Vec2 point;
    /// KeyDown / KeyUp: Escape, Backspace and the Android back key arrive as KeyCode::Back
    /// (on release only), Return as Enter, the space bar as Space, Ctrl+Shift+Q as QuitChord;
    /// other keys are not reported.
    KeyCode key = KeyCode::None;
};

/// The game's window on SDL: portrait, resizable, OpenGL-capable; under SDL_VIDEODRIVER=offscreen
/// it has no display but still a real OpenGL context. Mouse and touch screen become one touch
/// at a time; Escape, Backspace and the Android back key become the back key on release.
class SdlWindow {
public:
    struct Config {
        std::string title = "Tiara";
        /// Fixed 768 x 1024 and no focus events (headless runs must not pause themselves).
        bool headless = false;
        bool fullscreen = false;
        /// While focused, the window takes every key, the desktop's shortcuts too (a kiosk).
        bool grabKeyboard = false;
    };
    /// Opens a window: about three quarters of the screen's height, aspect 3:4 (headless:
    /// 768 x 1024). nullptr, with one log line, when no window can be had.
    static std::unique_ptr<SdlWindow> open(const Config& config);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    /// Size in window coordinates (the frame size the director maps touches from).
    [[nodiscard]] Size size() const;
    /// Size of the drawable area in pixels (larger than size() on high-density screens).
    [[nodiscard]] Size pixelSize() const;
    /// Whether SDL fell back to a driver that shows nothing (offscreen or dummy) although nobody
    /// asked for one: there is no display to show the window on.
    [[nodiscard]] static bool fellBackToNoDisplay();
    /// Events since the last call, in order.
    std::vector<WindowEvent> poll();
    /// The SDL window, for the renderer.
    [[nodiscard]] SDL_Window* sdlWindow() const { return window_; }

    /// Sets Mesa's software rasteriser (llvmpipe) to draw on the game's own thread
    /// (LP_NUM_THREADS=0) unless the user chose a count; must run before any OpenGL context
    /// exists (open() and the offscreen renderer call it). Other drivers ignore the variable.
    static void chooseRasteriserThreads();
    /// Seconds on a monotonic clock.
    static double now();
    /// Sleeps that long, to well under a millisecond (nothing for 0 or less).
    static void sleep(double seconds);
    /// Sleeps until now() reaches `seconds` (at once when it has).
    static void sleepUntil(double seconds);

private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    bool headless_ = false;
    bool mouseDown_ = false;
    bool fingerDown_ = false;
    long long finger_ = 0;
    bool background_ = false;
    bool chordDown_ = false;
};

}  // namespace engine
