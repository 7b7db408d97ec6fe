// The window loop's pace: steps fall due on the fixed grid start + k / 60 s whatever the
// wake-ups do, a short lateness is caught up, and a stall is skipped past instead of raced through.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/StepPacing.h"

using engine::PaceTurn;
using engine::paceSteps;

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kMaxCatchUp = 8;

TEST(StepPacing, LateWakeUpsCatchUpAndAStallSkipsAheadOnTheGrid) {
    // a clock that has run for a month: its seconds are large numbers
    const double start = 30.0 * 86400.0 + 0.123;
    struct Wake {
        double atSteps;  // when the loop wakes, in steps since the start
        int steps;       // steps it runs
        std::int64_t skipped;
        std::int64_t nextDueStep;  // the grid step it sleeps until
    };
    const Wake wakes[] = {
        {0.0, 1, 0, 1},    // the first step at once
        {0.5, 0, 0, 1},    // woken early: nothing is due
        {1.0, 1, 0, 2},    // exactly on time
        {2.3, 1, 0, 3},    // a little late: one step, the next still on the grid
        {4.9, 2, 0, 5},    // two steps late: both run now
        {5.0, 1, 0, 6},
        {12.0, 7, 0, 13},  // seven owed: caught up in one turn
        {21.5, 8, 1, 22},  // nine owed: eight run, one let go
        {141.2, 8, 112, 142},  // a two-second stall: no racing through 120 steps
        {142.0, 1, 0, 143},    // and the pace goes on from there, on the grid
    };
    std::int64_t used = 0;
    for (const Wake& w : wakes) {
        // the wake-up a hair after its time, as a sleep gives it
        const double now = start + w.atSteps * kStep + (w.atSteps == std::floor(w.atSteps) ? 0.0 : 1e-9);
        const PaceTurn t = paceSteps(start, kStep, used, now, kMaxCatchUp);
        EXPECT_EQ(t.steps, w.steps) << "at step " << w.atSteps;
        EXPECT_EQ(t.skipped, w.skipped) << "at step " << w.atSteps;
        EXPECT_EQ(t.used, w.nextDueStep) << "at step " << w.atSteps;
        EXPECT_EQ(t.nextDue, start + double(w.nextDueStep) * kStep) << "at step " << w.atSteps;
        used = t.used;
    }
}

TEST(StepPacing, AMinuteOfLateWakeUpsRunsExactlyAMinuteOfStepsWithNoDrift) {
    const double start = 1000.0;
    std::int64_t used = 0;
    long ran = 0;
    double now = start, lastWake = start;
    std::uint32_t seed = 7;
    // each sleep wakes up late by up to most of a step, as a busy machine's do
    while (now < start + 60.0) {
        const PaceTurn t = paceSteps(start, kStep, used, now, kMaxCatchUp);
        ran += t.steps;
        lastWake = now;
        EXPECT_EQ(t.skipped, 0);
        // the next step is due on the grid, never later than a step from now
        EXPECT_EQ(t.nextDue, start + double(t.used) * kStep);
        EXPECT_GT(t.nextDue, now);
        EXPECT_LE(t.nextDue, now + kStep + 1e-9);
        used = t.used;
        seed = seed * 1664525u + 1013904223u;
        now = t.nextDue + double(seed >> 8) / double(1u << 24) * 0.9 * kStep;
    }
    // one step per 1/60 s up to the last wake-up, the one due at the very start included
    EXPECT_EQ(ran, long(std::floor((lastWake - start) / kStep)) + 1);
    EXPECT_GE(ran, 3600);
    EXPECT_LE(ran, 3601);
}

TEST(StepPacing, ABadClockOrStepRunsNothing) {
    for (const double step : {0.0, -kStep, std::nan("")}) {
        const PaceTurn t = paceSteps(0, step, 0, 5, kMaxCatchUp);
        EXPECT_EQ(t.steps, 0);
        EXPECT_EQ(t.skipped, 0);
    }
    EXPECT_EQ(paceSteps(0, kStep, 0, std::nan(""), kMaxCatchUp).steps, 0);
    // a clock that went back runs nothing until it is past the steps already run
    EXPECT_EQ(paceSteps(10, kStep, 60, 9.5, kMaxCatchUp).steps, 0);
    EXPECT_EQ(paceSteps(10, kStep, 60, 9.5, kMaxCatchUp).nextDue, 11.0);
}

}  // namespace
