#include "engine/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Log.h"

#if defined(__linux__) && !defined(__ANDROID__)
#define TIARA_PRELOAD_GL_DRIVER 1
#include <dlfcn.h>

#include <filesystem>
#endif

namespace engine {

namespace {

// Loads the OpenGL driver's libraries on a helper thread while the main thread connects to the
// display. Mesa's driver (one file installed under every GPU's name and the software
// rasteriser's, swrast_dri.so, and linked to LLVM) is the largest single piece of start-up: tens
// of megabytes to map and relocate. The window can
// only be made once its visual is chosen, which needs the driver, so loading it alongside the
// display's set-up brings the window up sooner. The handles are dropped once the window exists:
// what the driver really uses stays loaded, a wrong guess is unloaded again.
class DriverPreload {
public:
    DriverPreload() {
#if defined(TIARA_PRELOAD_GL_DRIVER)
        const std::vector<std::string> files = candidates();
        if (files.empty()) return;
        try {
            thread_ = std::thread([this, files] {
                for (const auto& f : files)
                    if (void* h = dlopen(f.c_str(), RTLD_NOW | RTLD_LOCAL)) handles_.push_back(h);
            });
        } catch (const std::system_error&) {
            // no thread to spare: the driver loads with the window, as it would anyway
        }
#endif
    }
    ~DriverPreload() {
        if (thread_.joinable()) thread_.join();
#if defined(TIARA_PRELOAD_GL_DRIVER)
        for (void* h : handles_) dlclose(h);
#endif
    }
    DriverPreload(const DriverPreload&) = delete;
    DriverPreload& operator=(const DriverPreload&) = delete;

private:
#if defined(TIARA_PRELOAD_GL_DRIVER)
    // The GLX front end SDL opens, Mesa's GLX and its driver, found where this system keeps
    // them (the folder of SDL's own library, or Mesa's LIBGL_DRIVERS_PATH).
    static std::vector<std::string> candidates() {
        namespace fs = std::filesystem;
        std::vector<std::string> out;
        Dl_info info{};
        if (dladdr(reinterpret_cast<void*>(&SDL_Init), &info) == 0 || !info.dli_fname) return out;
        const fs::path libDir = fs::path(info.dli_fname).parent_path();
        std::vector<fs::path> driverDirs;
        if (const char* env = std::getenv("LIBGL_DRIVERS_PATH"); env && *env) {
            std::string dirs = env;
            for (std::size_t a = 0; a <= dirs.size();) {
                const std::size_t b = std::min(dirs.find(':', a), dirs.size());
                if (b > a) driverDirs.emplace_back(dirs.substr(a, b - a));
                a = b + 1;
            }
        }
        driverDirs.push_back(libDir / "dri");
        std::error_code ec;
        for (const char* lib : {"libGL.so.1", "libGLX_mesa.so.0"})
            if (fs::exists(libDir / lib, ec)) out.push_back((libDir / lib).string());
        for (const auto& dir : driverDirs) {
            if (fs::exists(dir / "swrast_dri.so", ec)) {
                out.push_back((dir / "swrast_dri.so").string());
                break;
            }
        }
        return out;
    }
#endif
    std::thread thread_;
    std::vector<void*> handles_;
};

}  // namespace

void SdlWindow::chooseRasteriserThreads() {
    // Measured, main screen, CPU per drawn frame over all threads: offscreen (bench/) 0 threads
    // 4.1 ms, 2: 4.4, 4: 4.8, 15: 4.7 (wall 4.1, 2.1, 1.2, 0.9 ms); the real loop in a window,
    // paced at 60 Hz, 0: 6.9-7.2 ms, 2: 8.6-9.2, 15: 11.7; on 2 cores 0: 7.0, 2: 8.1, 4: 8.6.
    // Helper threads only add hand-over and waking costs to every frame: none is the least CPU
    // (a busy screen's frame then takes its whole rasterising time on the game's thread).
    ::setenv("LP_NUM_THREADS", "0", 0);
}

std::unique_ptr<SdlWindow> SdlWindow::open(const Config& config) {
    chooseRasteriserThreads();
    // video and the GL driver stay loaded until the process ends (as the renderer keeps them):
    // unloading the driver mid-run would strand memory it still holds, and tests open many windows
    static bool videoUp = false;
    // a real display's window: its driver loads while SDL connects to the display (SDL's own
    // first start-up step, the desktop bus, is done before, so the two do not wait on each
    // other's library loading)
    std::unique_ptr<DriverPreload> preload;
    const char* driver = SDL_getenv("SDL_VIDEODRIVER");
    const bool noDisplayAsked = driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    if (!videoUp && !config.headless && !noDisplayAsked && !SDL_WasInit(SDL_INIT_VIDEO) &&
        SDL_InitSubSystem(SDL_INIT_EVENTS) == 0)
        preload = std::make_unique<DriverPreload>();
    if (!videoUp) {
        if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log::error(std::string("window: cannot start video: ") + SDL_GetError());
            return nullptr;
        }
        if (SDL_GL_LoadLibrary(nullptr) != 0)
            log::warn(std::string("window: no OpenGL library: ") + SDL_GetError());
        videoUp = true;
    }
    int w = 768, h = 1024;
    int x = int(SDL_WINDOWPOS_CENTERED), y = int(SDL_WINDOWPOS_CENTERED);
    const bool fullscreen = config.fullscreen && !config.headless;
    SDL_Rect screen{};
    if (fullscreen && SDL_GetDisplayBounds(0, &screen) == 0 && screen.w > 0 && screen.h > 0) {
        // the whole screen from the start: with no window manager (a bare X session, where a
        // kiosk runs) nobody would make the window fill it, while SDL takes it to be the screen's
        // size, and the frame would be drawn for a size the window does not have
        x = screen.x;
        y = screen.y;
        w = screen.w;
        h = screen.h;
    } else if (!config.headless) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
            h = std::max(320, int(std::lround(usable.h * 0.75)));
            w = int(std::lround(h * 0.75));
        }
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // the display context the game asked for (colour, depth and stencil bits, multisampling);
    // they must be set before the window exists
    const GLContextAttrs attrs = Application::glContextAttrs();
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, attrs.multisampling ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, attrs.multisampling ? 4 : 0);
    // the first click into a window that is not focused is a touch, not just a change of focus
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // a grab takes the keyboard itself, not only the mouse
    SDL_SetHint(SDL_HINT_GRAB_KEYBOARD, config.grabKeyboard ? "1" : "0");
    SDL_Window* window = SDL_CreateWindow(config.title.c_str(), x, y, w, h, flags);
    if (!window) {
        // a display that cannot give those attributes still gets a window with its defaults
        log::warn(std::string("window: the requested display attributes are not available (") + SDL_GetError() +
                  "); using the defaults");
        SDL_GL_ResetAttributes();
        window = SDL_CreateWindow(config.title.c_str(), x, y, w, h, flags);
    }
    if (!window) {
        log::error(std::string("window: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    // SDL holds the grab while the window has the focus and lets it go while it has not
    if (config.grabKeyboard) SDL_SetWindowKeyboardGrab(window, SDL_TRUE);
    // touches arrive as finger events; SDL's mouse copies of them would double every touch
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    std::unique_ptr<SdlWindow> out(new SdlWindow());
    out->window_ = window;
    out->headless_ = config.headless;
    return out;
}

bool SdlWindow::fellBackToNoDisplay() {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (asked && *asked) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
}

SdlWindow::~SdlWindow() {
    if (window_) SDL_DestroyWindow(window_);
}

Size SdlWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

Size SdlWindow::pixelSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    return {float(w), float(h)};
}

std::vector<WindowEvent> SdlWindow::poll() {
    using T = WindowEvent::Type;
    std::vector<WindowEvent> out;
    const Uint32 myId = SDL_GetWindowID(window_);
    // each change is reported once, however many of the window's events announce it; a headless
    // run never goes to the background
    auto toBackground = [&](bool back) {
        if (headless_ || background_ == back) return;
        background_ = back;
        out.push_back({back ? T::Background : T::Foreground, {}});
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.push_back({T::Quit, {}, KeyCode::None});
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                if (mouseDown_ || fingerDown_) break;
                mouseDown_ = true;
                out.push_back({T::TouchDown, {float(e.button.x), float(e.button.y)}});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                out.push_back({T::TouchMove, {float(e.motion.x), float(e.motion.y)}});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                out.push_back({T::TouchUp, {float(e.button.x), float(e.button.y)}});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Size s = size();
                Vec2 p{e.tfinger.x * s.width, e.tfinger.y * s.height};
                // one finger at a time: the first one down owns the touch until it lifts
                if (e.type == SDL_FINGERDOWN) {
                    if (fingerDown_ || mouseDown_) break;
                    fingerDown_ = true;
                    finger_ = e.tfinger.fingerId;
                    out.push_back({T::TouchDown, p});
                } else if (fingerDown_ && e.tfinger.fingerId == finger_) {
                    if (e.type == SDL_FINGERUP) fingerDown_ = false;
                    out.push_back({e.type == SDL_FINGERUP ? T::TouchUp : T::TouchMove, p});
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Keycode k = e.key.keysym.sym;
                const bool up = e.type == SDL_KEYUP;
                if (k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK) {
                    if (up) out.push_back({T::KeyUp, {}, KeyCode::Back});
                } else if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE) {
                    if (!up && e.key.repeat) break;
                    out.push_back({up ? T::KeyUp : T::KeyDown, {}, k == SDLK_SPACE ? KeyCode::Space : KeyCode::Enter});
                }
                // the quit chord: Q pressed while Ctrl and Shift are held, over when any goes
                const Uint16 mod = e.key.keysym.mod;
                const bool chordKey = k == SDLK_q || k == SDLK_LCTRL || k == SDLK_RCTRL || k == SDLK_LSHIFT ||
                                      k == SDLK_RSHIFT;
                if (!up && k == SDLK_q && !e.key.repeat && !chordDown_ && (mod & KMOD_CTRL) && (mod & KMOD_SHIFT)) {
                    chordDown_ = true;
                    out.push_back({T::KeyDown, {}, KeyCode::QuitChord});
                } else if (up && chordDown_ && chordKey) {
                    chordDown_ = false;
                    out.push_back({T::KeyUp, {}, KeyCode::QuitChord});
                }
                break;
            }
            case SDL_WINDOWEVENT: {
                if (e.window.windowID != myId) break;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        out.push_back({T::Resized, {}});
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                        out.push_back({T::Exposed, {}});
                        break;
                    // only a window nobody can see is in the background: one that merely lost
                    // the keyboard focus (or never had it, under a desktop with no window
                    // manager) is still watched and keeps playing
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        toBackground(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        toBackground(false);
                        break;
                    default:
                        break;
                }
                break;
            }
            case SDL_APP_WILLENTERBACKGROUND:  // on Android: the activity pauses
                toBackground(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                toBackground(false);
                break;
            default:
                break;
        }
    }
    return out;
}

double SdlWindow::now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void SdlWindow::sleep(double seconds) {
    if (seconds <= 0) return;
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void SdlWindow::sleepUntil(double seconds) {
    // the same monotonic clock as now(), slept on directly: no rounding to whole milliseconds
    const auto until = std::chrono::steady_clock::time_point(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
    std::this_thread::sleep_until(until);
}

}  // namespace engine
