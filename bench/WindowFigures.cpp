// The frame-cost figures and their budgets, printed by `make bench`:
// - CPU per drawn frame (getrusage of the whole process: the game's thread and the rasteriser's)
//   of the main screen, the menu and the busiest built activity, in a real window under Xvfb and
//   on the headless offscreen driver, 576 x 768;
// - CPU per second of the real game loop (`tiara` itself, or the same session in the bench's own
//   child) on the main screen with nobody touching it, and on a screen where nothing moves;
// - resident memory on the start screen and after every built activity; time to the first window.
// Xvfb gives each run a display of its own; without Xvfb the window figures say so and skip.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FirstWindowWatch.h"
#include "FrameCost.h"
#include "Session.h"
#include "engine/Engine.h"
#include "frame/GameLauncher.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

// ---- processes ---------------------------------------------------------------------------------

std::string selfExe() { return fs::read_symlink("/proc/self/exe").string(); }

std::string findOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        const fs::path p = fs::path(dir) / name;
        if (::access(p.c_str(), X_OK) == 0) return p.string();
    }
    return {};
}

struct RunResult {
    bool ok = false;
    double cpuSec = 0;    // user + system of every thread of the child
    double wallSec = 0;
    long peakRssKiB = 0;  // the child's own peak (VmHWM), read while it runs
    std::string out;
};

// The peak resident memory of a running process (its own, since its exec).
long peakRssOf(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Our environment with `extraEnv` in place of what it names. Replaced, not appended: the bench's
// own offscreen renderer sets SDL_VIDEODRIVER=offscreen here, and a child given both would find
// that one first and open no window at all.
std::vector<std::string> environWith(const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string kv = *e;
        bool replaced = false;
        for (const auto& x : extraEnv)
            if (kv.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0) replaced = true;
        if (!replaced) env.push_back(kv);
    }
    for (const auto& x : extraEnv) env.push_back(x);
    return env;
}

// Runs a program to its end with `extraEnv` added to ours, its stdout captured.
RunResult run(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv,
              double sampleRssAtSec = 0) {
    RunResult r;
    std::vector<std::string> env = environWith(extraEnv);
    std::vector<char*> argv, envp;
    std::vector<std::string> a = args;
    for (auto& s : a) argv.push_back(s.data());
    argv.push_back(nullptr);
    for (auto& s : env) envp.push_back(s.data());
    envp.push_back(nullptr);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return r;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&fa, pipeFds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, std::getenv("BENCH_CHILD_LOG") ? std::getenv("BENCH_CHILD_LOG") : "/dev/null", O_WRONLY | O_CREAT | O_APPEND, 0644);
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    ::close(pipeFds[1]);
    if (rc != 0) {
        ::close(pipeFds[0]);
        return r;
    }
    // wait4's ru_maxrss would count the bench's own memory from before the exec: sample the
    // child's peak shortly before it ends instead
    std::thread sampler([&r, pid, sampleRssAtSec] {
        if (sampleRssAtSec <= 0) return;
        std::this_thread::sleep_for(std::chrono::duration<double>(sampleRssAtSec));
        r.peakRssKiB = peakRssOf(pid);
    });
    char buf[4096];
    ssize_t n;
    while ((n = ::read(pipeFds[0], buf, sizeof buf)) > 0) r.out.append(buf, std::size_t(n));
    ::close(pipeFds[0]);
    sampler.join();
    int status = 0;
    rusage u{};
    ::wait4(pid, &status, 0, &u);
    r.wallSec = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    r.cpuSec = s(u.ru_utime) + s(u.ru_stime);
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!r.ok) std::fprintf(stderr, "bench child %s: %s %d\n", args[0].c_str(), WIFEXITED(status) ? "exit" : "signal", WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status));
    return r;
}

// A display of our own for the window figures, for the whole run of the benchmarks.
class Xvfb {
public:
    static Xvfb& instance() {
        static Xvfb x;
        return x;
    }
    [[nodiscard]] bool up() const { return !display_.empty(); }
    [[nodiscard]] const std::string& display() const { return display_; }
    [[nodiscard]] const std::string& why() const { return why_; }
    ~Xvfb() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }

