// The game as a web page: the browser owns the loop (one turn per animation frame), the page's
// storage holds the writable folder, and the page reaches the game through the functions below
// (its back gesture, and the test hooks: scripts, state dumps, shots).

#include <emscripten.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "GameApplication.h"
#include "Options.h"
#include "Script.h"
#include "Session.h"
#include "StateDump.h"
#include "WebAssetDelivery.h"
#include "WebHost.h"
#include "WebStorage.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture.h"
#include "frame/ActivityTable.h"
#include "painting/Color_book.h"

namespace {

// where the page mounts its storage (shell.js; its asset packs go to /assets, which it names
// in TIARA_ASSETS)
constexpr const char* kDataDir = "/data";
constexpr const char* kOutDir = "/out";

std::unique_ptr<tiara::Session> gSession;

// what the loop's turns cost the page's thread (the benchmarks read it)
struct TurnStats {
    long turns = 0;
    long drawn = 0;      // turns that drew a frame
    double allMs = 0;
    double drawnMs = 0;
};
TurnStats gTurns;
bool gFirstFrameShown = false;
// held by a test (or the page while files load): input waits for the loop as the steps do
bool gHeld = false;

void turn() {
    if (!gSession) return;
    auto& d = engine::Director::instance();
    const std::uint64_t framesBefore = d.getTotalFrames();
    const double start = emscripten_get_now();
    const bool running = gSession->tick();
    const double ms = emscripten_get_now() - start;
    const bool drew = d.getTotalFrames() != framesBefore && d.didDrawLastStep();
    ++gTurns.turns;
    gTurns.allMs += ms;
    if (drew) {
        ++gTurns.drawn;
        gTurns.drawnMs += ms;
        if (!gFirstFrameShown) {
            gFirstFrameShown = true;
            // the page's clock starts with the navigation
            EM_ASM({ if (Module.tiaraFirstFrame) Module.tiaraFirstFrame(performance.now()); });
        }
    }
    if (!running) {
        emscripten_cancel_main_loop();
        gSession->finish();
        gSession.reset();
    }
}

// a returned text stays valid until the next call of the same function
const char* keep(std::string& slot, std::string text) {
    slot = std::move(text);
    return slot.c_str();
}

}  // namespace

