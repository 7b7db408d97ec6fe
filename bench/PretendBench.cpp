// Figures for the role-play activities: the pony's camera tap and the step after it, the chat's
// first frame, a key of the toy phone once the display shifts, and a dress-up choice with its
// settings write. Printed only; nothing here passes or fails.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>
#include <thread>
#include <atomic>

#include "engine/BackgroundWriter.h"
#include "engine/Engine.h"
#include "engine/SdlRenderer.h"
#include "pretend/BabyPhone.h"
#include "pretend/DressUp.h"
#include "pretend/Message_View.h"
#include "pretend/Unicon.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// a private writable folder and a quiet log, as the other figures have
void useScratchFolder() {
    static const fs::path dir = [] {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        fs::path d = fs::temp_directory_path() / ("tiara_pretend_bench_" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    FileUtils::instance().setWritablePath(dir.string());
    KeyValueStore::resetInstance((dir / "settings.json").string());
    log::setEchoToStderr(false);
    random::setSource(random::makeSeededSource(1));
}

// a new scene from `make` on a fresh director, drawing offscreen, settled for `settleSteps` (the
// scene is made after the reset, which would drop its listeners)
SdlRenderer* start(RefPtr<Scene> (*make)(), int settleSteps = 30) {
    useScratchFolder();
    auto renderer = SdlRenderer::createOffscreen(768, 1024);
    if (!renderer) return nullptr;
    SdlRenderer* sdl = renderer.get();
    auto& d = Director::instance();
    d.reset();
    d.setRenderer(std::move(renderer));
    d.setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
    d.runWithScene(make().get());
    for (int i = 0; i < settleSteps; ++i) d.step();
    return sdl;
}

void stop() {
    Director::instance().reset();
    TextureCache::instance().removeAllTextures();
}

// a tap at a design point, straight to the listeners
void touch(Vec2 p) {
    auto& events = Director::instance().getEventDispatcher();
    const Vec2 view{p.x, 1024 - p.y};
    events.dispatchTouchBegan(0, p, view);
    events.dispatchTouchEnded(0, p, view);
}

template <class T>
T* runningScreen() {
    auto* s = Director::instance().getRunningScene();
    return s && !s->getChildren().empty() ? dynamic_cast<T*>(s->getChildren().front().get()) : nullptr;
}

// lets the photo's pop-up slide in, closes it, lets the buttons settle, then waits for the GPU
// (as a presented frame would), so the next read-back does not also wait for fifty queued frames
void closeThePopup(Unicon* pony, SdlRenderer* sdl) {
    for (int i = 0; i < 20; ++i) Director::instance().step();
    if (!pony->isPopupOpen()) {
        std::fprintf(stderr, "the photo pop-up did not open\n");
        std::abort();  // the figure would measure nothing
    }
    touch(Unicon::kCloseShown);
    for (int i = 0; i < 30; ++i) Director::instance().step();
    benchmark::DoNotOptimize(sdl->readFrame().rgba.data());
}

// photos one after another, the tap itself timed
void BM_PonyCameraTap(benchmark::State& state) {
    auto* sdl = start(&Unicon::createScene);
    if (!sdl) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    auto* pony = runningScreen<Unicon>();
    const Vec2 camera = pony->cameraButton()->getPosition();
    benchmark::DoNotOptimize(sdl->readFrame().rgba.data());
    for (auto _ : state) {
        touch(camera);
        state.PauseTiming();
        closeThePopup(pony, sdl);
        state.ResumeTiming();
    }
    state.SetLabel("the tap on the game thread: draw, read back, hand to the worker");
    stop();
}

// the steps after the tap, paced at 60 Hz as in the game, until the pop-up is in: the figure is
// the slowest of them (the worker's encode and write must not hold any of them up)
void BM_PonyCameraNextSteps(benchmark::State& state) {
    auto* sdl = start(&Unicon::createScene);
    if (!sdl) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    auto* pony = runningScreen<Unicon>();
    const Vec2 camera = pony->cameraButton()->getPosition();
    benchmark::DoNotOptimize(sdl->readFrame().rgba.data());
    for (auto _ : state) {
        touch(camera);
        double slowest = 0;
        for (int i = 0; i < 6; ++i) {
            usleep(16667);
            const auto t0 = std::chrono::steady_clock::now();
            Director::instance().step();
            slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
        }
        state.SetIterationTime(slowest);
        closeThePopup(pony, sdl);
    }
    state.SetLabel("the slowest of the 6 steps after the tap at 60 Hz: the worker's encode and write, the pop-up");
    stop();
}

BENCHMARK(BM_PonyCameraTap)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PonyCameraNextSteps)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_ChatFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // as after the menu: the common art (backdrop, phone, overlay) is decoded and cached, the
        // chat's own pictures are not
        auto* sdl = start(&BabyPhone::createScene, 2);
        if (!sdl) {
            state.SkipWithError("no offscreen renderer");
            return;
        }
        auto& cache = TextureCache::instance();
        for (int n = 1; n <= Message_View::kEmoji; ++n)
            cache.removeTexturesOfFile("Message_Emagi_" + std::to_string(n) + ".png");
        for (const char* f : {"Message_bg.png", "Message_bg1.png", "Message_next.png", "Message_prince.png",
                              "Message_princess.png", "Message_princePopup.png", "Message_princessPupup.png"})
            cache.removeTexturesOfFile(f);
        benchmark::DoNotOptimize(sdl->readFrame().rgba.data());
        state.ResumeTiming();
        // the switch: the chat built, its pictures decoded, its first frame drawn
        Director::instance().replaceScene(Message_View::createScene().get());
        Director::instance().step();
        sdl->beginFrame();
        Director::instance().drawScene(*sdl);
        sdl->endFrame();
        sdl->flush();
    }
    state.SetLabel("the switch to the chat after the menu: built, its own pictures decoded, first frame submitted");
    stop();
}
BENCHMARK(BM_ChatFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void BM_PhoneKeyAfterEight(benchmark::State& state) {
    if (!start(&BabyPhone::createScene)) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    auto* phone = runningScreen<BabyPhone>();
    for (int k = 1; k <= 9; ++k) touch(BabyPhone::keyPosition(k));
    int k = 0;
    for (auto _ : state) {
        // a new digit each time, so every label's text changes
        touch(BabyPhone::keyPosition(k++ % 9 + 1));
        // the eight shifted labels make their text pictures again, as the next frame would
        for (int i = 1; i <= BabyPhone::kDisplayWidth; ++i) benchmark::DoNotOptimize(phone->label(i)->textTexture());
    }
    state.SetLabel("a key once the display shifts: the touch and the 8 labels' text re-made");
    stop();
}
BENCHMARK(BM_PhoneKeyAfterEight)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DressUpChoice(benchmark::State& state) {
    if (!start(&DressUp::createScene)) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        Director::instance().replaceScene(DressUp::createScene().get());
        for (int i = 0; i < 30; ++i) Director::instance().step();
        state.ResumeTiming();
        touch({DressUp::kThumbX[1], DressUp::kThumbY});
    }
    state.SetLabel("a dress chosen on the game thread: sparkle, cheer, the choice stored and handed to the writer (its fsync is on the writer's thread)");
    stop();
}
BENCHMARK(BM_DressUpChoice)->Unit(benchmark::kMicrosecond)->UseRealTime();

