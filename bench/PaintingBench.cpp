// Figures for the painting activities: a long stroke move into the colouring book's canvas, the
// switch into the book, and the memory of a full undo stack. Printed only.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "BenchWorld.h"
#include "engine/Engine.h"
#include "engine/SdlRenderer.h"
#include "frame/ActivityTable.h"
#include "frame/Levelscreen.h"
#include "painting/CakeView.h"
#include "painting/Color_book.h"
#include "painting/HitDetectHelper.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A private writable folder and a real offscreen renderer on the director, the design size set.
class PaintingWorld {
public:
    explicit PaintingWorld(benchmark::State& state) {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir_ = fs::temp_directory_path() / ("tiara_paint_bench_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        FileUtils::instance().setWritablePath(dir_.string());
        KeyValueStore::resetInstance((dir_ / "settings.json").string());
        log::setEchoToStderr(false);
        auto r = tiara::offscreenRenderer(state);
        if (!r) return;
        sdl_ = r.get();
        auto& d = Director::instance();
        d.reset();
        d.setRenderer(std::move(r));
        d.setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    }
    ~PaintingWorld() {
        Director::instance().reset();
        TextureCache::instance().removeAllTextures();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    [[nodiscard]] SdlRenderer* renderer() const { return sdl_; }

    static void drawFrame(SdlRenderer& sdl) {
        sdl.beginFrame();
        Director::instance().drawScene(sdl);
        sdl.endFrame();
    }

private:
    fs::path dir_;
    SdlRenderer* sdl_ = nullptr;
};

Color_book* runColourBook() {
    auto& d = Director::instance();
    d.runWithScene(Color_book::createScene().get());
    d.step();
    auto* scene = d.getRunningScene();
    return scene && !scene->getChildren().empty() ? dynamic_cast<Color_book*>(scene->getChildren().front().get())
                                                  : nullptr;
}

// "met" or "MISSED" against a budget, for the labels.
const char* verdict(double figure, double budget) { return figure <= budget ? "met" : "MISSED"; }

// One touch move of 300 units across the picture: 299 brush stamps through one reused sprite,
// one flush. The finger goes back and forth, so every move paints.
void BM_ColouringStrokeMove300(benchmark::State& state) {
    PaintingWorld w(state);
    if (!w.renderer()) return;
    if (!runColourBook()) {
        state.SkipWithError("no colouring book");
        return;
    }
    auto& d = Director::instance();
    const Vec2 left{200, 520}, right{500, 520};
    // a one-pixel read-back after the move waits until the GPU has drawn every stamp, so the
    // figure is the whole cost of the move, not only its submission
    auto fence = RenderTexture::create(1, 1);
    d.handleTouchBegan(0, d.convertToUI(left));
    bool toRight = true;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        d.handleTouchMoved(0, d.convertToUI(toRight ? right : left));
        toRight = !toRight;
        benchmark::DoNotOptimize(fence->readPixels().rgba.data());
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
                      double(std::max<benchmark::IterationCount>(1, state.iterations()));
    d.handleTouchEnded(0, d.convertToUI(left));
    char label[160];
    std::snprintf(label, sizeof label, "Color_book, 768x1024 canvas, %s, 299 stamps drawn (budget <= 2 ms: %s)",
                  w.renderer()->isAccelerated() ? "OpenGL" : "software", verdict(ms, 2.0));
    state.SetLabel(label);
}
BENCHMARK(BM_ColouringStrokeMove300)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the menu's dispatch to the first frame of the colouring book, as the game does it: the
// menu runs (its art decoded and on the GPU, nothing of the book's); the press starts decoding
// the book's first pictures in the background and squeezes the entry for 0.4 s, the menu's steps
// going on meanwhile (here 0.1 s of them at 60 Hz, untimed; the step after the decoding has
// finished gives the pictures their GPU copies); then the book's scene is built, and the next
// step switches to it and draws its first frame; a one-pixel read-back waits until that frame is
// rasterised.
void BM_ColouringSwitchToFirstFrame(benchmark::State& state) {
    PaintingWorld w(state);
    if (!w.renderer()) return;
    auto& d = Director::instance();
    auto fence = RenderTexture::create(1, 1);
    double createMs = 0, totalMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // nothing of the book left in the cache from the run before: a first visit
        TextureCache::instance().removeAllTextures();
        d.replaceScene(Levelscreen::createScene().get());
        d.step();
        benchmark::DoNotOptimize(fence->readPixels().rgba.data());
        prefetchActivityArt(4);
        for (int frame = 0; frame < 6; ++frame) {
            std::this_thread::sleep_for(std::chrono::microseconds(16667));
            d.step();
        }
        benchmark::DoNotOptimize(fence->readPixels().rgba.data());
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        auto scene = createActivityScene(4);
        const auto built = std::chrono::steady_clock::now();
        d.replaceScene(scene.get());
        d.step();
        benchmark::DoNotOptimize(fence->readPixels().rgba.data());
        const auto drawn = std::chrono::steady_clock::now();
        createMs += std::chrono::duration<double, std::milli>(built - start).count();
        totalMs += std::chrono::duration<double, std::milli>(drawn - start).count();
    }
    const double n = double(std::max<benchmark::IterationCount>(1, state.iterations()));
    // the scene's own part (building it, page 1 decoded) apart from the first frame's drawing
    state.counters["create_ms"] = createMs / n;
    char label[200];
    std::snprintf(label, sizeof label,
                  "from the menu, its art decoded during the press: createScene + the step that switches and draws "
                  "the first frame "
                  "(budget <= one frame, 16.7 ms: %s)",
                  verdict(totalMs / n, 16.7));
    state.SetLabel(label);
}
BENCHMARK(BM_ColouringSwitchToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// Twenty strokes fill the undo stack; the figure is the time of one snapshot, the counter the
// picture memory the full stack holds.
void BM_ColouringUndoStackFull(benchmark::State& state) {
    PaintingWorld w(state);
    if (!w.renderer()) return;
    auto* book = runColourBook();
    if (!book) {
        state.SkipWithError("no colouring book");
        return;
    }
    auto& d = Director::instance();
    int i = 0;
    for (auto _ : state) {
        const float y = 380 + float(i++ % 20) * 20;
        d.handleTouchBegan(0, d.convertToUI({200, y}));
        d.handleTouchMoved(0, d.convertToUI({560, y}));
        d.handleTouchEnded(0, d.convertToUI({560, y}));
        state.PauseTiming();
        benchmark::DoNotOptimize(w.renderer()->readFrame().rgba.data());
        state.ResumeTiming();
    }
    state.counters["undo_states"] = double(book->history().size());
    state.counters["undo_MiB"] = double(book->history().pixelBytes()) / double(1 << 20);
    state.SetLabel("one stroke and its snapshot; budget 25 MiB for a full stack");
}
BENCHMARK(BM_ColouringUndoStackFull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(40);

// The four pixel tests a flavour's move makes (upper cream, lower tier, lower cream, upper tier)
// at a point over the lower tier.
void BM_CakeHitTestsOfAMove(benchmark::State& state) {
    PaintingWorld w(state);
    if (!w.renderer()) return;
    auto& d = Director::instance();
    d.runWithScene(CakeView::createScene().get());
    d.step();
    auto* scene = d.getRunningScene();
    auto* cake = scene && !scene->getChildren().empty() ? dynamic_cast<CakeView*>(scene->getChildren().front().get()) : nullptr;
    if (!cake) {
        state.SkipWithError("no cake");
        return;
    }
    int hits = 0;
    float x = 300;
    for (auto _ : state) {
        const Vec2 probe{x, 300};
        x = x > 470 ? 300 : x + 1;
        for (Sprite* s : {cake->upperCream(), cake->lowerTier(), cake->lowerCream(), cake->upperTier()}) {
            hits += HitDetectHelper::hitTest(s, s->parentToNodeTransform().apply(probe)) ? 1 : 0;
        }
    }
    benchmark::DoNotOptimize(hits);
    state.SetLabel("CakeView, CPU texels; budget 0.05 ms");
}
BENCHMARK(BM_CakeHitTestsOfAMove)->Unit(benchmark::kMicrosecond);

}  // namespace
