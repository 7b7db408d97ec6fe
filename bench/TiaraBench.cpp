// Figures for the engine and the app: a busy scene's logic step and frame, a painting stroke, and
// start-up. Printed only; nothing here passes or fails.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "BenchWorld.h"
#include "DemoScene.h"
#include "engine/Engine.h"
#include "engine/SdlRenderer.h"

extern char** environ;

namespace fs = std::filesystem;
using namespace engine;

namespace {

using tiara::world;

// Runs the busy scene on the director, drawing through `renderer`, and lets it settle a second.
void startBusyScene(std::unique_ptr<Renderer> renderer) {
    auto& d = Director::instance();
    d.reset();
    d.setRenderer(std::move(renderer));
    d.setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    d.runWithScene(tiara::makeBusyScene().get());
    for (int i = 0; i < 60; ++i) d.step();
}

void stopScene() {
    Director::instance().reset();
    TextureCache::instance().removeAllTextures();
}

void BM_BusySceneStep(benchmark::State& state) {
    world();
    startBusyScene(std::make_unique<NullRenderer>());
    for (auto _ : state) Director::instance().step();
    state.SetLabel("logic and vertices, no drawing");
    stopScene();
}
BENCHMARK(BM_BusySceneStep)->Unit(benchmark::kMicrosecond);

void BM_BusySceneFrame(benchmark::State& state) {
    world();
    auto renderer = tiara::offscreenRenderer(state);
    if (!renderer) return;
    auto* sdl = renderer.get();
    startBusyScene(std::move(renderer));
    auto& d = Director::instance();
    for (auto _ : state) {
        sdl->beginFrame();
        d.drawScene(*sdl);
        sdl->endFrame();
        // the untimed read-back waits for the GPU, so frames never pile up behind the figure
        state.PauseTiming();
        benchmark::DoNotOptimize(sdl->readFrame().rgba.data());
        state.ResumeTiming();
    }
    state.SetLabel(std::string("768x1024 offscreen, ") + (sdl->isAccelerated() ? "OpenGL" : "software") +
                   ", submit only");
    stopScene();
}
BENCHMARK(BM_BusySceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BusySceneFrameAndReadBack(benchmark::State& state) {
    world();
    auto renderer = tiara::offscreenRenderer(state);
    if (!renderer) return;
    auto* sdl = renderer.get();
    startBusyScene(std::move(renderer));
    auto& d = Director::instance();
    for (auto _ : state) {
        sdl->beginFrame();
        d.drawScene(*sdl);
        sdl->endFrame();
        benchmark::DoNotOptimize(sdl->readFrame().rgba.data());
    }
    state.SetLabel("draw, then the whole frame read back (waits for the GPU)");
    stopScene();
}
BENCHMARK(BM_BusySceneFrameAndReadBack)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BrushStroke200(benchmark::State& state) {
    world();
    auto renderer = tiara::offscreenRenderer(state);
    if (!renderer) return;
    auto* sdl = renderer.get();
    Director::instance().reset();
    Director::instance().setRenderer(std::move(renderer));
    auto canvas = RenderTexture::create(768, 1024);
    auto brush = Sprite::createWithTexture(Texture::create(tiara::makeDotImage(48), "bench-brush").get());
    brush->setColor(Color3B{230, 60, 140});
    canvas->clear(1, 1, 1, 1);
    for (auto _ : state) {
        // one stamp per point of a wavy stroke across the page, as a finger paints it
        for (int i = 0; i < 200; ++i) {
            const float t = float(i) / 199.0f;
            brush->setPosition(60 + t * 648, 512 + 300 * std::sin(t * 6.283f));
            canvas->begin();
            canvas->drawNode(brush.get());
            canvas->end();
        }
        sdl->flush();
        // the read-back waits until the GPU has stamped everything (and is part of the figure)
        benchmark::DoNotOptimize(canvas->readPixels().rgba.data());
    }
    state.SetLabel("200 stamps into a 768x1024 render texture, then read back");
    canvas.reset();
    brush.reset();
    stopScene();
}
BENCHMARK(BM_BrushStroke200)->Unit(benchmark::kMillisecond)->UseRealTime();


// From exec to the first frame drawn and written: `tiara --headless` with a one-step script that
// takes a shot, as its own process.
void BM_StartUpToFirstFrame(benchmark::State& state) {
    world();
    const fs::path script = world().dir / "one_frame.txt";
    std::ofstream(script) << "wait 0.0167\nshot first\nquit\n";
    const std::string out = (world().dir / "out").string();
    const std::string data = (world().dir / "data").string();
    std::string exe = TIARA_EXE;
    std::string s = script.string();
    std::vector<std::string> args = {exe, "--headless", "--script", s, "--out", out, "--data-dir", data, "--seed", "1"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start tiara");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("tiara failed");
            return;
        }
    }
    state.SetLabel("tiara --headless, one step and a shot");
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
