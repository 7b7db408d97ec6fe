/*
 * Runs the real game inside this process and measures what its screens cost in CPU time, wall time
 * and memory. startGame opens the window, builds the renderer and launches the application. The
 * measure functions then put a scene in place and hand it to measureRunning, which steps the
 * director and presents frames under the clock. They share one Game record, the director, and the
 * globals level_selection and isRunAction, which are set before a scene is made. The child entry
 * points at the end chain these calls, print one line per figure on stdout for a parent to read,
 * and close with stopGame.
 */
#include "FrameCost.h"

#include <SDL.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Host.h"
#include "Script.h"
#include "Session.h"
#include "engine/Engine.h"
#include "engine/SdlAudio.h"
#include "engine/SdlRenderer.h"
#include "engine/SdlWindow.h"
#include "frame/ActivityTable.h"
#include "frame/GameLauncher.h"
#include "frame/Globals.h"
#include "frame/Levelscreen.h"

namespace fs = std::filesystem;
using namespace engine;

namespace tiara::bench {

namespace {

constexpr int kWindowW = 576, kWindowH = 768;
// entry animations (buttons popping in, the princess walking on) are over by then
constexpr int kSettleSteps = 90;

// Lives from startGame to stopGame. The renderer pointer is borrowed: startGame moves the
// ownership to the director, and stopGame nulls the pointer after resetting it.
struct Game {
    SDL_Window* window = nullptr;
    SdlRenderer* renderer = nullptr;  // owned by the director
    std::unique_ptr<Application> app;
    fs::path dir;
    MemoryFigures bareCleared, bare;  // the bare window: its first frame empty, then with one picture
};

Game& game() {
    static Game g;
    return g;
}

// Advances the game untimed and presents only the steps that drew, so a still screen is not forced
// to repaint here.
void settle(int steps) {
    auto& d = Director::instance();
    for (int i = 0; i < steps; ++i) {
        d.step();
        if (d.didDrawLastStep()) game().renderer->present();
    }
}

// Works in three phases: let the screen settle, count how many of 60 ordinary steps draw (one
// second of game time), then time `frames` steps with drawing forced. `frames` must be above zero,
// as the averages divide by it.
FrameCost measureRunning(int frames, std::string what) {
    auto& d = Director::instance();
    SdlRenderer& r = *game().renderer;
    settle(kSettleSteps);
    int drawn = 0;
    for (int i = 0; i < 60; ++i) {
        d.step();
        if (d.didDrawLastStep()) {
            r.present();
            ++drawn;
        }
    }
    (void)r.readFrame();  // the rasteriser has caught up before the clock starts
    // Forced drawing starts only after the count above; any earlier and every screen would report
    // 60 frames drawn a second.
    d.setDrawEveryStep(true);
    const double cpu0 = cpuSeconds(), wall0 = wallSeconds();
    double repainted = 0, slowest = 0;
    int overAStep = 0;
    for (int i = 0; i < frames; ++i) {
        const double start = wallSeconds();
        d.step();
        r.present();
        const double took = wallSeconds() - start;
        slowest = std::max(slowest, took);
        // A step lasts about 16.7 ms, so a frame of 17 ms is counted and one of 16 ms is not.
        if (took > 1.0 / 60) ++overAStep;
        // The max keeps the division valid when the renderer reports no pixels. The shares are
        // summed here and averaged on return: 300 frames that each repaint half the window add up
        // to 150, which gives 0.5.
        repainted += double(r.repaintedPixels()) / double(std::max(1L, r.framePixels()));
    }
    (void)r.readFrame();  // and has finished every frame before it stops
    // Both spans include the closing readFrame, so work still queued in the rasteriser is charged
    // to the average. The slowest frame and the over-a-step count see only step and present.
    const double cpu = cpuSeconds() - cpu0, wall = wallSeconds() - wall0;
    d.setDrawEveryStep(false);
    // Seconds become milliseconds per frame: 0.6 s of CPU over 300 frames gives 2 ms.
    return {cpu * 1000 / frames, wall * 1000 / frames, std::move(what), drawn, repainted / frames, slowest * 1000,
            overAStep};
}

// Adds up /proc/self/smaps by mapping name, so a library mapped in several pieces shows as one
// entry, and prints the twelve with the most resident memory.
void printLargestMappings(const char* when) {
    // resident and private KiB by what is mapped (a file, "[heap]", or anonymous memory)
    std::map<std::string, std::pair<long, long>> by;
    std::ifstream smaps("/proc/self/smaps");
    std::string line, name;
    while (std::getline(smaps, line)) {
        const auto colon = line.find(':');
        // A figure line such as "Rss:   12 kB" has its colon before the first space. A mapping's
        // header line has a space after the address range, ahead of the colon in its device
        // number.
        const bool header = colon == std::string::npos || line.find(' ') < colon;
        if (header) {
            std::istringstream w(line);
            std::string range, perms, offset, dev, inode;
            w >> range >> perms >> offset >> dev >> inode;
            name.clear();  // a mapping of no file has no name on its line
            // getline, unlike >>, keeps a path with spaces whole. On a nameless line nothing is
            // left after the blanks, so the read fails and the name stays empty.
            std::getline(w >> std::ws, name);
            if (name.empty()) name = "[anonymous]";
            continue;
        }
        const std::string key = line.substr(0, colon);
        // atol skips the padding after the colon and stops at the unit, so "Rss:   12 kB" gives
        // 12.
        const long kib = std::atol(line.c_str() + colon + 1);
        if (key == "Rss") by[name].first += kib;
        else if (key == "Private_Clean" || key == "Private_Dirty") by[name].second += kib;
    }
    std::vector<std::pair<std::string, std::pair<long, long>>> sorted(by.begin(), by.end());
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    std::fprintf(stderr, "largest mappings %s (resident KiB, private KiB):\n", when);
    for (std::size_t i = 0; i < sorted.size() && i < 12; ++i)
        std::fprintf(stderr, "  %8ld %8ld %s\n", sorted[i].second.first, sorted[i].second.second, sorted[i].first.c_str());
}

// Draws one partly transparent square as two triangles sharing the diagonal from corner 0 to
// corner 2. The texture's v runs against the vertex y: the corners at y 0 take v 1.
void drawOnePicture(SdlRenderer& renderer) {
    constexpr float kSide = 64;
    RefPtr<Texture> picture = Texture::create(Image::filled(int(kSide), int(kSide), Color4B{255, 128, 64, 128}));
    const Color4B white{255, 255, 255, 255};
    const std::vector<Vertex> quad = {{{0, 0}, {0, 1}, white}, {{kSide, 0}, {1, 1}, white},
                                      {{kSide, kSide}, {1, 0}, white}, {{0, kSide}, {0, 0}, white}};
    renderer.beginFrame();
    renderer.drawTriangles(picture.get(), quad, {0, 1, 2, 0, 2, 3}, BlendFunc::ALPHA_PREMULTIPLIED);
    renderer.endFrame();
    renderer.present();
}

// Given a null scene it does nothing, and the screen already running stays.
void show(RefPtr<Scene> scene) {
    if (!scene) return;
    Director::instance().replaceScene(scene.get());
    settle(1);
}

}  // namespace

bool startGame(int width, int height) {
    Game& g = game();
    SdlWindow::chooseRasteriserThreads();
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "frame cost: no video: %s\n", SDL_GetError());
        return false;
    }
    g.window = SDL_CreateWindow("Tiara bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                SDL_WINDOW_OPENGL);
    if (!g.window) {
        std::fprintf(stderr, "frame cost: no window: %s\n", SDL_GetError());
        return false;
    }
    auto renderer = SdlRenderer::create(g.window);
    if (!renderer) return false;
    // Kept now because the unique_ptr is empty once it has been moved into the director below.
    g.renderer = renderer.get();
    // what a window costs before the game has anything: a presented empty frame, then one
    // picture blended onto it, as any program drawing a picture through this renderer pays
    // (the rasteriser compiles its first shaders, and much of its compiler comes into memory)
    renderer->beginFrame();
    renderer->endFrame();
    renderer->present();
    // This reading and the next are taken before the application is created, which makes them the
    // baseline for the later memory figures.
    g.bareCleared = memoryNow();
    drawOnePicture(*renderer);
    g.bare = memoryNow();
    if (std::getenv("TIARA_BENCH_VERBOSE")) printLargestMappings("with a bare window");
    // The process id in the name keeps benches running at the same time out of each other's
    // settings. stopGame deletes the directory.
    g.dir = fs::temp_directory_path() / ("tiara_frame_cost_" + std::to_string(::getpid()));
    fs::create_directories(g.dir);
    FileUtils::instance().setWritablePath(g.dir.string());
    KeyValueStore::resetInstance((g.dir / "settings.json").string());
    log::setEchoToStderr(false);
    // A fixed seed makes the game draw the same random sequence in each run, so figures can be
    // compared.
    random::setSource(random::makeSeededSource(1));
    host::setHost(std::make_unique<host::RecordingHost>());
    // the sounds are decoded and held as in the game (SDL_AUDIODRIVER=dummy: a silent device)
    setAudio(std::make_unique<RecordingAudio>(std::make_unique<SdlAudio>()));

    auto& d = Director::instance();
    d.reset();
    d.setRenderer(std::move(renderer));
    d.setFrameSize({float(width), float(height)});
    g.app = createGameApplication();
    if (!g.app->applicationDidFinishLaunching()) return false;
    // Read after the launch, and given to the renderer before the first settled step.
    const Size design = d.getWinSize();
    g.renderer->setDesignSize(int(design.width), int(design.height));
    settle(1);
    return true;
}

