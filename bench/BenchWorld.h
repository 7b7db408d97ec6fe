#pragma once

#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/SdlRenderer.h"

namespace tiara {

/// A private writable folder, a fresh settings store, quiet logging and fixed random draws for
/// every figure; the packaged assets are found as in the build tree.
struct BenchWorld {
    std::filesystem::path dir;
    BenchWorld() {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir = std::filesystem::temp_directory_path() / ("tiara_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        engine::FileUtils::instance().setWritablePath(dir.string());
        engine::KeyValueStore::resetInstance((dir / "settings.json").string());
        engine::log::setEchoToStderr(false);
        engine::random::setSource(engine::random::makeSeededSource(1));
    }
    ~BenchWorld() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

/// The one world of the benchmark process.
inline BenchWorld& world() {
    static BenchWorld w;
    return w;
}

/// A headless renderer with a frame of the design size; null, and the figure skipped saying why,
/// where no offscreen OpenGL context can be made.
inline std::unique_ptr<engine::SdlRenderer> offscreenRenderer(benchmark::State& state) {
    auto renderer = engine::SdlRenderer::createOffscreen(768, 1024);
    if (!renderer) state.SkipWithError("no offscreen renderer");
    return renderer;
}

}  // namespace tiara
