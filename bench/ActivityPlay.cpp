#include "ActivityPlay.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

#include "FrameCost.h"
#include "building/CastleMakingView.h"
#include "engine/Engine.h"
#include "engine/SdlRenderer.h"
#include "frame/ActivityTable.h"
#include "frame/Globals.h"
#include "frame/Levelscreen.h"
#include "music/Instrument.h"
#include "painting/CakeView.h"
#include "pretend/DressUp.h"

namespace fs = std::filesystem;
using namespace engine;
using Clock = std::chrono::steady_clock;

namespace tiara::bench {

namespace {

constexpr double kStepSec = 1.0 / 60;

Vec2 worldPos(const Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }

template <class T>
T* runningScreen() {
    auto* s = Director::instance().getRunningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<T*>(s->getChildren().front().get()) : nullptr;
}

/// A finger on the running screen, stepping the game at its own pace and timing every step.
class Player {
public:
    void wait(double sec) {
        for (int i = 0, n = int(sec / kStepSec + 0.5); i < n; ++i) step();
    }
    void press(Vec2 p) {
        Director::instance().handleTouchBegan(0, Director::instance().convertToUI(p));
        step();
    }
    void move(Vec2 p) {
        Director::instance().handleTouchMoved(0, Director::instance().convertToUI(p));
        step();
    }
    void release(Vec2 p) {
        Director::instance().handleTouchEnded(0, Director::instance().convertToUI(p));
        step();
    }
    void tap(Vec2 p) {
        press(p);
        release(p);
    }
    /// Down at `from`, a move every step for `sec`, up at `to`.
    void drag(Vec2 from, Vec2 to, double sec) {
        press(from);
        const int n = std::max(1, int(sec / kStepSec + 0.5));
        for (int i = 1; i <= n; ++i) move(from + (to - from) * (float(i) / float(n)));
        release(to);
    }

    void start() {
        cpu0_ = cpuSeconds();
        next_ = Clock::now();
        timing_ = true;
    }
    [[nodiscard]] PlayFigures figures() const {
        PlayFigures f;
        f.steps = int(stepMs_.size());
        if (f.steps == 0) return f;
        for (double ms : stepMs_) f.slowestStepMs = std::max(f.slowestStepMs, ms);
        for (double ms : frameMs_) {
            f.slowestFrameMs = std::max(f.slowestFrameMs, ms);
            f.meanFrameMs += ms / f.steps;
            if (ms > kStepSec * 1000) ++f.framesOverBudget;
        }
        f.cpuMsPerStep = (cpuSeconds() - cpu0_) * 1000 / f.steps;
        return f;
    }

private:
    void step() {
        auto& d = Director::instance();
        const auto t0 = Clock::now();
        d.step();
        const auto t1 = Clock::now();
        if (d.didDrawLastStep())
            if (auto* r = dynamic_cast<SdlRenderer*>(&d.getRenderer())) r->present();
        if (!timing_) return;
        stepMs_.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
        frameMs_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        // TIARA_BENCH_VERBOSE=1: every step or frame over its budget, on stderr (BENCH_CHILD_LOG)
        if (verbose_ && (stepMs_.back() > kStepBudgetMs || frameMs_.back() > kStepSec * 1000))
            std::fprintf(stderr, "step %zu: %.2f ms, its frame %.2f ms, repainting %.0f %% of the window\n", stepMs_.size(),
                         stepMs_.back(), frameMs_.back(), repaintedShare() * 100);
        // the next step starts on the 60 Hz grid; one that ran late starts at once
        next_ += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kStepSec));
        if (next_ > Clock::now()) std::this_thread::sleep_until(next_);
        else next_ = Clock::now();
    }

    static double repaintedShare() {
        auto* r = dynamic_cast<SdlRenderer*>(&Director::instance().getRenderer());
        return r ? double(r->repaintedPixels()) / double(std::max(1L, r->framePixels())) : 0;
    }

    std::vector<double> stepMs_, frameMs_;
    double cpu0_ = 0;
    Clock::time_point next_;
    bool timing_ = false;
    bool verbose_ = std::getenv("TIARA_BENCH_VERBOSE") != nullptr;
};

void open(int entry) {
    level_selection = entry;
    isRunAction = true;
    Director::instance().replaceScene(createActivityScene(entry).get());
}

// Taps over the phone's screen, row by row, then a slide across and one down its middle: what a
// child does first with any screen, and every activity's main touches lie on its screen.
void tapAround(Player& p) {
    for (float y : {760.0f, 600.0f, 450.0f, 300.0f}) {
        for (float x : {240.0f, 384.0f, 528.0f}) {
            p.tap({x, y});
            p.wait(0.45);
        }
    }
    p.drag({200, 520}, {570, 520}, 0.6);
    p.wait(0.4);
    p.drag({384, 820}, {384, 260}, 0.6);
    p.wait(1.0);
}

// The dress-up: a dress, a wand and a crown, each once the last has settled, then her words.
void dressUp(Player& p) {
    for (int row = 0; row < DressUp::kSteps; ++row) {
        p.tap({DressUp::kThumbX[row], DressUp::kThumbY});
        p.wait(1.5);
    }
    p.wait(1.5);
}

// A painting stroke: the book's first pencil drawn back and forth over the page.
void stroke(Player& p) {
    for (float y : {420.0f, 500.0f, 580.0f, 660.0f}) {
        p.drag({180, y}, {580, y + 40}, 0.8);
        p.wait(0.2);
    }
}

