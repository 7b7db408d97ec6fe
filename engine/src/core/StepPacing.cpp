#include "engine/StepPacing.h"

#include <algorithm>
#include <cmath>

namespace engine {

PaceTurn paceSteps(double start, double stepSec, std::int64_t used, double now, int maxCatchUp) {
    PaceTurn t;
    t.used = std::max<std::int64_t>(0, used);
    const auto dueAt = [&](std::int64_t k) { return start + double(k) * stepSec; };
    if (!(stepSec > 0) || !std::isfinite(now) || !std::isfinite(start)) {
        t.nextDue = now;
        return t;
    }
    // the last grid step due by now (-1: none yet), found from the division and then settled on
    // the same sums the sleeps wake up to, so a wake-up exactly at a step's time runs that step
    std::int64_t last = now < start ? -1 : std::int64_t(std::floor((now - start) / stepSec));
    while (dueAt(last + 1) <= now) ++last;
    while (last >= 0 && dueAt(last) > now) --last;
    const std::int64_t owed = std::max<std::int64_t>(0, last + 1 - t.used);
    const std::int64_t limit = std::max(1, maxCatchUp);
    t.steps = int(std::min(owed, limit));
    t.skipped = owed - t.steps;
    t.used += owed;
    t.nextDue = dueAt(t.used);
    return t;
}

}  // namespace engine