private:
    Xvfb() {
        const std::string exe = findOnPath("Xvfb");
        if (exe.empty()) {
            why_ = "Xvfb is not installed (apt-get install xvfb): no window figures";
            return;
        }
        for (int n = 140; n < 200; ++n) {
            const std::string sock = "/tmp/.X11-unix/X" + std::to_string(n);
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (fs::exists(sock) || fs::exists(lock)) continue;
            const std::string d = ":" + std::to_string(n);
            std::vector<std::string> args = {exe, d, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"};
            std::vector<char*> argv;
            for (auto& s : args) argv.push_back(s.data());
            argv.push_back(nullptr);
            pid_ = ::fork();
            if (pid_ == 0) {
                // the display goes with the bench, however the bench ends
                ::prctl(PR_SET_PDEATHSIG, SIGTERM);
                const int devnull = ::open("/dev/null", O_WRONLY);
                ::dup2(devnull, 1);
                ::dup2(devnull, 2);
                ::execv(argv[0], argv.data());
                ::_exit(127);
            }
            if (pid_ < 0) break;
            for (int i = 0; i < 100 && !fs::exists(sock); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(30));
            if (fs::exists(sock)) {
                display_ = d;
                return;
            }
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
            pid_ = -1;
        }
        why_ = "Xvfb did not start: no window figures";
    }
    pid_t pid_ = -1;
    std::string display_, why_;
};

std::vector<std::string> windowEnv() {
    return {"DISPLAY=" + Xvfb::instance().display(), "SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy"};
}

// ---- two cores, as a school's machine has them ---------------------------------------------

bool canPinToTwoCores() {
    cpu_set_t all;
    return sched_getaffinity(0, sizeof all, &all) == 0 && CPU_COUNT(&all) >= 2;
}

// Runs `what` pinned to the first two cores this process may use; what it starts inherits them.
template <class F>
auto onTwoCores(F&& what) {
    cpu_set_t all, two;
    CPU_ZERO(&two);
    sched_getaffinity(0, sizeof all, &all);
    for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
        if (CPU_ISSET(cpu, &all)) CPU_SET(cpu, &two), ++taken;
    }
    sched_setaffinity(0, sizeof two, &two);
    auto result = what();
    sched_setaffinity(0, sizeof all, &all);
    return result;
}

// ---- CPU per frame and memory, from the bench's own child ------------------------------------

struct ChildFigures {
    bool ok = false;
    std::string error;
    std::map<std::string, tiara::bench::FrameCost> cost;
    tiara::bench::MemoryFigures bareCleared, bare, start, all;
};

const ChildFigures& childFigures(bool window) {
    static std::map<bool, ChildFigures> cache;
    if (auto it = cache.find(window); it != cache.end()) return it->second;
    ChildFigures& f = cache[window];
    if (window && !Xvfb::instance().up()) {
        f.error = Xvfb::instance().why();
        return f;
    }
    const auto env = window ? windowEnv() : std::vector<std::string>{"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"};
    const RunResult r = run({selfExe(), "--frame-cost-child"}, env);
    if (!r.ok) {
        f.error = "the frame-cost child failed";
        return f;
    }
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream w(line);
        std::string key;
        w >> key;
        if (key == "mem_bare_cleared" || key == "mem_bare" || key == "mem_start" || key == "mem_all") {
            tiara::bench::MemoryFigures& m = key == "mem_bare_cleared" ? f.bareCleared
                                             : key == "mem_bare"       ? f.bare
                                             : key == "mem_start"      ? f.start
                                                                       : f.all;
            long privateKiB = 0;
            w >> m.rssKiB >> m.pssKiB >> privateKiB >> m.anonKiB;
            m.privateDirtyKiB = privateKiB;
        } else {
            tiara::bench::FrameCost c;
            w >> c.cpuMsPerFrame >> c.wallMsPerFrame >> c.drawnPerSecond >> c.repaintedShare;
            std::getline(w >> std::ws, c.what);
            f.cost[key] = c;
        }
    }
    f.ok = f.cost.size() == 3;
    if (!f.ok) f.error = "the frame-cost child printed no figures";
    return f;
}

void BM_CpuPerDrawnFrame(benchmark::State& state, bool window, const std::string& screen) {
    const ChildFigures& f = childFigures(window);
    if (!f.ok) {
        state.SkipWithError(f.error.c_str());
        for (auto _ : state) {}
        return;
    }
    const auto& c = f.cost.at(screen);
    for (auto _ : state) state.SetIterationTime(c.cpuMsPerFrame / 1000);
    const double core = c.cpuMsPerFrame * 60 / 10;  // % of one core at 60 frames a second
    char label[240];
    std::snprintf(label, sizeof label,
                  "%s: %.1f %% of a core at 60 drawn frames/s%s; draws %d frames/s on its own, repainting %.0f %% of "
                  "the pixels",
                  c.what.c_str(), core,
                  window && screen == "main" ? (core <= 20 ? " (budget <= 20 %: met)" : " (budget <= 20 %: MISSED)") : "",
                  c.drawnPerSecond, c.repaintedShare * 100);
    state.SetLabel(label);
    state.counters["core_pct"] = core;
    state.counters["repainted_pct"] = c.repaintedShare * 100;
}