FrameCost measureMainScreen(int frames) { return measureRunning(frames, "main screen"); }

FrameCost measureMenu(int frames) {
    isRunAction = false;  // the first visit: the list arrives as it does after the title
    show(Levelscreen::createScene());
    return measureRunning(frames, "menu");
}

// Two passes: 30 timed frames on each built activity, then `frames` on the one with the highest
// CPU cost. On a tie the earlier entry stays, as only a strictly higher cost replaces it.
FrameCost measureBusiestActivity(int frames) {
    FrameCost busiest;
    for (int n = 1; n <= Levelscreen::kEntryCount; ++n) {
        if (!activityExists(n)) continue;
        level_selection = n;
        isRunAction = true;
        show(createActivityScene(n));
        // a short look at each, then a long one at the busiest
        FrameCost c = measureRunning(30, "menu entry " + std::to_string(n));
        if (std::getenv("TIARA_BENCH_VERBOSE")) {
            const MemoryFigures m = memoryNow();
            std::fprintf(stderr, "%s: %.2f ms CPU per frame, %d frames drawn a second, %.0f %% of the pixels repainted; rss %ld private %ld KiB, textures %zu (%zu KiB)\n", c.what.c_str(),
                         c.cpuMsPerFrame, c.drawnPerSecond, c.repaintedShare * 100, m.rssKiB, m.privateKiB(), TextureCache::instance().size(), TextureCache::instance().bytes() / 1024);
        }
        if (c.cpuMsPerFrame > busiest.cpuMsPerFrame) busiest = c;
    }
    // Still empty when no activity was measured or none cost more than zero; the caller then gets
    // the default figures.
    if (busiest.what.empty()) return busiest;
    // The entry number is read back from the label: "menu entry 12" gives 12. The label must
    // therefore keep ending in a space and the number.
    const int n = std::stoi(busiest.what.substr(busiest.what.rfind(' ') + 1));
    level_selection = n;
    isRunAction = true;
    show(createActivityScene(n));
    return measureRunning(frames, busiest.what);
}

