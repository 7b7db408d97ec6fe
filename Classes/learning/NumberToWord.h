#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/PairMatchingBoard.h"

/// Menu entry 27, number to word: four numbers (1 to 10) on the left, the same numbers written
/// as words in another order on the right; the child joins each number to its word with a line
/// and hears the number spoken.
class NumberToWord : public PairMatchingBoard {
public:
    /// A new scene holding a new board from create(), with a new random set.
    static engine::RefPtr<engine::Scene> createScene();
    /// A new, initialised board (nullptr when it cannot be built).
    static engine::RefPtr<NumberToWord> create();
    bool init() override;

    /// The next set, 1 s of tiled fade away.
    void GoNext() override;

    /// Number of pairs in a set.
    static constexpr int kPairs = 4;
    static constexpr int kPoolSize = 10;
    /// The shuffled numbers; the first four are this set's.
    [[nodiscard]] const std::array<int, kPoolSize>& numberPool() const { return pool_; }
    /// The words of 1..10 in order (the word of n is element n - 1).
    [[nodiscard]] const std::vector<std::string>& words() const { return words_; }

protected:
    [[nodiscard]] int partnerOffset() const override { return 100; }
    [[nodiscard]] bool piecesBounce() const override { return true; }
    [[nodiscard]] std::string pairVoice(const Piece& left, const Piece& right) const override;
    [[nodiscard]] std::string selectedTexture() const override { return "Maching_Panel_selected.png"; }

private:
    std::vector<std::string> words_;
    std::array<int, kPoolSize> pool_{};
    std::array<float, kPairs> rowHeights_{};
};
