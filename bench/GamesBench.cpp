// Figures for the brain games: the princess run's logic step after two simulated hours and its
// frame on the offscreen renderer, and one connect-the-dots layout. Printed only.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchWorld.h"
#include "engine/Engine.h"
#include "engine/SdlRenderer.h"
#include "games/ConnectDots.h"
#include "games/PrincessRun.h"

using namespace engine;

namespace {

constexpr int kTwoHoursOfFrames = 2 * 60 * 60 * 60;

// The scene is made after the reset: what it schedules belongs to the new director's timers.
void startScene(std::unique_ptr<Renderer> renderer, RefPtr<Scene> (*makeScene)()) {
    auto& d = Director::instance();
    d.reset();
    d.setRenderer(std::move(renderer));
    d.setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    d.runWithScene(makeScene().get());
    d.step();
}

void stopScene() {
    Director::instance().reset();
    TextureCache::instance().removeAllTextures();
}

// One frame drawn and submitted (timed), then read back untimed: the read-back waits for the
// GPU, so frames never pile up behind the figure.
void drawFrame(SdlRenderer& sdl, benchmark::State& state) {
    sdl.beginFrame();
    Director::instance().drawScene(sdl);
    sdl.endFrame();
    state.PauseTiming();
    benchmark::DoNotOptimize(sdl.readFrame().rgba.data());
    state.ResumeTiming();
}

template <class T>
T* runningScreen() {
    auto* s = Director::instance().getRunningScene();
    return (s && !s->getChildren().empty()) ? dynamic_cast<T*>(s->getChildren().front().get()) : nullptr;
}

// The child jumps now and then, as a child plays: a tap every 3 s.
void tapEvery(int frame, int period) {
    if (frame % period != 0) return;
    auto& d = Director::instance();
    const Vec2 p{384, 600};
    d.getEventDispatcher().dispatchTouchBegan(0, p, d.convertToUI(p));
    d.getEventDispatcher().dispatchTouchEnded(0, p, d.convertToUI(p));
}

void BM_PrincessRunStepAfterTwoHours(benchmark::State& state) {
    tiara::world();
    startScene(std::make_unique<NullRenderer>(), &PrincessRun::createScene);
    for (int f = 0; f < kTwoHoursOfFrames; ++f) {
        tapEvery(f, 180);
        Director::instance().step();
    }
    auto* run = runningScreen<PrincessRun>();
    if (!run) {
        state.SkipWithError("no run");
        return;
    }
    for (auto _ : state) Director::instance().step();
    state.SetLabel("whole step, no drawing, after 2 h of play: " +
                   std::to_string(run->runLayer()->getChildren().size()) + " nodes on the run layer, " +
                   std::to_string(run->nextTag() - PrincessRun::kFirstObjectTag) + " objects made");
    stopScene();
}
BENCHMARK(BM_PrincessRunStepAfterTwoHours)->Unit(benchmark::kMicrosecond);

void BM_PrincessRunFrame(benchmark::State& state) {
    tiara::world();
    auto renderer = tiara::offscreenRenderer(state);
    if (!renderer) return;
    auto* sdl = renderer.get();
    startScene(std::move(renderer), &PrincessRun::createScene);
    for (int f = 0; f < 120; ++f) Director::instance().step();
    for (auto _ : state) drawFrame(*sdl, state);
    state.SetLabel(std::string("768x1024 offscreen, ") + (sdl->isAccelerated() ? "OpenGL" : "software") +
                   ", submit only");
    stopScene();
}
BENCHMARK(BM_PrincessRunFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ConnectDotsLayout(benchmark::State& state) {
    tiara::world();
    auto renderer = tiara::offscreenRenderer(state);
    if (!renderer) return;
    auto* sdl = renderer.get();
    startScene(std::move(renderer), &ConnectDots::createScene);
    auto* dots = runningScreen<ConnectDots>();
    if (!dots) {
        state.SkipWithError("no connect the dots");
        return;
    }
    for (auto _ : state) {
        // a new layout and the frame that draws it, with its sixteen fresh number labels at most
        dots->SetPath();
        drawFrame(*sdl, state);
    }
    state.SetLabel("SetPath of picture 1 (14 dots) and its first frame drawn");
    stopScene();
}
BENCHMARK(BM_ConnectDotsLayout)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