// Reads the file as pairs of key and number and drops the rest of each line. Keys not listed here
// are skipped.
MemoryFigures memoryNow() {
    MemoryFigures m;
    std::ifstream rollup("/proc/self/smaps_rollup");
    std::string key;
    long kib = 0;
    while (rollup >> key) {
        if (!(rollup >> kib)) {
            // the header line (an address range and "[rollup]"): no figure on it
            rollup.clear();
            // Works only after the clear above: on a failed stream ignore reads nothing, and the
            // loop would end at the header.
            rollup.ignore(1 << 12, '\n');
            continue;
        }
        if (key == "Rss:") m.rssKiB = kib;
        else if (key == "Pss:") m.pssKiB = kib;
        else if (key == "Private_Clean:") m.privateCleanKiB = kib;
        else if (key == "Private_Dirty:") m.privateDirtyKiB = kib;
        else if (key == "Anonymous:") m.anonKiB = kib;
        rollup.ignore(1 << 12, '\n');
    }
    // Only the resident figure has this fallback; the others stay 0.
    if (m.rssKiB == 0) m.rssKiB = residentKiB();  // a kernel without smaps_rollup
    return m;
}

// The number starts after the six characters of "VmRSS:", and stol skips the blanks before it.
// Returns 0 when no such line is found.
long residentKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

// Takes things down from the game outwards: the director first, then the application and the
// cached textures, and the window only after them.
void stopGame() {
    Game& g = game();
    auto& d = Director::instance();
    d.reset();
    g.app.reset();
    TextureCache::instance().removeAllTextures();
    host::setHost(nullptr);
    setAudio(std::make_unique<RecordingAudio>());
    if (g.window) SDL_DestroyWindow(g.window);
    g.window = nullptr;
    g.renderer = nullptr;
    std::error_code ec;
    // With the error code passed in, a failed removal is ignored instead of throwing at the end of
    // a run.
    fs::remove_all(g.dir, ec);
}

