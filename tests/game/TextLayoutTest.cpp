// Every label of every built screen stays inside the screen or panel it stands on: never over the
// toy phone's bezel, never off the edge of a button, never outside the design area.

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "common/BoardWord.h"
#include "learning/Abc_View.h"
#include "learning/DisplatyTable.h"
#include "learning/NumberToWord.h"
#include "learning/Number_View.h"

using namespace engine;

namespace {

constexpr Rect kDesignArea{0, 0, 768, 1024};
// a box may touch its container's edge within rounding
constexpr float kTolerance = 1.0f;

Rect worldBox(const Node* node, Rect local) {
    const AffineTransform t = node->nodeToWorldTransform();
    const Vec2 corners[4] = {t.apply({local.minX(), local.minY()}), t.apply({local.maxX(), local.minY()}),
                             t.apply({local.minX(), local.maxY()}), t.apply({local.maxX(), local.maxY()})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x), maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y), maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect worldBox(const Node* node) { return worldBox(node, Rect({0, 0}, node->getContentSize())); }

// a scroll view that clips shows its children only inside its own window
bool insideClippingView(const Node* node) {
    for (const Node* n = node->getParent(); n; n = n->getParent()) {
        if (auto* view = dynamic_cast<const ScrollView*>(n); view && view->isClippingEnabled()) return true;
    }
    return false;
}

bool inside(const Rect& inner, const Rect& outer) {
    return inner.minX() >= outer.minX() - kTolerance && inner.maxX() <= outer.maxX() + kTolerance &&
           inner.minY() >= outer.minY() - kTolerance && inner.maxY() <= outer.maxY() + kTolerance;
}

bool shown(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible() || n->getOpacity() == 0 || n->getScaleX() == 0 || n->getScaleY() == 0) return false;
    }
    return true;
}

std::string describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.minX() << ", " << r.minY() << " .. " << r.maxX() << ", " << r.maxY() << "]";
    return s.str();
}

class TextLayoutTest : public GameFixture {
protected:
    /// Every shown label of the running scene (outside clipping windows), checked against the sprites under it: a label must
    /// lie wholly inside a picture that holds its centre (the phone's screen, a button, a panel);
    /// the phone's frame and full-screen backgrounds do not count as a place for text.
    void expectEveryLabelInItsPlace(const std::string& where) {
        std::vector<const Sprite*> places;
        const Sprite* phone = nullptr;
        std::vector<const Label*> labels;
        forEachNode(runningScene(), [&](Node* n) {
            if (!shown(n)) return;
            if (auto* label = dynamic_cast<Label*>(n)) {
                if (!label->getString().empty() && !insideClippingView(label)) labels.push_back(label);
            } else if (auto* sprite = dynamic_cast<Sprite*>(n)) {
                const Rect box = worldBox(sprite);
                if (sprite->getFileName() == "phone.png") phone = sprite;
                else if (box.size.width * box.size.height < 0.8f * 768 * 1024) places.push_back(sprite);
            }
        });
        for (const Label* label : labels) {
            // the letters themselves: the label's box also holds the font's line spacing
            const Rect box = worldBox(label, label->getInkRect());
            const Vec2 centre{box.midX(), box.midY()};
            SCOPED_TRACE(where + ": \"" + label->getString() + "\" at " + describe(box));
            EXPECT_TRUE(inside(box, kDesignArea)) << "leaves the design area";
            bool placed = false, held = false;
            for (const Sprite* place : places) {
                const Rect p = worldBox(place);
                if (!p.containsPoint(centre)) continue;
                held = true;
                placed = placed || inside(box, p);
            }
            if (held) {
                EXPECT_TRUE(placed) << "runs past the edge of the picture it stands on";
            } else {
                EXPECT_FALSE(phone && worldBox(phone).containsPoint(centre)) << "stands on the phone's bezel";
            }
        }
    }

    void settle() { advance(3.0); }

    // the boards show one word at a time: every word in its place
    template <class Board>
    void expectEveryWord(Board* board, const std::string& name) {
        ASSERT_NE(board, nullptr);
        for (const std::string& word : board->words()) {
            board::popWord(board->word(), word);  // what a tile press does to the word
            advance(0.5);
            expectEveryLabelInItsPlace(name + " word " + word);
        }
    }
};

TEST_F(TextLayoutTest, FrameScreens) {
    runScene(Mainscreen::createScene().get());
    settle();
    expectEveryLabelInItsPlace("main screen");
    isRunAction = true;
    runScene(Levelscreen::createScene().get());
    settle();
    expectEveryLabelInItsPlace("menu");
}

TEST_F(TextLayoutTest, EveryBuiltActivityAsItOpens) {
    for (int entry = 1; entry <= 28; ++entry) {
        if (!openActivity(entry)) continue;
        settle();
        expectEveryLabelInItsPlace("entry " + std::to_string(entry));
    }
}

TEST_F(TextLayoutTest, TheQuizAtManyQuestionsOfEachOperation) {
    for (int entry = 23; entry <= 26; ++entry) {
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            random::setSource(random::makeSeededSource(seed));
            ASSERT_NE(openActivity(entry), nullptr);
            settle();
            expectEveryLabelInItsPlace("entry " + std::to_string(entry) + " seed " + std::to_string(seed));
        }
    }
}

TEST_F(TextLayoutTest, EveryTimesTable) {
    auto* table = openActivity<DisplatyTable>(22);
    ASSERT_NE(table, nullptr);
    for (int n = 1; n <= 10; ++n) {
        settle();
        expectEveryLabelInItsPlace("table " + std::to_string(n));
        ASSERT_EQ(table->tableNumber(), n);
        tap(table->nextButton()->convertToWorldSpace(
            {table->nextButton()->getContentSize().width / 2, table->nextButton()->getContentSize().height / 2}));
    }
}

TEST_F(TextLayoutTest, EveryWordOfTheBoards) {
    auto* abc = openActivity<Abc_View>(17);
    settle();
    expectEveryWord(abc, "alphabet board");
    auto* numbers = openActivity<Number_View>(18);
    settle();
    expectEveryWord(numbers, "number board");
}

}  // namespace