// the same choices while another program keeps the disk busy (a file of 8 MB written and synced
// over and over, as a download or a backup does): the figure is the slowest step from the tap
// through the cheer. The choice's save is on the writer's thread, so no step waits for the disk.
void BM_DressUpChoiceUnderDiskLoad(benchmark::State& state) {
    SdlRenderer* sdl = start(&DressUp::createScene);
    if (!sdl) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    std::atomic<bool> stopLoad{false};
    std::thread load([&stopLoad] {
        const std::string path = (fs::temp_directory_path() / ("tiara_disk_load_" + std::to_string(::getpid()))).string();
        const std::vector<char> block(1u << 20, 'x');
        while (!stopLoad) {
            FILE* f = std::fopen(path.c_str(), "wb");
            if (!f) break;
            for (int i = 0; i < 8 && !stopLoad; ++i) std::fwrite(block.data(), 1, block.size(), f);
            std::fflush(f);
            ::fsync(::fileno(f));
            std::fclose(f);
        }
        std::remove(path.c_str());
    });
    int choice = 0;
    for (auto _ : state) {
        Director::instance().replaceScene(DressUp::createScene().get());
        for (int i = 0; i < 30; ++i) {
            Director::instance().step();
            sdl->present();
        }
        // another dress each time, so every choice is written
        auto t0 = std::chrono::steady_clock::now();
        touch({DressUp::kThumbX[choice++ % 3], DressUp::kThumbY});
        double slowest = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        for (int i = 0; i < 10; ++i) {
            t0 = std::chrono::steady_clock::now();
            Director::instance().step();
            slowest = std::max(slowest, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            // each frame presented, as the game's loop does: frames never presented pile up in
            // Mesa's software rasteriser, which then rasterises dozens of them in one step's flush
            // (35 to 50 ms every few choices, whatever the disk does)
            sdl->present();
        }
        state.SetIterationTime(slowest);
    }
    stopLoad = true;
    load.join();
    BackgroundWriter::instance().finish();
    state.SetLabel("budget 8 ms: the slowest step of a dress-up choice (the tap and 10 steps) while the disk is kept busy");
    stop();
}
BENCHMARK(BM_DressUpChoiceUnderDiskLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}  // namespace
