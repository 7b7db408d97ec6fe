// Watches an X display for a new window: the first-window figure, kept apart from the engine's
// headers (Xlib's macros clash with them).
#include "FirstWindowWatch.h"

#if defined(TIARA_BENCH_X11)
#include <X11/Xlib.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/select.h>
#include <sys/wait.h>

#include <chrono>
#endif

namespace tiara::bench {

#if defined(TIARA_BENCH_X11)
// From exec to the game's window appearing on the display (mapped), as a desktop shows it.
double secondsUntilWindowMapped(const std::string& display, std::vector<std::string> args,
                                std::vector<std::string> env) {
    Display* x = XOpenDisplay(display.c_str());
    if (!x) return -1;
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
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    double seconds = -1;
    if (rc == 0) {
        const int fd = ConnectionNumber(x);
        while (seconds < 0 && std::chrono::steady_clock::now() - t0 < std::chrono::seconds(10)) {
            while (XPending(x)) {
                XEvent e;
                XNextEvent(x, &e);
                if (e.type == MapNotify && seconds < 0)
                    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            }
            if (seconds >= 0) break;
            fd_set fds;
            FD_ZERO(&fds);
            FD_SET(fd, &fds);
            timeval tv{0, 2000};
            ::select(fd + 1, &fds, nullptr, nullptr, &tv);
        }
        ::waitpid(pid, nullptr, 0);
    }
    XCloseDisplay(x);
    return seconds;
}
#else
double secondsUntilWindowMapped(const std::string&, std::vector<std::string>, std::vector<std::string>) { return -1; }
#endif

}  // namespace tiara::bench