extern "C" {

/// The back key (the page's history back, the Android back gesture).
EMSCRIPTEN_KEEPALIVE void tiara_back() {
    if (gSession) gSession->backKey();
}

/// The page's pointer and touch events as they happen: the game takes them between two steps at
/// once, so a tap's sound starts now rather than at the next animation frame.
EMSCRIPTEN_KEEPALIVE void tiara_input() {
    if (gSession && !gHeld) gSession->handleInput();
}

/// Plays a script at once, as `tiara --script` does. "" when done, else the bad line's message.
EMSCRIPTEN_KEEPALIVE const char* tiara_run(const char* text) {
    static std::string result;
    if (!gSession) return keep(result, "the game is not running");
    tiara::ScriptResult script = tiara::parseScript(text ? text : "");
    if (!script.ok()) return keep(result, "script:" + std::to_string(script.errorLine) + ": " + script.error);
    gSession->play(script.commands);
    return keep(result, "");
}

/// The class of the running screen (cheap: the page asks it often while it loads).
EMSCRIPTEN_KEEPALIVE const char* tiara_scene() {
    static std::string result;
    return keep(result, tiara::runningScreenName());
}

/// The game's state as the desktop's `dump` writes it.
EMSCRIPTEN_KEEPALIVE const char* tiara_dump() {
    static std::string result;
    return keep(result, tiara::stateJson());
}

/// Writes the frame at the design size to /out/tiara-shot.png; its path, or "" on failure.
EMSCRIPTEN_KEEPALIVE const char* tiara_shot() {
    static std::string result;
    if (!gSession) return "";
    const engine::Image image = gSession->frameShot();
    const std::string path = std::string(kOutDir) + "/tiara-shot.png";
    return keep(result, !image.empty() && image.savePng(path) ? path : "");
}

/// Holds the real-time loop (on) or lets it go on from now (off): tests play scripts in between,
/// step for step as the desktop's headless runs.
EMSCRIPTEN_KEEPALIVE void tiara_hold(int on) {
    if (!gSession) return;
    gHeld = on != 0;
    if (on) {
        emscripten_pause_main_loop();
    } else {
        gSession->play({});
        emscripten_resume_main_loop();
    }
}

/// The loop's turns since the last reset as JSON: turns, drawn, allMs, drawnMs; `reset` starts
/// a new count.
EMSCRIPTEN_KEEPALIVE const char* tiara_turn_stats(int reset) {
    static std::string result;
    char text[160];
    std::snprintf(text, sizeof text, "{\"turns\":%ld,\"drawn\":%ld,\"allMs\":%.3f,\"drawnMs\":%.3f}", gTurns.turns,
                  gTurns.drawn, gTurns.allMs, gTurns.drawnMs);
    if (reset) gTurns = {};
    return keep(result, text);
}

/// The name of the files menu entry `number` needs beyond the menu's ("" for none): tests
/// fetch them before a script taps the entry, as the desktop has them all.
EMSCRIPTEN_KEEPALIVE const char* tiara_entry_files(int number) {
    static std::string result;
    return keep(result, activityAssetGroup(number));
}

/// For the browser tests: the colouring book's first pictures decoded afresh (its files fetched
/// first) while every worker of the page's thread pool is taken, as on a device whose pool is
/// busy. "cached/asked" after, once the workers are free again.
EMSCRIPTEN_KEEPALIVE const char* tiara_decode_without_workers() {
    static std::string result;
    auto& cache = engine::TextureCache::instance();
    const std::vector<std::string> files = Color_book::firstFrameArt();
    for (const std::string& f : files) cache.removeTexturesOfFile(f);
    std::atomic<bool> release{false};
    std::vector<std::thread> holders;
    constexpr std::size_t kMorePoolThanAnyPage = 64;
    try {
        while (holders.size() < kMorePoolThanAnyPage) {
            holders.emplace_back([&release] {
                while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
        }
    } catch (...) {
        // the pool is empty now (a failed start reaches only a catch-all here)
    }
    cache.preload(files);
    release = true;
    for (std::thread& t : holders) t.join();
    std::size_t cached = 0;
    for (const std::string& f : files) cached += cache.getTextureForKey(f) ? 1 : 0;
    return keep(result, std::to_string(cached) + "/" + std::to_string(files.size()));
}

/// A line from the page for the engine log (its storage failing later, say).
EMSCRIPTEN_KEEPALIVE void tiara_log(const char* line) { engine::log::warn(line ? line : ""); }

}  // extern "C"

int main(int argc, char** argv) {
    // the page passes the address's seed and mute as options: the same checks as the desktop's
    std::vector<std::string> args(argv + 1, argv + argc);
    tiara::OptionsResult parsed = tiara::parseOptions(args);
    tiara::Options options;
    if (parsed.ok()) {
        options.seed = parsed.options.seed;
        options.mute = parsed.options.mute;
    } else {
        engine::log::warn("page: ignoring its options (" + parsed.error + ")");
    }
    options.dataDir = kDataDir;
    options.outDir = kOutDir;

    host::WebStorage::install();
    host::WebAssetDelivery::install();
    gSession = std::make_unique<tiara::Session>(std::move(options), std::vector<tiara::ScriptCommand>{});
    gSession->setHostInstaller([] { return host::WebHost::install(); });
    if (!gSession->start(tiara::makeGameApplication)) {
        gSession.reset();
        return 1;
    }
    EM_ASM({ if (Module.tiaraStarted) Module.tiaraStarted(); });
    // the browser calls one turn per animation frame; the session keeps the fixed step grid
    emscripten_set_main_loop(turn, 0, false);
    // a test page (?hold) starts held: its scripts alone move the game
    if (EM_ASM_INT({ return Module.tiaraHold ? 1 : 0; })) tiara_hold(1);
    return 0;
}