BENCHMARK_CAPTURE(BM_CpuPerDrawnFrame, window_main, true, "main")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CpuPerDrawnFrame, window_menu, true, "menu")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CpuPerDrawnFrame, window_busiest_activity, true, "busiest")
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CpuPerDrawnFrame, offscreen_main, false, "main")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CpuPerDrawnFrame, offscreen_menu, false, "menu")->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CpuPerDrawnFrame, offscreen_busiest_activity, false, "busiest")
    ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// The princess run, the busiest screen, on two cores as a school's machine has them (the child
// is pinned to the first two this process may use) in the 576 x 768 window under Mesa's software
// rasteriser: its CPU per drawn frame as a share of one core at 60 frames a second, and whether
// a frame's wall time leaves room for 60 a second.
void BM_PrincessRunOnTwoCores(benchmark::State& state) {
    const tiara::bench::WindowChild r = tiara::bench::runWindowChild({"--frame-cost-child", "run"}, true);
    std::istringstream w(r.out);
    std::string key;
    tiara::bench::FrameCost c;
    w >> key >> c.cpuMsPerFrame >> c.wallMsPerFrame >> c.drawnPerSecond >> c.repaintedShare >> c.slowestWallMs >>
        c.framesOverAStep;
    if (!r.ok || key != "run") {
        state.SkipWithError((r.ok ? std::string("the princess-run child failed") : r.why).c_str());
        for (auto _ : state) {}
        return;
    }
    for (auto _ : state) state.SetIterationTime(c.cpuMsPerFrame / 1000);
    constexpr double kCoreBudgetPct = 40, kFrameMs = 1000.0 / 60;
    const double core = c.cpuMsPerFrame * 60 / 10;
    const bool held = c.wallMsPerFrame <= kFrameMs && c.framesOverAStep == 0;
    char label[400];
    std::snprintf(label, sizeof label,
                  "princess run on 2 cores, 576 x 768: %.1f %% of a core at 60 drawn frames/s (budget <= %.0f %%: %s); "
                  "%.2f ms wall a frame, over a minute the slowest %.2f ms and %d longer than a step (60 frames/s: %s), "
                  "repainting %.0f %% of the pixels",
                  core, kCoreBudgetPct, core <= kCoreBudgetPct ? "met" : "MISSED", c.wallMsPerFrame, c.slowestWallMs,
                  c.framesOverAStep, held ? "held" : "MISSED", c.repaintedShare * 100);
    state.SetLabel(label);
    state.counters["core_pct"] = core;
    state.counters["wall_ms"] = c.wallMsPerFrame;
    state.counters["slowest_ms"] = c.slowestWallMs;
    state.counters["over_a_step"] = c.framesOverAStep;
}
BENCHMARK(BM_PrincessRunOnTwoCores)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// CPU per drawn frame of the main screen (offscreen driver) against Mesa's rasteriser threads:
// what the engine's choice of LP_NUM_THREADS rests on. -1: as many as this process may run on.
void BM_RasteriserThreads(benchmark::State& state) {
    int threads = int(state.range(0));
    if (threads < 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        threads = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    }
    const RunResult r = run({selfExe(), "--frame-cost-child", "main"},
                            {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=" + std::to_string(threads)});
    std::istringstream w(r.out);
    std::string key;
    double cpuMs = 0, wallMs = 0;
    w >> key >> cpuMs >> wallMs;
    if (!r.ok || key != "main") {
        state.SkipWithError("the frame-cost child failed");
        for (auto _ : state) {}
        return;
    }
    for (auto _ : state) state.SetIterationTime(cpuMs / 1000);
    char label[160];
    std::snprintf(label, sizeof label, "LP_NUM_THREADS=%d: %.2f ms CPU (all threads) and %.2f ms wall per drawn frame",
                  threads, cpuMs, wallMs);
    state.SetLabel(label);
}
BENCHMARK(BM_RasteriserThreads)->Arg(0)->Arg(2)->Arg(4)->Arg(-1)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Resident memory counts every page mapped, the shared libraries' too: Mesa's software driver
// (libLLVM above all) is most of it before the game draws anything. The private part (pages
// only this process maps) and the anonymous part (what the process allocated: the heap, the
// driver's copies of the textures, decoded sounds) say what the game itself holds; the bare
// window's figures, taken before the game starts (the window and renderer having drawn one
// picture), are what the driver costs on its own. Private counts the driver's library pages
// that no other process on the machine maps at the time (libLLVM's compiler above all), so it
// moves by 10 MB and more with what else runs; the game's share of it is the figure to read.
constexpr double kStartOverBareMB = 15, kStartPrivateMB = 30, kEveryActivityOverBareMB = 35;

void BM_ResidentMemory(benchmark::State& state, bool afterEveryActivity) {
    const ChildFigures& f = childFigures(Xvfb::instance().up());
    if (!f.ok) {
        state.SkipWithError(f.error.c_str());
        for (auto _ : state) {}
        return;
    }
    const tiara::bench::MemoryFigures& m = afterEveryActivity ? f.all : f.start;
    auto mb = [](long kib) { return double(kib) * 1024 / 1e6; };
    for (auto _ : state) {}
    // the game's own share is what it holds over the same window and renderer having drawn a
    // picture in the same run: the driver's libraries and their pages are no part of it
    const double over = mb(m.rssKiB) - mb(f.bare.rssKiB);
    const double overBudget = afterEveryActivity ? kEveryActivityOverBareMB : kStartOverBareMB;
    const double ownPrivate = mb(m.privateKiB()) - mb(f.bare.privateKiB());
    char privateVerdict[160] = "";
    if (!afterEveryActivity) {
        std::snprintf(privateVerdict, sizeof privateVerdict, " (budget <= %.0f MB: %s; the bare window alone %.1f MB)",
                      kStartPrivateMB, mb(m.privateKiB()) <= kStartPrivateMB ? "met" : "MISSED",
                      mb(f.bare.privateKiB()));
    }
    char label[640];
    std::snprintf(label, sizeof label,
                  "%.1f MB resident %s, %.1f MB over the bare window (budget <= bare + %.0f MB: %s); %.1f MB private%s, "
                  "the game's own %.1f MB; %.1f MB allocated, %.1f MB proportional; a bare window with its renderer, "
                  "one picture drawn: %.1f MB resident, %.1f MB private, %.1f MB allocated (its frame empty: %.1f, "
                  "%.1f, %.1f)",
                  mb(m.rssKiB), afterEveryActivity ? "after visiting every built activity" : "on the start screen", over,
                  overBudget, over <= overBudget ? "met" : "MISSED", mb(m.privateKiB()), privateVerdict, ownPrivate,
                  mb(m.anonKiB), mb(m.pssKiB), mb(f.bare.rssKiB), mb(f.bare.privateKiB()), mb(f.bare.anonKiB),
                  mb(f.bareCleared.rssKiB), mb(f.bareCleared.privateKiB()), mb(f.bareCleared.anonKiB));
    state.SetLabel(label);
    state.counters["MB"] = mb(m.rssKiB);
    state.counters["over_bare_MB"] = over;
    state.counters["over_empty_frame_MB"] = mb(m.rssKiB) - mb(f.bareCleared.rssKiB);
    state.counters["private_MB"] = mb(m.privateKiB());
    state.counters["game_private_MB"] = ownPrivate;
    state.counters["allocated_MB"] = mb(m.anonKiB);
    state.counters["game_allocated_MB"] = mb(m.anonKiB - f.bare.anonKiB);
}
BENCHMARK_CAPTURE(BM_ResidentMemory, start_screen, false)->Iterations(1);
BENCHMARK_CAPTURE(BM_ResidentMemory, every_activity, true)->Iterations(1);

// ---- the real loop: CPU per second --------------------------------------------------------------

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("tiara_window_bench_" + std::to_string(::getpid()));
    Scratch() { fs::create_directories(dir); }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

fs::path scratch() {
    static Scratch s;
    return s.dir;
}

fs::path script(const std::string& name, const std::string& text) {
    const fs::path p = scratch() / name;
    std::ofstream(p) << text;
    return p;
}

// CPU per second of a run's steady part: two runs that differ only in how long they wait at the
// end, so start-up and tear-down cancel out. `program` gets "--script FILE".
double cpuPerSecond(const std::vector<std::string>& program, double shortSec, double longSec, long* maxRssKiB = nullptr) {
    auto once = [&](double sec) {
        const fs::path s = script("wait" + std::to_string(int(sec * 10)) + ".txt", "wait " + std::to_string(sec) + "\n");
        std::vector<std::string> args = program;
        args.insert(args.end(), {"--script", s.string()});
        return run(args, windowEnv(), sec - 0.3);
    };
    // the mean of three tries (a still screen's few milliseconds are within the noise of one)
    double sum = 0;
    constexpr int kTries = 3;
    for (int i = 0; i < kTries; ++i) {
        const RunResult a = once(shortSec), b = once(longSec);
        if (!a.ok || !b.ok) return -1;
        if (maxRssKiB) *maxRssKiB = a.peakRssKiB;
        sum += (b.cpuSec - a.cpuSec) / (longSec - shortSec);
    }
    return std::max(0.0, sum / kTries);
}

std::vector<std::string> tiaraArgs() {
    const std::string data = (scratch() / "data").string();
    return {TIARA_EXE, "--seed", "1", "--mute", "--data-dir", data, "--out", (scratch() / "out").string()};
}

void BM_IdleCpuPerSecond(benchmark::State& state, bool stillScreen) {
    if (!Xvfb::instance().up()) {
        state.SkipWithError(Xvfb::instance().why().c_str());
        for (auto _ : state) {}
        return;
    }
    long rss = 0;
    // a still screen: the same game, its main screen frozen after its entry (every node paused);
    // the loop still steps at 60 Hz, polls the window and sleeps
    std::vector<std::string> program = tiaraArgs();
    if (stillScreen) program[0] = selfExe(), program.insert(program.begin() + 1, "--still-screen-child");
    const double cpu = cpuPerSecond(program, 2.0, 7.0, stillScreen ? nullptr : &rss);
    if (cpu < 0) {
        state.SkipWithError("the game did not run");
        for (auto _ : state) {}
        return;
    }
    for (auto _ : state) state.SetIterationTime(cpu);
    const double pct = cpu * 100;
    const double budget = stillScreen ? 2 : 20;
    char label[220];
    std::snprintf(label, sizeof label, "%s: %.2f %% of a core (budget <= %.0f %%: %s)%s",
                  stillScreen ? "a still screen, nothing moving" : "main screen, animating, nobody touching it", pct,
                  budget, pct <= budget ? "met" : "MISSED",
                  stillScreen ? "" : (", tiara's peak resident memory " + std::to_string(rss / 1024) + " MiB").c_str());
    state.SetLabel(label);
    state.counters["core_pct"] = pct;
}
BENCHMARK_CAPTURE(BM_IdleCpuPerSecond, window_tiara_main_screen, false)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IdleCpuPerSecond, window_still_screen, true)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);