// A slide across the xylophone, lowest bar to highest and back, twice.
void slide(Player& p) {
    auto* v = runningScreen<Instrument>();
    if (!v) return;
    const Vec2 low = worldPos(v->bar(1)), high = worldPos(v->bar(8));
    for (int i = 0; i < 2; ++i) {
        p.drag(low, high, 1.0);
        p.wait(0.3);
        p.drag(high, low, 1.0);
        p.wait(0.3);
    }
}

// The cake painted, served, then eaten bite by bite; the eating ends with the last bite, where
// the cake's celebration begins.
void serveAndEat(Player& p, bool thenCelebrate) {
    auto* cake = runningScreen<CakeView>();
    if (!cake) return;
    const Vec2 flavour{383, 775};
    p.press(flavour);
    for (int i = 0; i <= 14; ++i) p.move(Vec2{320 + 10.0f * float(i), 300} - CakeView::kFlavourReach);
    p.release(Vec2{460, 300} - CakeView::kFlavourReach);
    p.wait(0.5);
    p.tap({575, 302.5f});
    p.wait(0.6);
    for (Vec2 bite : CakeView::kBitePoints) {
        p.tap(bite);
        if (cake->backdrop()->getOpacity() == CakeView::kFinished) break;
        p.wait(0.15);
    }
    // the celebration, and the fresh cake coming in through the tiled fade
    if (thenCelebrate) p.wait(5.0);
}

void eating(Player& p) { serveAndEat(p, false); }
void eatingToTheNextCake(Player& p) { serveAndEat(p, true); }

// The castle: towers on the first shadows, then delete crumbles them.
void crumble(Player& p) {
    auto* v = runningScreen<CastleMakingView>();
    if (!v) return;
    for (int k = 1; k <= 3; ++k) {
        p.drag(worldPos(v->thumbnail(k)), worldPos(v->shadow(0, k)), 0.3);
        p.wait(0.4);
    }
    p.tap(worldPos(v->deleteButton()));
    p.wait(1.6);
}

struct PlayKind {
    int entry;
    void (*play)(Player&);
};

const std::map<std::string, PlayKind>& busiestStates() {
    static const std::map<std::string, PlayKind> states{
        {"stroke", {4, &stroke}}, {"slide", {12, &slide}}, {"eating", {14, &eating}}, {"crumble", {13, &crumble}}};
    return states;
}

}  // namespace

std::vector<std::string> playNames() {
    std::vector<std::string> names;
    for (int n = 1; n <= Levelscreen::kEntryCount; ++n)
        if (activityExists(n)) names.push_back("entry " + std::to_string(n));
    for (const auto& [name, _] : busiestStates()) names.push_back(name);
    return names;
}

int runPlayChild(const std::string& play) {
    int entry = 0;
    void (*how)(Player&) = &tapAround;
    if (auto it = busiestStates().find(play); it != busiestStates().end()) {
        entry = it->second.entry;
        how = it->second.play;
    } else if (play.rfind("entry ", 0) == 0) {
        entry = std::stoi(play.substr(6));
        // an activity with a busiest state plays that; the dress-up its three choices, the cake
        // its celebration and the next cake too
        for (const auto& [name, state] : busiestStates())
            if (state.entry == entry) how = state.play;
        if (entry == 2) how = &dressUp;
        if (entry == 14) how = &eatingToTheNextCake;
    }
    if (!activityExists(entry)) {
        std::fprintf(stderr, "play: no activity behind \"%s\"\n", play.c_str());
        return 1;
    }
    if (!startGame()) return 1;
    open(entry);
    Player p;
    p.wait(1.5);  // its entry animations are over
    p.start();
    how(p);
    PlayFigures f = p.figures();
    std::printf("play %.3f %.3f %.3f %d %d %.3f %s\n", f.slowestStepMs, f.slowestFrameMs, f.meanFrameMs, f.steps,
                f.framesOverBudget, f.cpuMsPerStep, play.c_str());
    std::fflush(stdout);
    stopGame();
    return 0;
}

bool parsePlayLine(const std::string& line, PlayFigures& f) {
    std::istringstream w(line);
    std::string key;
    w >> key >> f.slowestStepMs >> f.slowestFrameMs >> f.meanFrameMs >> f.steps >> f.framesOverBudget >> f.cpuMsPerStep;
    if (key != "play" || !w) return false;
    std::getline(w >> std::ws, f.what);
    return true;
}

int runLoadChild() {
    // a bench that dies mid-play must not leave this spinning on its cores
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1) return 0;
    cpu_set_t set;
    CPU_ZERO(&set);
    const int cores = sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
    std::vector<std::thread> spinners;
    for (int i = 0; i < cores; ++i) {
        spinners.emplace_back([] {
            ::setpriority(PRIO_PROCESS, pid_t(::syscall(SYS_gettid)), 19);
            volatile unsigned long x = 0;
            for (;;) x = x + 1;
        });
    }
    const std::string path = (fs::temp_directory_path() / ("tiara_disk_load_" + std::to_string(::getpid()))).string();
    const std::vector<char> block(1u << 20, 'x');
    for (;;) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0) break;
        // written through its descriptor only, so a killed load leaves no file behind
        ::unlink(path.c_str());
        for (int i = 0; i < 8; ++i)
            if (::write(fd, block.data(), block.size()) < 0) break;
        ::fsync(fd);
        ::close(fd);
    }
    // the disk refused: the CPUs stay busy until the bench ends this process
    for (auto& t : spinners) t.join();
    return 0;
}

}  // namespace tiara::bench
