/*
 * Plays the pair-matching card game by tapping cards and stepping time, and reads its state from
 * opacities: the backdrop tells whether the board is locked or open, and a card whether it is in
 * play or turned. The first card turned locks the board for 0.4 s, and the second locks it until
 * the two are compared. A wrong pair then turns back, while the last pair of a set brings applause
 * and, some seconds later, a new set. Most waits are chosen to fall just inside or just outside
 * these times, so a change to the game's timing must be carried over here.
 */
#include "common/SoftBounce.h"
#include <map>
#include <set>

#include "PuzzleTestSupport.h"
#include "puzzles/Memory_View.h"

using namespace engine;

namespace {

class MemoryTest : public PuzzleTest {
protected:
    // The wait lets the cards reach their full size before a test measures or taps them. A null
    // view is only recorded here, so callers must ASSERT it.
    Memory_View* open() {
        auto* view = openActivity<Memory_View>(7);
        EXPECT_NE(view, nullptr);
        advance(0.3);  // the cards pop in
        return view;
    }
    void tapCard(const Sprite* card) { tap(worldPos(card)); }

    /// The index of the other card of card k's pair.
    static int partnerOf(const Memory_View* view, int k) {
        // Compares pictures rather than positions, so it does not depend on how the cards are
        // ordered. The result is -1 when no partner exists; solveSet uses it directly as an index
        // and so needs a complete set.
        const auto& cards = view->cards();
        for (int j = 0; j < int(cards.size()); ++j) {
            if (j != k && Memory_View::pictureOf(cards[std::size_t(j)]) == Memory_View::pictureOf(cards[std::size_t(k)])) {
                return j;
            }
        }
        return -1;
    }

    /// Finds every pair of the set, as a child would who knows them.
    void solveSet(Memory_View* view) {
        // Walking the first half is enough because partners lie half a set apart: of six cards, 0,
        // 1 and 2 pair with 3, 4 and 5. The 0.45 s wait outlasts the first card's 0.4 s lock, and
        // the 0.9 s wait outlasts the comparison of the two.
        const int n = view->cardCount();
        for (int k = 0; k < n / 2; ++k) {
            tapCard(view->cards()[std::size_t(k)]);
            advance(0.45);
            tapCard(view->cards()[std::size_t(partnerOf(view, k))]);
            advance(0.9);
        }
    }
};

TEST_F(MemoryTest, PairsShareAPictureWithTagsAHundredApartAndSetsGrowToEight) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    // Card count and scale for each set in turn. The repeated last entry checks that sets stop
    // growing at eight cards.
    const std::vector<std::pair<int, float>> expected{{4, 1.0f}, {6, 1.0f}, {8, 0.8f}, {8, 0.8f}};
    for (const auto& [count, scale] : expected) {
        ASSERT_EQ(view->cardCount(), count);
        ASSERT_EQ(int(view->cards().size()), count);
        std::set<int> pictures;
        std::set<std::pair<float, float>> places;
        const Rect screen(158, 255, 449, 571);
        for (int k = 0; k < count; ++k) {
            const Sprite* card = view->cards()[std::size_t(k)];
            // The modulo lets the second half find its partners too: with six cards, card 4 gives
            // (4 + 3) % 6 = 1.
            const Sprite* partner = view->cards()[std::size_t((k + count / 2) % count)];
            EXPECT_EQ(Memory_View::pictureOf(card), Memory_View::pictureOf(partner));
            EXPECT_EQ(std::abs(card->getTag() - partner->getTag()), 100);
            pictures.insert(Memory_View::pictureOf(card));
            EXPECT_FLOAT_EQ(card->getScaleX(), scale);
            // the face is the card's own picture, hidden until turned
            auto* face = card->getChildByTag<Sprite>(Memory_View::kFaceTag);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->getFileName(), "Memory_princess" + std::to_string(Memory_View::pictureOf(card)) + ".png");
            EXPECT_FALSE(face->isVisible());
            places.insert({card->getPositionX(), card->getPositionY()});
            const Rect box = card->getBoundingBox();
            // Two opposite corners inside an upright rectangle put the whole card inside it.
            EXPECT_TRUE(screen.containsPoint({box.minX(), box.minY()}) && screen.containsPoint({box.maxX(), box.maxY()}))
                << "card " << k << " of " << count << " leaves the screen";
        }
        // Since every card matches its partner, count / 2 different pictures mean that no picture
        // is used by two pairs.
        EXPECT_EQ(int(pictures.size()), count / 2);
        EXPECT_EQ(int(places.size()), count) << "two cards on one place";
        solveSet(view);
        EXPECT_EQ(view->pairsFound(), count / 2);
        advance(0.6);
        EXPECT_TRUE(effectPlayed("effect_clap.mp3"));
        // Gives the next set time to be dealt, as the loop starts by checking its card count.
        advance(3.0);
    }
    EXPECT_TRUE(complaints().empty()) << complaints().front();
}

