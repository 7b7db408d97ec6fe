#pragma once

// CPU per drawn frame of the game's own screens, measured in this process with getrusage (every
// thread of the process: the game's and the rasteriser's), and the memory the process holds.
#include <string>

namespace tiara::bench {

struct FrameCost {
    double cpuMsPerFrame = 0;   // user + system CPU of all threads, per frame
    double wallMsPerFrame = 0;
    std::string what;           // the screen measured
    int drawnPerSecond = 0;     // frames the screen asks to draw in a second of its own
};

/// Opens a 576 x 768 window on the current video driver (an X display, or the offscreen driver),
/// with the renderer drawing straight into it as the game does, and starts the game on its main
/// screen. False (one line on stderr) when there is no window.
bool startGame();
/// Draws and presents `frames` frames of the running screen after it has settled, every one
/// drawn (changed or not), and returns their cost.
FrameCost measureMainScreen(int frames);
FrameCost measureMenu(int frames);
/// Visits every built activity in turn; returns the cost of the one whose frames cost most.
FrameCost measureBusiestActivity(int frames);
/// Resident memory of this process now, in KiB.
long residentKiB();
void stopGame();

/// The child process behind the window figures: runs every measurement above and prints one
/// line per figure ("main CPU_MS WALL_MS WHAT", "menu …", "busiest …", "rss_start KIB",
/// "rss_all KIB"); only the first line when `mainScreenOnly`. Returns the exit status.
int runFrameCostChild(bool mainScreenOnly);
/// The child process behind the still-screen figure: `tiara` with these arguments (after
/// argv[1]) whose main screen freezes (every node paused) a second after it appears.
int runStillScreenChild(int argc, char** argv);

}  // namespace tiara::bench
