#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "engine/Math.h"

namespace host {

/// The riddle behind "Leave the game?": a keypad of the numbers 1 to 9 and a line naming four
/// of them in words, in the order a grown-up taps them ("seven, two, five, nine"). Every tap of
/// the right number moves on; any other number fails the gate at once, so a child tapping at
/// random gets through about once in 6561 tries, while a reader needs four taps. Each deal names
/// four different numbers afresh.
class ParentGate {
public:
    /// How many numbers the line names, and the keypad's numbers (1 to kKeys).
    static constexpr int kLength = 4;
    static constexpr int kKeys = 9;

    /// Unseeded, every run deals differently.
    ParentGate();
    /// Fixes the deals from here on (replays, tests).
    void seed(std::uint32_t seed);
    /// Names four new numbers; nothing tapped yet.
    void deal();

    enum class Press {
        Next,    ///< the number due: one more of the four done
        Passed,  ///< the last of the four: the grown-up may leave
        Wrong,   ///< any other number: the gate stays shut
    };
    /// A tap on the keypad's `number` (1 to kKeys).
    Press press(int number);

    /// The numbers to tap, in order.
    [[nodiscard]] const std::array<int, kLength>& sequence() const { return sequence_; }
    /// How many of them have been tapped so far.
    [[nodiscard]] int progress() const { return progress_; }
    /// The sequence in words, "seven, two, five, nine".
    [[nodiscard]] std::string inWords() const;

    /// Where a number's key sits from the dialog's centre (a phone's keypad: 1 2 3 on top).
    [[nodiscard]] static engine::Vec2 keyOffset(int number);
    /// The keypad number under a point given from the dialog's centre, or 0.
    [[nodiscard]] static int keyAt(engine::Vec2 fromCentre);
    static constexpr float kKeyRadius = 46.0f;
    static constexpr float kKeySpacing = 112.0f;

private:
    std::mt19937 random_;
    std::array<int, kLength> sequence_{};
    int progress_ = 0;
};

}  // namespace host