TEST_F(MemoryTest, LocksHoldWhileCardsTurnAndAWrongPairTurnsBack) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    const auto& cards = view->cards();
    const int partner = partnerOf(view, 0);
    int stranger = -1;
    // Finds the first card that does not match card 0. If the partner is 1, the stranger is 2 and
    // the fourth card is 6 - 2 - 1 = 3.
    for (int k = 1; k < 4; ++k) {
        if (k != partner) {
            stranger = k;
            break;
        }
    }
    ASSERT_GE(stranger, 0);
    int other = 6 - stranger - partner;  // the fourth card (indices 1..3 sum to 6)

    tapCard(cards[0]);
    EXPECT_EQ(cards[0]->getOpacity(), Memory_View::kTurned);
    EXPECT_EQ(view->backdrop()->getOpacity(), Memory_View::kLocked);
    // within the first 0.4 s no other card turns; the first card never answers again
    tapCard(cards[std::size_t(stranger)]);
    EXPECT_EQ(cards[std::size_t(stranger)]->getOpacity(), Memory_View::kInPlay);
    advance(0.45);
    EXPECT_EQ(view->backdrop()->getOpacity(), Memory_View::kOpen);
    tapCard(cards[0]);
    // Still open: tapping the turned card again must not count as choosing a second card, which
    // would lock the board.
    EXPECT_EQ(view->backdrop()->getOpacity(), Memory_View::kOpen);

    // the second card locks until Check
    tapCard(cards[std::size_t(stranger)]);
    EXPECT_EQ(view->backdrop()->getOpacity(), Memory_View::kLocked);
    tapCard(cards[std::size_t(other)]);
    EXPECT_EQ(cards[std::size_t(other)]->getOpacity(), Memory_View::kInPlay);
    EXPECT_TRUE(cards[0]->getChildByTag(Memory_View::kFaceTag)->isVisible());
    advance(0.5);
    EXPECT_TRUE(effectPlayed("wrong_answer.mp3"));
    // the untouched card answers at once; the pair only after turning back
    EXPECT_EQ(cards[0]->getOpacity(), Memory_View::kTurned);
    tapCard(cards[std::size_t(other)]);
    // A new turn may begin while the wrong pair is still showing, so the lock ends before those
    // two cards are back in play.
    EXPECT_EQ(cards[std::size_t(other)]->getOpacity(), Memory_View::kTurned);
    advance(0.5);
    EXPECT_EQ(cards[0]->getOpacity(), Memory_View::kInPlay);
    EXPECT_FALSE(cards[0]->getChildByTag(Memory_View::kFaceTag)->isVisible());
    EXPECT_EQ(view->pairsFound(), 0);
}

TEST_F(MemoryTest, ATouchThatBeganWhileLockedNeverTurnsACard) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    tapCard(view->cards()[0]);
    // The press below proves something only if it really lands during the lock.
    ASSERT_EQ(view->backdrop()->getOpacity(), Memory_View::kLocked);
    // pressed while locked, lifted after the lock opened: the touch was never claimed
    press(worldPos(view->cards()[1]));
    advance(0.45);
    ASSERT_EQ(view->backdrop()->getOpacity(), Memory_View::kOpen);
    release(worldPos(view->cards()[1]));
    // One step gives the game a chance to act on the lift before the card is checked.
    stepFrames(1);
    EXPECT_EQ(view->cards()[1]->getOpacity(), Memory_View::kInPlay);
}

