#include "ParentGate.h"

#include <algorithm>
#include <numeric>

namespace host {
namespace {

// the keypad's numbers are named in words, which a small child who knows her digits does not
// read yet
constexpr const char* kWords[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

// the keypad's top row sits this far above the dialog's centre
constexpr float kTopRow = 80.0f;

}  // namespace

ParentGate::ParentGate() : random_(std::random_device{}()) { deal(); }

void ParentGate::seed(std::uint32_t seed) { random_.seed(seed); }

void ParentGate::deal() {
    std::array<int, kKeys> numbers{};
    std::iota(numbers.begin(), numbers.end(), 1);
    std::shuffle(numbers.begin(), numbers.end(), random_);
    std::copy_n(numbers.begin(), kLength, sequence_.begin());
    progress_ = 0;
}

ParentGate::Press ParentGate::press(int number) {
    if (progress_ >= kLength || number != sequence_[std::size_t(progress_)]) return Press::Wrong;
    return ++progress_ == kLength ? Press::Passed : Press::Next;
}

std::string ParentGate::inWords() const {
    std::string out;
    for (int n : sequence_) out += (out.empty() ? "" : ", ") + std::string(kWords[n]);
    return out;
}

engine::Vec2 ParentGate::keyOffset(int number) {
    const int i = number - 1;
    return {float(i % 3 - 1) * kKeySpacing, kTopRow - float(i / 3) * kKeySpacing};
}

int ParentGate::keyAt(engine::Vec2 fromCentre) {
    for (int n = 1; n <= kKeys; ++n) {
        if (fromCentre.distance(keyOffset(n)) <= kKeyRadius) return n;
    }
    return 0;
}

}  // namespace host
