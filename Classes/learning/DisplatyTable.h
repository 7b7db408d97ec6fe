#pragma once

#include "frame/ActivityLayer.h"
#include "common/PagerButtons.h"
#include "engine/Engine.h"

/// The times tables (menu entry 22): the phone's screen lists the table of n, 1 to 10, in ten
/// lines that unroll from the top; "next" and "previous" step through the tables and go dim at
/// the ends.
class DisplatyTable : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// (Re)builds the ten lines of the current table; each unrolls 0.1 s after the one above.
    void SetDisplay();

    static constexpr int kFirstTable = 1;
    static constexpr int kLastTable = 10;
    /// Line i (1 to 10) has tag kLineTagBase + i and sits at (380, 895 - 65 i) on the board.
    static constexpr int kLineTagBase = 200;
    static constexpr std::uint8_t kDimOpacity = 100;

    [[nodiscard]] int tableNumber() const { return table_; }
    [[nodiscard]] engine::Layer* board() const { return board_; }
    [[nodiscard]] engine::Sprite* nextButton() const { return buttons_.next(); }
    [[nodiscard]] engine::Sprite* previousButton() const { return buttons_.previous(); }
    /// Line i of the board, or nullptr.
    [[nodiscard]] engine::Label* line(int i) const;

protected:
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    int table_ = kFirstTable;
    engine::Layer* board_ = nullptr;
    PagerButtons buttons_;
};
