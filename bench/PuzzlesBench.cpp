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
#include "puzzles/Find_gift.h"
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
    auto renderer = tiara::offscreenRenderer(state);
    if (!renderer) return;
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

// Plays each puzzle from an empty texture cache the way a child goes through it (the jigsaw's
// next button through all ten pictures, the sliding tiles' move on after a solve through all
// thirty, three memory sets, four find-the-gift games) and reports the most the cache held at
// any step: the activity's own pictures together with the backdrop, phone and overlay it shows.
// Leaving by the back key drops the activity's own pictures again.
void BM_PuzzleTexturesHeld(benchmark::State& state) {
    tiara::world();
    const int which = int(state.range(0));
    std::size_t most = 0;
    auto& d = Director::instance();
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            d.step();
            most = std::max(most, TextureCache::instance().bytes());
        }
    };
    auto tapAt = [&](Vec2 p) {
        d.getEventDispatcher().dispatchTouchBegan(0, p, d.convertToUI(p));
        d.getEventDispatcher().dispatchTouchEnded(0, p, d.convertToUI(p));
    };
    const char* names[] = {"jigsaw", "sliding tiles", "memory", "find the gift"};
    std::size_t left = 0;
    for (auto _ : state) {
        startDirector(std::make_unique<NullRenderer>());
        switch (which) {
            case 0:
                puzzle_number = 1;
                d.runWithScene(Puzzle::createScene().get());
                run(2);
                for (int n = 2; n <= Puzzle::kPictures; ++n) {
                    tapAt({699.98f, 509.0f});
                    run(50);
                }
                break;
            case 1:
                BoxPuzzleNo = 1;
                d.runWithScene(BoxPuzzle::createScene().get());
                run(2);
                for (int n = 2; n <= BoxPuzzle::kPictures; ++n) {
                    if (auto* box = runningScreen<BoxPuzzle>()) box->GoNext();
                    run(80);
                }
                break;
            case 2:
                d.runWithScene(Memory_View::createScene().get());
                for (int set = 0; set < 3; ++set) {
                    run(2);
                    if (auto* m = runningScreen<Memory_View>()) m->NextSet();
                }
                run(30);
                break;
            default:
                d.runWithScene(Find_gift::createScene().get());
                run(4 * 12 * 60);
                break;
        }
        d.getEventDispatcher().dispatchKeyReleased(KeyCode::Back);
        for (int i = 0; i < 120; ++i) d.step();
        // what is left once the child is back on the menu: the menu's own and the shared pictures
        left = TextureCache::instance().bytes();
        stopDirector();
    }
    state.counters["most_MB"] = double(most) / (1024.0 * 1024.0);
    state.counters["after_back_MB"] = double(left) / (1024.0 * 1024.0);
    state.SetLabel(std::string(names[which]) + ": texture cache at its fullest from empty (budget 15 MB)");
}
BENCHMARK(BM_PuzzleTexturesHeld)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