int runFrameCostChild(bool mainScreenOnly) {
    if (!startGame()) return 1;
    constexpr int kFrames = 300;
    auto print = [](const char* name, const FrameCost& c) {
        std::printf("%s %.4f %.4f %d %.4f %s\n", name, c.cpuMsPerFrame, c.wallMsPerFrame, c.drawnPerSecond,
                    c.repaintedShare, c.what.c_str());
    };
    // Goes first because startGame leaves the main screen running and nothing below returns to it.
    print("main", measureMainScreen(kFrames));
    if (mainScreenOnly) {
        std::fflush(stdout);
        stopGame();
        return 0;
    }
    const bool verbose = std::getenv("TIARA_BENCH_VERBOSE") != nullptr;
    auto printMemory = [](const char* name, const MemoryFigures& m) {
        std::printf("%s %ld %ld %ld %ld\n", name, m.rssKiB, m.pssKiB, m.privateKiB(), m.anonKiB);
    };
    printMemory("mem_bare_cleared", game().bareCleared);
    printMemory("mem_bare", game().bare);
    // Taken before the menu and the activities are opened, so the difference from mem_all shows
    // what visiting them added.
    printMemory("mem_start", memoryNow());
    if (verbose) printLargestMappings("on the start screen");
    print("menu", measureMenu(kFrames));
    print("busiest", measureBusiestActivity(kFrames));
    printMemory("mem_all", memoryNow());
    if (verbose) printLargestMappings("after every activity");
    std::fflush(stdout);
    stopGame();
    return 0;
}

int runPrincessRunChild() {
    if (!startGame()) return 1;
    // the busiest screen: three opaque strips and the sky scrolled every frame
    // a minute of play at 60 frames a second
    constexpr int kPrincessRunEntry = 15, kFrames = 3600;
    level_selection = kPrincessRunEntry;
    isRunAction = true;
    show(createActivityScene(kPrincessRunEntry));
    const FrameCost c = measureRunning(kFrames, "princess run");
    // Unlike the other children's lines, this one also carries the slowest frame and the number of
    // frames longer than a step.
    std::printf("run %.4f %.4f %d %.4f %.4f %d %s\n", c.cpuMsPerFrame, c.wallMsPerFrame, c.drawnPerSecond,
                c.repaintedShare, c.slowestWallMs, c.framesOverAStep, c.what.c_str());
    std::fflush(stdout);
    stopGame();
    return 0;
}

// Has two halves: a headless session plays the script and times bare steps, then a real window
// shows the activity the script ended on. Only the entry number and the step time pass from one to
// the other.
int runWebTwinChild(const std::string& scriptFile, int width, int height) {
    std::ifstream in(scriptFile);
    std::stringstream text;
    text << in.rdbuf();
    const ScriptResult script = parseScript(text.str());
    // Reading through rdbuf leaves the state of `in` alone, so testing it here still tells whether
    // the file opened.
    if (!in || !script.ok()) {
        std::fprintf(stderr, "web twin: cannot use the script %s (%s)\n", scriptFile.c_str(), script.error.c_str());
        return 1;
    }
    const fs::path dir = fs::temp_directory_path() / ("tiara_web_twin_" + std::to_string(::getpid()));
    Options options;
    options.headless = true;
    options.seed = 1;
    options.dataDir = (dir / "data").string();
    options.outDir = (dir / "out").string();
    log::setEchoToStderr(false);
    double stepMs = 0;
    int entry = 0;
    {
        // The inner scope destroys the session before startGame sets up the director, host and
        // audio for the window.
        Session session(options, {});
        if (!session.start(createGameApplication)) return 1;
        session.play(script.commands);
        // Copied once the script has played, since this global is how the opened activity is known
        // afterwards.
        entry = level_selection;
        // as the page times it: three rounds of 300 scripted steps, the middle one
        const std::vector<ScriptCommand> fiveSeconds = parseScript("wait 5\n").commands;
        std::vector<double> rounds;
        for (int i = 0; i < 3; ++i) {
            const double t0 = wallSeconds();
            session.play(fiveSeconds);
            // Five seconds at 60 steps a second are the 300 steps divided by here, so a round of
            // 0.15 s means 0.5 ms per step.
            rounds.push_back((wallSeconds() - t0) * 1000 / 300);
        }
        std::sort(rounds.begin(), rounds.end());
        // The median of the three sorted rounds, so a single disturbed round does not shift the
        // figure.
        stepMs = rounds[1];
        session.finish();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (!activityExists(entry)) {
        std::fprintf(stderr, "web twin: the script opened no activity\n");
        return 1;
    }
    if (!startGame(width, height)) return 1;
    level_selection = entry;
    isRunAction = true;
    show(createActivityScene(entry));
    const FrameCost c = measureRunning(300, "menu entry " + std::to_string(entry));
    std::printf("twin %.4f %.4f %.4f %s\n", stepMs, c.cpuMsPerFrame, c.wallMsPerFrame, c.what.c_str());
    std::fflush(stdout);
    stopGame();
    return 0;
}

// Sums user and system time over all threads, which brings the rasteriser's work in. For example,
// 1.5 s user and 0.25 s system give 1.75.
double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto s = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return s(u.ru_utime) + s(u.ru_stime);
}

// The steady clock's starting point is arbitrary, so only the difference between two calls means
// anything.
double wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace tiara::bench
