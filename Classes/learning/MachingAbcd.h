#pragma once

#include <array>

#include "common/PairMatchingBoard.h"

/// Menu entry 21, letter matching: five random capitals on the left, the same letters in lower
/// case in another order on the right; the child joins each capital to its small letter.
class MachingAbcd : public PairMatchingBoard {
public:
    /// A new scene with one board and a new random set.
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// The next set, 1 s of tiled fade away.
    void GoNext() override;

    /// Number of letters (and pairs) in a set.
    static constexpr int kLetters = 5;
    /// The shuffled alphabet (1 = A); the first five are this set's letters.
    [[nodiscard]] const std::array<int, 26>& letterOrder() const { return order_; }

protected:
    // a small letter's code is 32 past its capital's
    [[nodiscard]] int partnerOffset() const override { return 32; }

private:
    std::array<int, 26> order_{};
    std::array<float, kLetters> rowHeights_{};
};
