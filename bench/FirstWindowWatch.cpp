// Watches an X display for a new window: the first-window figure, kept apart from the engine's
// headers (Xlib's macros clash with them).
#include "FirstWindowWatch.h"

#if defined(TIARA_BENCH_X11)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>

#include <chrono>
#endif

namespace tiara::bench {

#if defined(TIARA_BENCH_X11)
namespace {

// The window may be gone (the program quit) between two looks at it: not a reason to stop.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Whether any of a few pixels spread over the window is not black. Single pixels keep each look
// cheap for the X server, which is serving the program being measured at the same time.
bool showsSomething(Display* x, Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x, w, &a) || a.map_state != IsViewable || a.width < 4 || a.height < 4) return false;
    for (int i = 1; i <= 7; ++i) {
        XImage* im = XGetImage(x, w, a.width * i / 8, a.height * (8 - i) / 8, 1, 1, AllPlanes, ZPixmap);
        if (!im) continue;
        const unsigned long p = XGetPixel(im, 0, 0);
        XDestroyImage(im);
        if ((p & 0xffffff) != 0) return true;
    }
    return false;
}

}  // namespace

// From exec to the game's window appearing on the display (mapped, as a desktop shows it at
// once), and to its first picture.
WindowAppearance watchFirstWindow(const std::string& display, std::vector<std::string> args,
                                  std::vector<std::string> env) {
    WindowAppearance seen;
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return seen;
    XErrorHandler previous = XSetErrorHandler(ignoreXErrors);
    // black where the window will be: a previous run's last picture must not pass for this one's
    XSetWindowBackground(x, DefaultRootWindow(x), BlackPixel(x, DefaultScreen(x)));
    XClearWindow(x, DefaultRootWindow(x));
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    XSync(x, True);
    std::vector<char*> argv, envp;
    for (auto& v : args) argv.push_back(v.data());
    argv.push_back(nullptr);
    for (auto& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    const auto t0 = std::chrono::steady_clock::now();
    auto since = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(); };
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    if (rc == 0) {
        const int fd = ConnectionNumber(x);
        Window window = 0;
        bool ended = false;
        while (seen.firstPicture < 0 && !ended && since() < 10) {
            while (XPending(x)) {
                XEvent e;
                XNextEvent(x, &e);
                if (e.type == MapNotify && !window) {
                    seen.mapped = since();
                    window = e.xmap.window;
                }
            }
            if (window && showsSomething(x, window)) {
                seen.firstPicture = since();
                break;
            }
            ended = ::waitpid(pid, nullptr, WNOHANG) == pid;
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(fd, &fds);
            // until the window is there, wake on the display's events; then look every 0.5 ms
            timeval tv{0, window ? 500 : 2000};
            ::select(fd + 1, &fds, nullptr, nullptr, &tv);
        }
        if (!ended) ::waitpid(pid, nullptr, 0);
    }
    XSetErrorHandler(previous);
    XCloseDisplay(x);
    return seen;
}
#else
WindowAppearance watchFirstWindow(const std::string&, std::vector<std::string>, std::vector<std::string>) { return {}; }
#endif

}  // namespace tiara::bench
