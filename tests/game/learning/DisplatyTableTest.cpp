/*
 * Tests the multiplication table screen, which shows ten lines for one table and steps between
 * tables 1 and 10 with two buttons. Lines are reached by number through the screen itself, or
 * gathered from the board by tag when the test must notice leftovers. A line is folded by its
 * vertical scale alone, so its horizontal scale tells from the start how large it will be when
 * open.
 */
#include "learning/DisplatyTable.h"

#include <set>

#include "BoardTestSupport.h"

using namespace engine;

namespace {

class DisplatyTableTest : public BoardTest {
protected:
    DisplatyTable* open() {
        auto* table = openActivity<DisplatyTable>(22);
        EXPECT_NE(table, nullptr);
        return table;
    }
    /// Taps a button and waits out its squeeze.
    void press(Sprite* button) {
        // Without the wait, the next press could land while the button is still being squeezed.
        tap(worldCentre(button));
        advance(0.45);
    }
    /// The board's table lines, by tag.
    std::vector<Label*> lines(DisplatyTable* table) const {
        std::vector<Label*> out;
        for (const auto& child : table->board()->getChildren()) {
            int tag = child->getTag();
            if (tag > DisplatyTable::kLineTagBase && tag <= DisplatyTable::kLineTagBase + 10)
                out.push_back(dynamic_cast<Label*>(child.get()));
        }
        // A tagged child that is not a label is kept as a null entry, so callers must check each
        // one.
        return out;
    }
};

TEST_F(DisplatyTableTest, OpensOnTableOneWithItsLinesUnrollingFromTheTop) {
    auto* table = open();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->tableNumber(), 1);
    EXPECT_EQ(table->previousButton()->getOpacity(), 100);
    EXPECT_EQ(table->nextButton()->getOpacity(), 255);
    for (int i = 1; i <= 10; ++i) {
        Label* line = table->line(i);
        ASSERT_NE(line, nullptr) << i;
        EXPECT_EQ(line->getString(), "1 x " + std::to_string(i) + " = " + std::to_string(i));
        EXPECT_FLOAT_EQ(line->getPositionX(), 380);
        EXPECT_FLOAT_EQ(line->getScaleX(), table->line(1)->getScaleX());
        // one rhythm from the top down
        if (i > 1) {
            EXPECT_NEAR(table->line(i - 1)->getPositionY() - line->getPositionY(),
                        table->line(1)->getPositionY() - table->line(2)->getPositionY(), 0.01f);
        }
    }
    EXPECT_GT(table->line(1)->getPositionY(), table->line(2)->getPositionY());
    // Read before any time passes: the width is already final, and the height must grow to the
    // same scale.
    const float open = table->line(1)->getScaleX();
    EXPECT_GT(open, 0.6f);
    // 0.35 s in: lines 1 and 2 are open, line 3 is opening, the rest still folded
    advance(0.35);
    EXPECT_FLOAT_EQ(table->line(1)->getScaleY(), open);
    EXPECT_FLOAT_EQ(table->line(2)->getScaleY(), open);
    EXPECT_GT(table->line(3)->getScaleY(), 0.0f);
    EXPECT_FLOAT_EQ(table->line(5)->getScaleY(), 0.0f);
    advance(0.8);
    EXPECT_FLOAT_EQ(table->line(10)->getScaleY(), open);
}

TEST_F(DisplatyTableTest, PreviousIsDimOnTableOneAndNextOnTableTen) {
    auto* table = open();
    audio().clear();
    press(table->previousButton());
    EXPECT_EQ(table->tableNumber(), 1);
    EXPECT_TRUE(audio().calls().empty());
    EXPECT_EQ(table->previousButton()->getNumberOfRunningActions(), 0u);

    // Nine presses lead from table 1 to table 10, and after each the previous button must be lit.
    for (int n = 2; n <= 10; ++n) {
        press(table->nextButton());
        EXPECT_EQ(table->tableNumber(), n);
        EXPECT_EQ(table->previousButton()->getOpacity(), 255);
    }
    EXPECT_EQ(table->nextButton()->getOpacity(), 100);
    EXPECT_EQ(table->line(10)->getString(), "10 x 10 = 100");
    // even the longest line stays on the phone's screen (x 158..607)
    advance(1.0);
    // Equal scales mean that the line has fully unrolled, so its box below is the real size on the
    // screen.
    EXPECT_FLOAT_EQ(table->line(10)->getScaleY(), table->line(10)->getScaleX());
    EXPECT_GE(table->line(10)->getBoundingBox().minX(), 158.0f);
    EXPECT_LE(table->line(10)->getBoundingBox().maxX(), 607.0f);

    audio().clear();
    press(table->nextButton());
    EXPECT_EQ(table->tableNumber(), 10);
    EXPECT_TRUE(audio().calls().empty());

    press(table->previousButton());
    EXPECT_EQ(table->tableNumber(), 9);
    EXPECT_EQ(table->nextButton()->getOpacity(), 255);
    // A call that was not made has index -1, which would pass the comparison below, so its
    // presence is asserted first.
    ASSERT_GE(callIndex("stopAllEffects"), 0);
    EXPECT_LT(callIndex("stopAllEffects"), callIndex("playEffect", "Tap_Sound.mp3"));
}

TEST_F(DisplatyTableTest, SteppingRedrawsAllTenLinesOfTheNewTable) {
    auto* table = open();
    advance(0.25);  // stop while the first table is still unrolling
    press(table->nextButton());
    press(table->nextButton());
    // Two presses lead from table 1 to table 3. Ten labels in all means that both earlier sets are
    // gone.
    auto now = lines(table);
    ASSERT_EQ(now.size(), 10u);
    std::set<int> tags;
    for (Label* l : now) {
        ASSERT_NE(l, nullptr);
        tags.insert(l->getTag());
        // Searching backwards from position 0 can match only at the very start, so this tests the
        // beginning of the string.
        EXPECT_EQ(l->getString().rfind("3 x ", 0), 0u) << l->getString();
    }
    // Ten labels with ten different tags leave one label for each line.
    EXPECT_EQ(tags.size(), 10u);
    // the new lines unroll from the start again
    EXPECT_FLOAT_EQ(table->line(10)->getScaleY(), 0.0f);
}

}  // namespace
