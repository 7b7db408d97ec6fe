// The `tiara` executable as a running process that the system signals, and on a real X server
// with no window manager (Xvfb): a bare X session is where a kiosk runs. It must start full
// screen, keep its 3:4 frame letterboxed at any window size, map taps to the frame, grab the
// keyboard as a kiosk, and end normally on SIGTERM/SIGINT. The X tests are skipped, with the
// reason, only when Xvfb or xdotool (the taps) is not installed.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture.h"

#if defined(TIARA_TEST_X11)
// after the engine's headers: Xlib's macros (None, Status...) would clash with them
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

bool executable(const char* path) { return ::access(path, X_OK) == 0; }

// A child process we talk to while it runs.
class Child {
public:
    Child(std::vector<std::string> args, const std::vector<std::string>& unsetEnv, std::vector<std::string> setEnv,
          const fs::path& out, int extraFd = -1) {
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e, name = entry.substr(0, entry.find('='));
            bool drop = std::find(unsetEnv.begin(), unsetEnv.end(), name) != unsetEnv.end();
            for (const auto& s : setEnv) drop = drop || s.rfind(name + "=", 0) == 0;
            if (!drop) env.push_back(entry);
        }
        env.insert(env.end(), setEnv.begin(), setEnv.end());
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        const std::string o = out.string() + ".out", e = out.string() + ".err";
        posix_spawn_file_actions_addopen(&fa, 1, o.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&fa, 2, e.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (extraFd >= 0) posix_spawn_file_actions_adddup2(&fa, extraFd, 3);
        if (posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&fa);
        err_ = e;
    }
    ~Child() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    [[nodiscard]] bool started() const { return pid_ > 0; }
    bool alive() {
        if (pid_ <= 0 || status_) return false;
        int st = 0;
        if (::waitpid(pid_, &st, WNOHANG) == pid_) status_ = st;
        return !status_;
    }
    /// Sends `signal` and waits up to `seconds` for the end: the exit status, or nothing
    /// (killed by a signal, or still running).
    std::optional<int> stop(int signal, double seconds) {
        if (alive()) ::kill(pid_, signal);
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (alive() && Clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (alive() || !WIFEXITED(*status_)) return std::nullopt;
        return WEXITSTATUS(*status_);
    }
    /// Waits up to `seconds` for the end (as stop() does, sending nothing).
    std::optional<int> wait(double seconds) { return stop(0, seconds); }
    [[nodiscard]] std::string err() const { return readAll(err_); }

private:
    pid_t pid_ = -1;
    std::optional<int> status_;
    fs::path err_;
};

TEST(StoppedBySignal, AHeadlessScriptStoppedBySigtermSaysSoAndFails) {
    const fs::path root = fs::temp_directory_path() / ("tiara_signal_" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    std::ofstream(root / "long.txt") << "wait 0.1\nshot started\nwait 600\nshot never\n";
    Child run({TIARA_EXE, "--headless", "--script", (root / "long.txt").string(), "--out", (root / "out").string(),
               "--data-dir", (root / "data").string()},
              {}, {}, root / "run");
    ASSERT_TRUE(run.started());
    const auto until = Clock::now() + std::chrono::seconds(120);
    while (!fs::exists(root / "out" / "started.png") && run.alive() && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(root / "out" / "started.png")) << run.err();
    EXPECT_EQ(run.stop(SIGTERM, 60), 128 + SIGTERM) << run.err();
    EXPECT_NE(run.err().find("tiara: stopped by SIGTERM before the script's end"), std::string::npos) << run.err();
    EXPECT_FALSE(fs::exists(root / "out" / "never.png"));
    fs::remove_all(root);
}

#if defined(TIARA_TEST_X11)

// A display of our own, with no window manager.
class Xvfb {
public:
    Xvfb(int w, int h, const fs::path& scratch) {
        int fds[2];
        if (::pipe(fds) != 0) return;
        // Xvfb picks a free display and writes its number to fd 3
        server_ = std::make_unique<Child>(
            std::vector<std::string>{"/usr/bin/Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
                                     std::to_string(w) + "x" + std::to_string(h) + "x24"},
            std::vector<std::string>{}, std::vector<std::string>{}, scratch / "xvfb", fds[1]);
        ::close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        const auto until = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < until && number.find('\n') == std::string::npos) {
            if (::poll(&p, 1, 200) <= 0) continue;
            char c[16];
            const ssize_t n = ::read(fds[0], c, sizeof c);
            if (n <= 0) break;
            number.append(c, std::size_t(n));
        }
        ::close(fds[0]);
        if (number.find('\n') == std::string::npos) return;
        name_ = ":" + number.substr(0, number.find('\n'));
        display_ = XOpenDisplay(name_.c_str());
    }
    ~Xvfb() {
        if (display_) XCloseDisplay(display_);
        if (server_) server_->stop(SIGTERM, 10);
    }
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    [[nodiscard]] Display* display() const { return display_; }
    [[nodiscard]] const std::string& name() const { return name_; }

    /// The game's window once it is on the screen (0 while not).
    Window gameWindow() const {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned n = 0;
        Window found = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &n)) return 0;
        for (unsigned i = 0; i < n && !found; ++i) {
            char* title = nullptr;
            XWindowAttributes a{};
            if (XFetchName(display_, children[i], &title) && title && std::string(title) == "Tiara" &&
                XGetWindowAttributes(display_, children[i], &a) && a.map_state == IsViewable)
                found = children[i];
            if (title) XFree(title);
        }
        if (children) XFree(children);
        return found;
    }

