#pragma once

// CPU per drawn frame of the game's own screens, measured in this process with getrusage (every
// thread of the process: the game's and the rasteriser's), and the memory the process holds.
#include <string>
#include <vector>

namespace tiara::bench {

struct FrameCost {
    double cpuMsPerFrame = 0;   // user + system CPU of all threads, per frame
    double wallMsPerFrame = 0;
    std::string what;           // the screen measured
    int drawnPerSecond = 0;     // frames the screen asks to draw in a second of its own
    double repaintedShare = 1;  // of the window's pixels, the share a drawn frame paints anew (mean)
    double slowestWallMs = 0;   // the longest frame's step and present
    int framesOverAStep = 0;    // frames whose step and present took longer than a step (1/60 s)
};

/// Opens a window (576 x 768 unless asked otherwise) on the current video driver (an X display,
/// or the offscreen driver), with the renderer drawing straight into it as the game does, and
/// starts the game on its main screen. False (one line on stderr) when there is no window.
bool startGame(int width = 576, int height = 768);
/// Draws and presents `frames` frames of the running screen after it has settled, every one
/// drawn (changed or not), and returns their cost.
FrameCost measureMainScreen(int frames);
FrameCost measureMenu(int frames);
/// Visits every built activity in turn; returns the cost of the one whose frames cost most.
FrameCost measureBusiestActivity(int frames);
/// What this process holds in memory, in KiB (from /proc/self/smaps_rollup). Resident counts
/// every page mapped, shared libraries included; the private part (pages no other process maps:
/// the heap, textures, the driver's data, the parts of libraries only this process touches) and
/// the proportional share (shared pages divided among the processes mapping them) say what this
/// process really costs the machine.
struct MemoryFigures {
    long rssKiB = 0, pssKiB = 0, privateCleanKiB = 0, privateDirtyKiB = 0, anonKiB = 0;
    [[nodiscard]] long privateKiB() const { return privateCleanKiB + privateDirtyKiB; }
};
MemoryFigures memoryNow();
/// Resident memory of this process now, in KiB.
long residentKiB();
void stopGame();

/// The child process behind the window figures: runs every measurement above and prints one
/// line per figure ("main CPU_MS WALL_MS WHAT", "menu …", "busiest …", and "mem_bare_cleared", "mem_bare",
/// "mem_start", "mem_all" each followed by resident, proportional, private and anonymous KiB);
/// only the first line when `mainScreenOnly`. TIARA_BENCH_VERBOSE=1 adds, on stderr, each
/// activity's figures and the largest mappings. Returns the exit status.
int runFrameCostChild(bool mainScreenOnly);
/// The child behind the princess-run figure: a minute of the run (3600 frames), every one drawn,
/// printed as one line "run CPU_MS WALL_MS DRAWN REPAINTED SLOWEST_MS OVER_A_STEP WHAT". Returns
/// the exit status.
int runPrincessRunChild();
/// The desktop's figures beside the page's (make web-bench): the page's own script played by a
/// headless session with the page's seed, then a step timed as the page times it (300 scripted
/// steps, drawing nothing); and the activity the script opened drawn and presented in a window
/// of the page's canvas size. Prints "twin STEP_MS CPU_MS WALL_MS WHAT". Returns the exit status.
int runWebTwinChild(const std::string& scriptFile, int width, int height);
/// The child process behind the still-screen figure: `tiara` with these arguments (after
/// argv[1]) whose main screen freezes (every node paused) a second after it appears.
int runStillScreenChild(int argc, char** argv);

/// This bench binary run again with `args` in the window figures' display (their Xvfb), pinned to
/// the first two cores when `twoCores`, with this binary run with `alongside` (when given) on the
/// same cores until it ends: its stdout, or why it could not run.
struct WindowChild {
    bool ok = false;
    std::string out, why;
};
WindowChild runWindowChild(const std::vector<std::string>& args, bool twoCores,
                           const std::vector<std::string>& alongside = {});

/// The CPU time every thread of this process has used, and a steady wall clock, in seconds.
double cpuSeconds();
double wallSeconds();

}  // namespace tiara::bench
