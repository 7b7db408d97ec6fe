/*
 * Supplies random numbers from a replaceable source, with the system's generator as the default
 * and a seeded one for repeatable runs. next() goes through the current source, while
 * shuffleEngine() has its own state that setSource() does not touch.
 */
#include "engine/Random.h"

#include <stdlib.h>
#if defined(__EMSCRIPTEN__)
#include <unistd.h>
#endif

namespace engine {

namespace {

class SystemSource final : public RandomSource {
public:
#if defined(__EMSCRIPTEN__)
    // the browser's C library has no arc4random; getentropy asks the page's crypto
    std::uint32_t next() override {
        std::uint32_t v = 0;
        getentropy(&v, sizeof v);
        return v;
    }
#else
    std::uint32_t next() override { return arc4random(); }
#endif
};

// PCG32 (O'Neill): small, fast and fully determined by its seed.
class SeededSource final : public RandomSource {
public:
    explicit SeededSource(std::uint32_t seed) {
        state_ = 0;
        // The step before and after adding the seed mixes it through the state, so the first
        // output already depends on it.
        step();
        state_ += 0x853c49e6748fea9bULL ^ seed;
        step();
    }
    std::uint32_t next() override {
        std::uint64_t old = state_;
        step();
        auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
        auto rot = static_cast<std::uint32_t>(old >> 59u);
        // With rot 0 a plain 32 - rot would shift by 32, which is undefined; the mask makes it 0.
        return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
    }

private:
    void step() { state_ = state_ * 6364136223846793005ULL + kInc; }
    // Must stay odd, or the generator loses its full period.
    static constexpr std::uint64_t kInc = 0xda3e39cb94b95bdbULL;
    std::uint64_t state_ = 0;
};

std::unique_ptr<RandomSource>& currentSource() {
    static std::unique_ptr<RandomSource> s = std::make_unique<SystemSource>();
    return s;
}

}  // namespace

namespace random {

std::uint32_t next() { return currentSource()->next(); }

void setSource(std::unique_ptr<RandomSource> source) {
    // Null brings back the system source, so next() always has one to call.
    currentSource() = source ? std::move(source) : std::make_unique<SystemSource>();
}

std::unique_ptr<RandomSource> makeSeededSource(std::uint32_t seed) { return std::make_unique<SeededSource>(seed); }

std::mt19937& shuffleEngine() {
    static std::mt19937 engine;  // default seed, like every launch of the game
    return engine;
}

void reseedShuffle(std::uint32_t seed) { shuffleEngine().seed(seed); }

}  // namespace random
}  // namespace engine