void BM_FirstWindow(benchmark::State& state) {
    if (!Xvfb::instance().up()) {
        state.SkipWithError(Xvfb::instance().why().c_str());
        for (auto _ : state) {}
        return;
    }
    // the game as a player starts it: with its sound (on the silent dummy device), not --mute
    std::vector<std::string> game = tiaraArgs();
    game.erase(std::remove(game.begin(), game.end(), std::string("--mute")), game.end());
    std::vector<std::string> args = game, watched = game;
    args.insert(args.end(), {"--script", script("one_frame.txt", "wait 0.0167\nquit\n").string()});
    // the watched run stays a moment, so its first picture is seen before the window goes
    watched.insert(watched.end(), {"--script", script("short_stay.txt", "wait 0.3\nquit\n").string()});
    // the floor: the same SDL window and renderer with nothing of the game, started alternately
    // with the game so both see the same load
    const std::vector<std::string> bare = {TIARA_BARE_WINDOW_EXE};
    std::vector<double> mapped, picture, bareMapped, barePicture;
    double bestRun = 1e9;
    for (auto _ : state) {
        const RunResult r = run(args, windowEnv());
        if (!r.ok) {
            state.SkipWithError("tiara failed");
            return;
        }
        bestRun = std::min(bestRun, r.wallSec);
        tiara::bench::WindowAppearance seen =
            tiara::bench::watchFirstWindow(Xvfb::instance().display(), watched, environWith(windowEnv()));
        if (seen.mapped < 0) seen.mapped = r.wallSec;  // no way to watch the display: the whole run
        state.SetIterationTime(seen.mapped);
        mapped.push_back(seen.mapped);
        if (seen.firstPicture >= 0) picture.push_back(seen.firstPicture);
        const tiara::bench::WindowAppearance floor =
            tiara::bench::watchFirstWindow(Xvfb::instance().display(), bare, environWith(windowEnv()));
        if (floor.mapped >= 0) bareMapped.push_back(floor.mapped);
        if (floor.firstPicture >= 0) barePicture.push_back(floor.firstPicture);
    }
    auto median = [](std::vector<double> v) {
        if (v.empty()) return -1.0;
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const double m = median(mapped), best = *std::min_element(mapped.begin(), mapped.end());
    constexpr double kWindowBudgetSec = 0.040, kPictureBudgetSec = 0.100;
    const double p = median(picture), bm = median(bareMapped), bp = median(barePicture);
    // a budget under what the bare window itself takes cannot be met by anything the game does
    auto belowFloor = [](double budget, double floor) { return floor > budget ? ", below the bare window's own" : ""; };
    char label[520];
    std::snprintf(label, sizeof label,
                  "exec to the window on the display: median %.0f ms, best %.0f (budget <= %.0f ms%s: %s); "
                  "to its first picture: median %.0f ms (budget <= %.0f ms%s: %s); the bare window (the same SDL "
                  "window and renderer, nothing else): %.0f ms to the window, %.0f ms to its picture; a whole run "
                  "showing one frame, start to exit: %.0f ms",
                  m * 1000, best * 1000, kWindowBudgetSec * 1000, belowFloor(kWindowBudgetSec, bm),
                  m <= kWindowBudgetSec ? "met" : "MISSED", p * 1000, kPictureBudgetSec * 1000,
                  belowFloor(kPictureBudgetSec, bp), p >= 0 && p <= kPictureBudgetSec ? "met" : "MISSED", bm * 1000,
                  bp * 1000, bestRun * 1000);
    state.SetLabel(label);
    state.counters["mapped_ms"] = m * 1000;
    state.counters["picture_ms"] = p * 1000;
    state.counters["bare_mapped_ms"] = bm * 1000;
    state.counters["bare_picture_ms"] = bp * 1000;
}
BENCHMARK(BM_FirstWindow)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// The game with its main screen frozen once it has arrived.
class StillGame final : public GameLauncher {
public:
    bool applicationDidFinishLaunching() override {
        if (!GameLauncher::applicationDidFinishLaunching()) return false;
        engine::Director::instance().getScheduler().scheduleOnce(
            [](float) {
                std::function<void(engine::Node*)> freeze = [&](engine::Node* n) {
                    n->pause();
                    for (auto& c : n->getChildren()) freeze(c.get());
                };
                if (auto* scene = engine::Director::instance().getRunningScene()) freeze(scene);
            },
            nullptr, 1.0f, "bench.freeze");
        return true;
    }
};

}  // namespace

