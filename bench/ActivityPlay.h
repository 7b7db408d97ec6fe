#pragma once

// A child playing one activity's main interaction in the bench's window, as a child's finger
// would, at the game's own 60 Hz pace: each step's work (the step and the frame's drawing and
// presenting) is timed, the rest of each 1/60 s is slept.
#include <string>
#include <vector>

namespace tiara::bench {

/// No step of a play may take longer (waiting for the disk or anything else).
constexpr double kStepBudgetMs = 8;

/// What a play cost. A step is the game's own work (input, timers, actions, the frame's draws
/// handed to the renderer); a frame is the step with its picture rasterised and presented, the
/// whole work before the next step may start.
struct PlayFigures {
    double slowestStepMs = 0;
    double slowestFrameMs = 0;
    double meanFrameMs = 0;
    int steps = 0;
    int framesOverBudget = 0;  // frames whose work took more than 1/60 s: a step dropped
    double cpuMsPerStep = 0;   // every thread of the process
    std::string what;          // the play
};

/// The plays there are: every built activity's main interaction ("entry N"), and the busiest
/// states ("stroke", "slide", "eating", "crumble").
std::vector<std::string> playNames();

/// The child: `play` of the plays above; prints one line
/// "play SLOWEST_STEP SLOWEST_FRAME MEAN_FRAME STEPS OVER CPU WHAT".
int runPlayChild(const std::string& play);
/// Parses that line; false when it is not one.
bool parsePlayLine(const std::string& line, PlayFigures& out);

/// Keeps the disk and the CPUs this process may run on busy until killed: a file of 8 MB written
/// and synced over and over (a download or a backup) and a spinning thread per core at the
/// lowest priority (another program's background work).
int runLoadChild();

}  // namespace tiara::bench