TEST_F(MemoryTest, NextSetToleratesABurstThatAlreadyWentAndLeavesNoCardsBehind) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    solveSet(view);
    advance(0.6);
    ASSERT_NE(view->getChildByTag(1002), nullptr);
    // Takes the node away before the game does so itself; moving on to the next set must cope with
    // its absence.
    view->getChildByTag(1002)->removeFromParent();
    advance(3.0);
    EXPECT_EQ(view->cardCount(), 6);
    for (int tag = 1001; tag <= 1004; ++tag) EXPECT_EQ(view->getChildByTag(tag), nullptr);
    // Counting the card backs on the board itself would reveal old cards that cards() no longer
    // lists: four left behind would make ten.
    int backs = 0;
    for (const auto& child : view->board()->getChildren()) {
        if (auto* s = dynamic_cast<Sprite*>(child.get()); s && s->getFileName() == "Memory_close.png") ++backs;
    }
    EXPECT_EQ(backs, 6);
}

TEST_F(MemoryTest, ACardTouchedDuringTheLockBouncesAndTurnsAtTheNextTapAfterIt) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    const auto& cards = view->cards();
    // Picks a card that does not match card 0: card 1, or card 2 when card 1 is the partner.
    const int other = partnerOf(view, 0) == 1 ? 2 : 1;
    tapCard(cards[0]);
    // judging the two: locked
    tapCard(cards[std::size_t(other)]);
    int third = 0;
    while (third == 0 || third == other) ++third;
    Sprite* card = cards[std::size_t(third)];
    tapCard(card);
    EXPECT_TRUE(SoftBounce::isBouncing(card));
    EXPECT_EQ(card->getOpacity(), Memory_View::kInPlay) << "felt, not turned";
    EXPECT_FALSE(card->getChildByTag(Memory_View::kFaceTag)->isVisible());
    // the lock opens while the card still bounces from a late tap: the next tap turns it at once
    advance(0.46 - 2.0 / 60 * 3 - 0.1);
    tapCard(card);
    ASSERT_TRUE(SoftBounce::isBouncing(card));
    advance(0.1);
    ASSERT_EQ(view->backdrop()->getOpacity(), Memory_View::kOpen);
    tapCard(card);
    EXPECT_EQ(card->getOpacity(), Memory_View::kTurned);
    // Turning must end the bounce, or the two animations would work on the same card at once.
    EXPECT_FALSE(SoftBounce::isBouncing(card));
    advance(0.35);
    EXPECT_FLOAT_EQ(card->getScaleX(), view->cardScale()) << "the flip ends at the card's own scale";
}

TEST_F(MemoryTest, TheFirstCardsLockHoldsItsWholeTime) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    const auto& cards = view->cards();
    // the lock opens 0.4 s (24 steps) after the first card turns; the tap lasts two steps
    tapCard(cards[0]);  // the card turns on the lift, one step follows
    // Leaves just enough of the lock for one whole tap, press and lift, to fall inside it.
    stepFrames(21);
    ASSERT_EQ(view->backdrop()->getOpacity(), Memory_View::kLocked);
    tapCard(cards[1]);  // down on step 22, up on step 23
    EXPECT_EQ(cards[1]->getOpacity(), Memory_View::kInPlay) << "a second card just before the lock ends";
    // One single step must open the board, so a lock that runs too long fails here just as a short
    // one fails above.
    stepFrames(1);
    EXPECT_EQ(view->backdrop()->getOpacity(), Memory_View::kOpen);
    // The refused tap must leave no trace: the same card turns at once when tapped again.
    tapCard(cards[1]);
    EXPECT_EQ(cards[1]->getOpacity(), Memory_View::kTurned) << "and once it has ended";
}

}  // namespace