namespace tiara::bench {

WindowChild runWindowChild(const std::vector<std::string>& args, bool twoCores, const std::vector<std::string>& alongside) {
    WindowChild c;
    if (!Xvfb::instance().up()) {
        c.why = Xvfb::instance().why();
        return c;
    }
    if (twoCores && !canPinToTwoCores()) {
        c.why = "fewer than two cores to pin the run to";
        return c;
    }
    auto once = [&] {
        // the other program starts first, on the same cores, and goes when the child has ended
        pid_t other = -1;
        if (!alongside.empty()) {
            std::vector<std::string> a = alongside;
            a.insert(a.begin(), selfExe());
            std::vector<char*> argv;
            for (auto& s : a) argv.push_back(s.data());
            argv.push_back(nullptr);
            if (posix_spawn(&other, argv[0], nullptr, nullptr, argv.data(), environ) != 0) other = -1;
        }
        std::vector<std::string> a = args;
        a.insert(a.begin(), selfExe());
        RunResult r = run(a, windowEnv());
        if (other > 0) {
            ::kill(other, SIGKILL);
            ::waitpid(other, nullptr, 0);
        }
        return r;
    };
    const RunResult r = twoCores ? onTwoCores(once) : once();
    c.ok = r.ok;
    c.out = r.out;
    if (!r.ok) c.why = "the child failed";
    return c;
}

int runStillScreenChild(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 2; i < argc; ++i) args.emplace_back(argv[i]);
    return tiara::runTiara(args, [] { return std::unique_ptr<engine::Application>(new StillGame()); });
}

}  // namespace tiara::bench
