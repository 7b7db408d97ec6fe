// Figures for the puzzles: building a sliding-tile board (nine tiles cut through render targets)
// and the texture memory the four puzzles hold while a child goes through all their pictures.
// Printed only.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>

#include "BenchWorld.h"
#include "engine/Engine.h"
#include "engine/SdlRenderer.h"
#include "frame/Globals.h"
#include "puzzles/BoxPuzzle.h"
#include "puzzles/Memory_View.h"
#include "puzzles/Puzzle.h"

using namespace engine;

namespace {

void startDirector(std::unique_ptr<Renderer> renderer) {
    auto& d = Director::instance();
    d.reset();
    d.setRenderer(std::move(renderer));
    d.setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
}

void stopDirector() {
    Director::instance().reset();
    TextureCache::instance().removeAllTextures();
}

void BM_BoxPuzzleSceneBuild(benchmark::State& state) {
    tiara::world();
    auto renderer = SdlRenderer::createOffscreen(768, 1024);
    if (!renderer) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    auto* sdl = renderer.get();
    startDirector(std::move(renderer));
    BoxPuzzleNo = 1;
    // the first build loads the pictures; a child's next picture loads one more
    BoxPuzzle::createScene();
    int n = 0;
    for (auto _ : state) {
        BoxPuzzleNo = n++ % BoxPuzzle::kPictures + 1;
        TextureCache::instance().removeTextureForKey(BoxPuzzle::pictureFile(BoxPuzzleNo));
        auto scene = BoxPuzzle::createScene();
        sdl->flush();
        benchmark::DoNotOptimize(scene.get());
    }
    state.SetLabel("createScene with its nine cuts, offscreen GL, picture loaded from disk (budget 30 ms)");
    stopDirector();
}
BENCHMARK(BM_BoxPuzzleSceneBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

template <class T>
T* runningScreen() {
    auto* s = Director::instance().getRunningScene();
    return (s && !s->getChildren().empty()) ? dynamic_cast<T*>(s->getChildren().front().get()) : nullptr;
}

// Goes through every picture of the puzzles the way a child does (the jigsaw's next button, the
// sliding tiles' move to the next picture after a solve), scene after scene, and reports the
// most the texture cache held at any step.
void BM_PuzzleTexturesHeld(benchmark::State& state) {
    tiara::world();
    std::size_t most = 0;
    auto& d = Director::instance();
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            d.step();
            most = std::max(most, TextureCache::instance().bytes());
        }
    };
    for (auto _ : state) {
        startDirector(std::make_unique<NullRenderer>());
        puzzle_number = 1;
        d.runWithScene(Puzzle::createScene().get());
        run(2);
        const Vec2 next{699.98f, 509.0f};
        for (int n = 2; n <= Puzzle::kPictures; ++n) {
            d.getEventDispatcher().dispatchTouchBegan(0, next, d.convertToUI(next));
            d.getEventDispatcher().dispatchTouchEnded(0, next, d.convertToUI(next));
            run(50);
        }
        BoxPuzzleNo = 1;
        d.replaceScene(BoxPuzzle::createScene().get());
        run(2);
        for (int n = 2; n <= BoxPuzzle::kPictures; ++n) {
            if (auto* box = runningScreen<BoxPuzzle>()) box->GoNext();
            run(80);
        }
        d.replaceScene(Memory_View::createScene().get());
        run(30);
        stopDirector();
    }
    state.counters["most_MB"] = double(most) / (1024.0 * 1024.0);
    state.SetLabel("texture cache at its fullest over 10 jigsaws, 30 sliding pictures and the memory cards (budget 15 MB)");
}
BENCHMARK(BM_PuzzleTexturesHeld)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