private:
    std::unique_ptr<Child> server_;
    std::string name_;
    Display* display_ = nullptr;
};

// The window's pixels as the screen shows them.
struct Capture {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;  // 0xRRGGBB
    [[nodiscard]] std::uint32_t at(int x, int y) const { return px[std::size_t(y) * std::size_t(w) + std::size_t(x)]; }
};

std::optional<Capture> capture(Display* d, Window win) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(d, win, &a)) return std::nullopt;
    XImage* im = XGetImage(d, win, 0, 0, unsigned(a.width), unsigned(a.height), AllPlanes, ZPixmap);
    if (!im) return std::nullopt;
    Capture c;
    c.w = a.width;
    c.h = a.height;
    c.px.resize(std::size_t(c.w) * std::size_t(c.h));
    for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x) c.px[std::size_t(y) * std::size_t(c.w) + std::size_t(x)] = XGetPixel(im, x, y) & 0xffffff;
    XDestroyImage(im);
    return c;
}

// Where the 3:4 frame lies in a window of w x h pixels (as the renderer rounds it).
struct FrameBox {
    int x0, y0, x1, y1;
};
FrameBox frameIn(int w, int h) {
    const double s = std::min(w / 3.0, h / 4.0);
    const double fw = 3 * s, fh = 4 * s;
    return {int(std::lround((w - fw) / 2)), int(std::lround((h - fh) / 2)), int(std::lround((w + fw) / 2)),
            int(std::lround((h + fh) / 2))};
}

