#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <utility>

namespace engine {

/// Source of uniform unsigned 32-bit numbers for single draws ("r mod n").
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual std::uint32_t next() = 0;
};

/// The process-wide random services. By default single draws come from the system's
/// arc4random and orders from a default-seeded std::mt19937; tests replace both.
namespace random {

/// One uniform 32-bit number from the current source.
std::uint32_t next();
/// Replaces the source (nullptr restores the system source).
void setSource(std::unique_ptr<RandomSource> source);
/// A deterministic source seeded with `seed` (for tests and --seed).
std::unique_ptr<RandomSource> makeSeededSource(std::uint32_t seed);

/// The process-wide Mersenne Twister used for every shuffle; default-seeded at start-up.
std::mt19937& shuffleEngine();
/// Reseeds the shuffle engine (tests, --seed); reseedShuffle() restores the default seed.
void reseedShuffle(std::uint32_t seed = std::mt19937::default_seed);

/// A number in [0, count) from the 32-bit engine `g`, unbiased (Lemire's nearly divisionless
/// method): the draw GCC's std::uniform_int_distribution makes from a std::mt19937, spelled
/// out so that every C++ library (the browser build's too) deals the same orders from a seed.
inline std::uint32_t below(std::mt19937& g, std::uint32_t count) {
    std::uint64_t product = std::uint64_t(g()) * count;
    auto low = std::uint32_t(product);
    if (low < count) {
        const std::uint32_t threshold = -count % count;
        while (low < threshold) {
            product = std::uint64_t(g()) * count;
            low = std::uint32_t(product);
        }
    }
    return std::uint32_t(product >> 32);
}

/// Uniform shuffle: for each position i from the first to the second-to-last, swap it with a
/// position chosen uniformly in [i, last] by the shuffle engine.
template <class It>
void shuffle(It first, It last) {
    auto n = last - first;
    if (n < 2) return;
    auto& g = shuffleEngine();
    for (decltype(n) i = 0; i + 1 < n; ++i) {
        auto j = i + decltype(n)(below(g, std::uint32_t(n - i)));
        if (j != i) std::iter_swap(first + i, first + j);
    }
}

}  // namespace random
}  // namespace engine
