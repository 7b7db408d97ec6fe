#pragma once

#include <cstdint>

namespace engine {

/// One turn of a loop that runs fixed steps on a grid: step k falls due at start + k * step
/// seconds, however late each wake-up is, so the pace never drifts.
struct PaceTurn {
    /// Steps to run now (at most the catch-up limit).
    int steps = 0;
    /// Grid steps let go after a stall (a debugger, a slow disk): the game skips ahead a little
    /// instead of racing through seconds of steps.
    std::int64_t skipped = 0;
    /// Grid steps used so far (run or skipped): the next call's `used`.
    std::int64_t used = 0;
    /// When the next step falls due (start + used * step): sleep until then.
    double nextDue = 0;
};

/// The steps due at `now` of a grid starting at `start` with `stepSec` between steps, of which
/// `used` were already run or skipped; at most `maxCatchUp` (at least 1) run in one turn, the
/// rest of a backlog is skipped.
[[nodiscard]] PaceTurn paceSteps(double start, double stepSec, std::int64_t used, double now, int maxCatchUp);

}  // namespace engine
