// Every activity played as a child plays it, in the 576 x 768 window under Mesa's software
// rasteriser on two cores, each in a child of its own (see ActivityPlay.h):
// - the slowest step of its main interaction while another program keeps the disk busy and
//   spins on both cores at the lowest priority (budget 8 ms: no step may wait for the disk or
//   for anything else that long);
// - the busiest states (a painting stroke, a slide across the xylophone, the cake's eating, the
//   castle's crumble) with nothing else running: whether every frame's work fits in 1/60 s, and
//   what they cost of a core.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "ActivityPlay.h"
#include "FrameCost.h"

namespace tiara::bench {

namespace {

constexpr double kFrameMs = 1000.0 / 60;

bool playIn(benchmark::State& state, const std::string& play, bool underLoad, PlayFigures& f) {
    const WindowChild c = runWindowChild({"--play-child", play}, true,
                                         underLoad ? std::vector<std::string>{"--load-child"} : std::vector<std::string>{});
    if (!c.ok || !parsePlayLine(c.out, f)) {
        state.SkipWithError((c.why.empty() ? "the play printed no figures" : c.why).c_str());
        for (auto _ : state) {}
        return false;
    }
    return true;
}

void BM_SlowestStepUnderLoad(benchmark::State& state, const std::string& play) {
    PlayFigures f;
    if (!playIn(state, play, true, f)) return;
    for (auto _ : state) state.SetIterationTime(f.slowestStepMs / 1000);
    char label[300];
    std::snprintf(label, sizeof label,
                  "%s under load on 2 cores: slowest step %.2f ms (budget <= %.0f ms: %s); slowest frame %.1f ms, "
                  "%d of %d frames over 1/60 s",
                  play.c_str(), f.slowestStepMs, kStepBudgetMs, f.slowestStepMs <= kStepBudgetMs ? "met" : "MISSED",
                  f.slowestFrameMs, f.framesOverBudget, f.steps);
    state.SetLabel(label);
    state.counters["slowest_step_ms"] = f.slowestStepMs;
}

void BM_BusiestStateOnTwoCores(benchmark::State& state, const std::string& play) {
    PlayFigures f;
    if (!playIn(state, play, false, f)) return;
    for (auto _ : state) state.SetIterationTime(f.meanFrameMs / 1000);
    const double core = f.cpuMsPerStep * 60 / 10;  // % of one core at 60 steps a second
    const bool held = f.framesOverBudget == 0;
    char label[300];
    std::snprintf(label, sizeof label,
                  "%s on 2 cores, 576 x 768: %d of %d frames over 1/60 s (60 frames/s: %s), a frame %.2f ms "
                  "mean, %.1f ms slowest; %.1f %% of a core",
                  play.c_str(), f.framesOverBudget, f.steps, held ? "held" : "MISSED", f.meanFrameMs,
                  f.slowestFrameMs, core);
    state.SetLabel(label);
    state.counters["frames_over"] = f.framesOverBudget;
    state.counters["core_pct"] = core;
}

const bool registered = [] {
    for (const std::string& play : playNames()) {
        if (play.rfind("entry ", 0) == 0) {
            benchmark::RegisterBenchmark(("BM_SlowestStepUnderLoad/" + play.substr(6)).c_str(), BM_SlowestStepUnderLoad, play)
                ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        } else {
            benchmark::RegisterBenchmark(("BM_BusiestStateOnTwoCores/" + play).c_str(), BM_BusiestStateOnTwoCores, play)
                ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();

}  // namespace

}  // namespace tiara::bench