int channelDiff(std::uint32_t a, std::uint32_t b) {
    int d = 0;
    for (int s = 0; s < 24; s += 8) d = std::max(d, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
    return d;
}

// What is wrong with the window's picture, compared with the design-size picture `want`
// (empty: nothing): the bars beside or above the frame are black, and the frame shows `want`
// scaled to it at nearly every point of a grid (the title screen's few moving stars aside).
std::string pictureFault(const Capture& c, const engine::Image& want) {
    const FrameBox f = frameIn(c.w, c.h);
    std::ostringstream why;
    // the bars, two pixels clear of the frame's edge (it is smoothed there)
    long lit = 0, bar = 0;
    for (int y = 0; y < c.h; y += 3) {
        for (int x = 0; x < c.w; x += 3) {
            const bool inBar = x < f.x0 - 2 || x >= f.x1 + 2 || y < f.y0 - 2 || y >= f.y1 + 2;
            if (!inBar) continue;
            ++bar;
            if (c.at(x, y) != 0) ++lit;
        }
    }
    if (lit > 0) why << lit << " of " << bar << " sampled bar pixels are not black; ";
    constexpr int kCols = 12, kRows = 16, kTolerance = 48;
    int off = 0;
    for (int gy = 0; gy < kRows; ++gy) {
        for (int gx = 0; gx < kCols; ++gx) {
            const double u = (gx + 0.5) / kCols, v = (gy + 0.5) / kRows;
            const int x = f.x0 + int(u * (f.x1 - f.x0)), y = f.y0 + int(v * (f.y1 - f.y0));
            const engine::Color4B p = want.pixel(int(u * want.width), int(v * want.height));
            const std::uint32_t w = std::uint32_t(p.r) << 16 | std::uint32_t(p.g) << 8 | p.b;
            if (channelDiff(c.at(x, y), w) > kTolerance) ++off;
        }
    }
    if (off > kCols * kRows / 10) why << off << " of " << kCols * kRows << " frame points differ from the picture";
    return why.str();
}

class BareXServer : public ::testing::Test {
protected:
    static constexpr int kScreenW = 1280, kScreenH = 1024;

    void SetUp() override {
        if (!executable("/usr/bin/Xvfb")) GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / ("tiara_x_" + std::to_string(::getpid()) + "_" + info->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        x_ = std::make_unique<Xvfb>(kScreenW, kScreenH, root_);
        ASSERT_NE(x_->display(), nullptr) << "Xvfb did not start";
        // black behind the game's window: nothing of the root passes for the game's picture
        XSetWindowBackground(x_->display(), DefaultRootWindow(x_->display()), BlackPixel(x_->display(), 0));
        XClearWindow(x_->display(), DefaultRootWindow(x_->display()));
        XSync(x_->display(), False);
        reference_ = titleScreen();
    }
    void TearDown() override {
        game_.reset();
        x_.reset();
        if (!root_.empty()) fs::remove_all(root_);
    }

    // The title screen as a headless run draws it.
    engine::Image titleScreen() {
        std::ofstream(root_ / "shot.txt") << "wait 2\nshot title\n";
        Child headless({TIARA_EXE, "--headless", "--seed", "5", "--script", (root_ / "shot.txt").string(), "--out",
                        (root_ / "ref").string(), "--data-dir", (root_ / "refdata").string()},
                       {}, {}, root_ / "headless");
        EXPECT_EQ(headless.wait(120), 0) << headless.err();
        return engine::Image::load((root_ / "ref" / "title.png").string());
    }

    void startGame(std::vector<std::string> args) {
        args.insert(args.begin(), {TIARA_EXE, "--seed", "5", "--mute", "--data-dir", (root_ / "data").string()});
        game_ = std::make_unique<Child>(args, std::vector<std::string>{"SDL_VIDEODRIVER", "WAYLAND_DISPLAY"},
                                        std::vector<std::string>{"DISPLAY=" + x_->name()}, root_ / "game");
        ASSERT_TRUE(game_->started());
    }

    // Waits (up to a minute: a loaded machine) until the game's window is `w` x `h` and shows the
    // title screen; the last fault seen when it never does.
    std::string waitForPicture(int w, int h) {
        std::string fault = "no window";
        const auto until = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < until) {
            if (!game_->alive()) return "the game ended: " + game_->err().substr(0, 2000);
            const Window win = x_->gameWindow();
            if (win) {
                if (auto c = capture(x_->display(), win)) {
                    if (c->w != w || c->h != h) fault = "window of " + std::to_string(c->w) + "x" + std::to_string(c->h);
                    else if ((fault = pictureFault(*c, reference_)).empty()) return {};
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return fault;
    }

    // The game's window once it shows (0 when it never does).
    Window waitForWindow() {
        const auto until = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < until && game_->alive()) {
            if (const Window win = x_->gameWindow()) return win;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return 0;
    }

    fs::path root_;
    std::unique_ptr<Xvfb> x_;
    std::unique_ptr<Child> game_;
    engine::Image reference_;
};

TEST_F(BareXServer, KioskAndFullscreenFillTheScreenShowTheTitleAndEndOnTheSystemsSignals) {
    ASSERT_FALSE(reference_.empty());
    struct Case {
        const char* option;
        int signal;
    };
    for (const Case& c : {Case{"--kiosk", SIGTERM}, Case{"--kiosk", SIGINT}, Case{"--fullscreen", SIGTERM}}) {
        SCOPED_TRACE(c.option);
        startGame({c.option});
        EXPECT_EQ(waitForPicture(kScreenW, kScreenH), "");
        // a few seconds of the title's animation later it still runs
        std::this_thread::sleep_for(std::chrono::seconds(3));
        ASSERT_TRUE(game_->alive()) << game_->err().substr(0, 2000);
        if (std::string(c.option) == "--kiosk") {
            // the kiosk holds the keyboard: nobody else can take it
            Window win = x_->gameWindow();
            XSetInputFocus(x_->display(), win, RevertToParent, CurrentTime);
            XSync(x_->display(), False);
            // a probe that wins the keyboard while the game is still taking it would make the
            // game's own grab fail: the game gets a long head start, and probes are few
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            int grab = GrabSuccess;
            for (int i = 0; i < 20 && grab == GrabSuccess; ++i) {
                if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(250));
                grab = XGrabKeyboard(x_->display(), DefaultRootWindow(x_->display()), False, GrabModeAsync,
                                     GrabModeAsync, CurrentTime);
                if (grab == GrabSuccess) XUngrabKeyboard(x_->display(), CurrentTime);
                XSync(x_->display(), False);
            }
            EXPECT_EQ(grab, AlreadyGrabbed) << "the kiosk took no keyboard grab";
        }
        // the system's signal ends the game as its own quit does
        EXPECT_EQ(game_->stop(c.signal, 30), 0) << game_->err().substr(0, 2000);
        EXPECT_NE(game_->err().find("stopped by"), std::string::npos);
        game_.reset();
    }
}

TEST_F(BareXServer, AWindowResizedEitherWayKeepsItsFrameLetterboxedAndTapsLandOnIt) {
    if (!executable("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed (scripts/install-deps installs it)";
    ASSERT_FALSE(reference_.empty());
    startGame({"--record", (root_ / "taps.txt").string()});
    const Window win = waitForWindow();
    ASSERT_NE(win, 0u) << "the window never showed: " << game_->err().substr(0, 2000);
    // sizes in both directions, by a few pixels and by a lot, wide and tall, and the whole screen
    struct Size {
        int w, h;
    };
    const Size sizes[] = {{600, 800}, {602, 800}, {600, 798}, {1000, 500}, {320, 900},
                          {kScreenW, kScreenH}, {450, 600}, {451, 601}, {1200, 400}};
    // a tap on a plain part of the title screen for each size (design units, origin bottom left)
    const engine::Vec2 taps[] = {{60, 980}, {700, 980}, {40, 200}, {740, 560}};
    std::vector<engine::Vec2> tapped;
    int k = 0;
    for (const Size& s : sizes) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        XMoveResizeWindow(x_->display(), win, 0, 0, unsigned(s.w), unsigned(s.h));
        XSync(x_->display(), False);
        ASSERT_EQ(waitForPicture(s.w, s.h), "");
        const engine::Vec2 t = taps[k++ % 4];
        const FrameBox f = frameIn(s.w, s.h);
        const double px = f.x0 + t.x / 768.0 * (f.x1 - f.x0), py = f.y0 + (1024.0 - t.y) / 1024.0 * (f.y1 - f.y0);
        const std::string click = "/usr/bin/xdotool mousemove --window " + std::to_string(win) + " " +
                                  std::to_string(int(px)) + " " + std::to_string(int(py)) + " click 1";
        ASSERT_EQ(std::system(("DISPLAY=" + x_->name() + " " + click).c_str()), 0);
        tapped.push_back(t);
        // wait until the game has seen it (its picture does not change: a tap on nothing)
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    // a storm of sizes, as a window manager's drag gives them, with no wait for any frame between
    for (int i = 0; i < 40; ++i) {
        XMoveResizeWindow(x_->display(), win, 0, 0, unsigned(300 + (i * 97) % 900), unsigned(300 + (i * 61) % 700));
        XFlush(x_->display());
        std::this_thread::sleep_for(std::chrono::milliseconds(i % 3 == 0 ? 0 : 7));
    }
    XMoveResizeWindow(x_->display(), win, 0, 0, 640, 700);
    XSync(x_->display(), False);
    EXPECT_EQ(waitForPicture(640, 700), "") << "after the storm";
    ASSERT_EQ(game_->stop(SIGTERM, 30), 0) << game_->err().substr(0, 2000);
    // the recording names every touch in design units: each landed where it was aimed
    std::istringstream rec(readAll(root_ / "taps.txt"));
    std::vector<engine::Vec2> downs;
    for (std::string line; std::getline(rec, line);) {
        std::istringstream words(line);
        std::string verb;
        float x = 0, y = 0;
        if (words >> verb >> x >> y && verb == "down") downs.push_back({x, y});
    }
    ASSERT_EQ(downs.size(), tapped.size()) << readAll(root_ / "taps.txt");
    for (std::size_t i = 0; i < downs.size(); ++i) {
        const Size s = sizes[i];
        const FrameBox f = frameIn(s.w, s.h);
        // within a window pixel, in design units, of where it was aimed
        const float slack = 1.5f * 768.f / float(f.x1 - f.x0) + 0.5f;
        EXPECT_NEAR(downs[i].x, tapped[i].x, slack) << s.w << "x" << s.h;
        EXPECT_NEAR(downs[i].y, tapped[i].y, slack) << s.w << "x" << s.h;
    }
}

#else

TEST(BareXServer, NeedsXlib) { GTEST_SKIP() << "built without Xlib's headers (libx11-dev)"; }

#endif

}  // namespace
