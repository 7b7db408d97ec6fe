#pragma once

#include <array>
#include <string>

#include "common/PairMatchingBoard.h"

/// Menu entry 28, the missing letter: four runs of three letters with the middle one missing on
/// the left, the missing capitals in another order on the right; the child joins each run to its
/// letter with a line and hears the letter's name.
class ABCDSequence : public PairMatchingBoard {
public:
    /// A new scene holding a new board from create(), with a new random set.
    static engine::RefPtr<engine::Scene> createScene();
    /// A new, initialised board (nullptr when it cannot be built).
    static engine::RefPtr<ABCDSequence> create();
    bool init() override;

    /// The next set, 1 s of tiled fade away.
    void GoNext() override;

    /// Number of runs (and pairs) in a set.
    static constexpr int kRuns = 4;
    /// Pool numbers v = 1..23; run v shows the letters 'A' + v - 1, a gap, 'A' + v + 1.
    static constexpr int kPoolSize = 23;
    /// The shuffled pool; entries 1, 4, 7 and 10 (counted from 1) are this set's runs.
    [[nodiscard]] const std::array<int, kPoolSize>& letterPool() const { return pool_; }

protected:
    [[nodiscard]] int partnerOffset() const override { return 100; }
    [[nodiscard]] bool piecesBounce() const override { return true; }
    [[nodiscard]] std::string pairVoice(const Piece& left, const Piece& right) const override;
    [[nodiscard]] std::string selectedTexture() const override { return "Maching_Panel_selected.png"; }

private:
    std::array<int, kPoolSize> pool_{};
    std::array<float, kRuns> rowHeights_{};
};
