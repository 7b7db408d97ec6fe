/*
 * Exercises the number screen, where a strip of ten tiles selects the number whose digits, word
 * and spoken name are shown. One sprite serves 1 to 9, and a second joins it for 10. Input is
 * locked during the intro and briefly after each choice, so the tests advance time between
 * presses. Sound checks rely on the recorded audio calls and their order, and therefore clear the
 * record before the action under test.
 */
#include "learning/Number_View.h"

#include "BoardTestSupport.h"

using namespace engine;

namespace {

class Number_ViewTest : public BoardTest {
protected:
    Number_View* open() {
        auto* view = openActivity<Number_View>(18);
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Waits 1.2 seconds because the intro lock lasts until about 1.1; a tile pressed sooner would
    // be ignored.
    Number_View* openAndSettle() {
        auto* view = open();
        advance(1.2);
        audio().clear();
        return view;
    }
    /// Brings tile k into view and presses it, then lets the press animations finish.
    void choose(Number_View* view, int k) {
        bringIntoView(view->strip(), k);
        tapTile(view->strip(), k);
        // Also outlasts the lock that follows a choice, so choose() can be called again straight
        // away.
        advance(0.4);
    }
};

TEST_F(Number_ViewTest, OpensOnOneWithItsNameSpoken) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->currentNumber(), 1);
    EXPECT_TRUE(effectPlayed("Number_1.mp3"));
    EXPECT_EQ(view->word()->getString(), "One");
    EXPECT_EQ(view->digitA()->getFileName(), "Number_View_1.png");
    EXPECT_FALSE(view->digitB()->isVisible());
    EXPECT_EQ(view->strip()->tileCount(), 10);
    EXPECT_EQ(view->strip()->caption(10)->getString(), "10");
    // Grey marks the tile of the current number; the others are white.
    EXPECT_TRUE(isGrey(view->strip()->tile(1)));
    advance(0.5);
    EXPECT_FLOAT_EQ(view->digitA()->getScale(), 0.9f);
    EXPECT_EQ(view->digitA()->getPosition(), Number_View::kSingleDigitAt);
    // the digit stands between the strip and the word
    Rect digit = view->digitA()->getBoundingBox();
    // The strip's top edge is its corner plus the window height. The digit's bottom may not fall
    // below that, nor its top rise above the word's lower edge.
    EXPECT_GE(digit.minY(), LetterStrip::kBoardCorner.y + LetterStrip::kWindowHeight);
    EXPECT_LE(digit.maxY(), view->word()->getBoundingBox().minY());
}

TEST_F(Number_ViewTest, TenShowsTwoDigitsAndLeavingTenHidesTheZero) {
    auto* view = openAndSettle();
    choose(view, 10);
    EXPECT_EQ(view->currentNumber(), 10);
    // callIndex gives -1 for a call that was not made, and -1 would pass the "less than" check
    // below, so the stop has to be proved present first.
    ASSERT_GE(callIndex("stopAllEffects"), 0);
    EXPECT_LT(callIndex("stopAllEffects"), callIndex("playEffect", "Number_10.mp3"));
    EXPECT_EQ(view->word()->getString(), "Ten");
    // Ten is put together from the images for 1 and 0, with digitA as the tens. Both shrink from
    // 0.9 to 0.8.
    EXPECT_EQ(view->digitA()->getFileName(), "Number_View_1.png");
    EXPECT_EQ(view->digitB()->getFileName(), "Number_View_0.png");
    EXPECT_TRUE(view->digitB()->isVisible());
    EXPECT_EQ(view->digitA()->getPosition(), Number_View::kTensDigitAt);
    EXPECT_EQ(view->digitB()->getPosition(), Number_View::kUnitsDigitAt);
    EXPECT_FLOAT_EQ(view->digitA()->getScale(), 0.8f);
    EXPECT_FLOAT_EQ(view->digitB()->getScale(), 0.8f);
    // the two digits stand side by side on the screen (x 158..607) without overlapping
    EXPECT_FALSE(view->digitA()->getBoundingBox().intersectsRect(view->digitB()->getBoundingBox()));
    EXPECT_GE(view->digitA()->getBoundingBox().minX(), 158.0f);
    EXPECT_LE(view->digitB()->getBoundingBox().maxX(), 607.0f);
    EXPECT_TRUE(isGrey(view->strip()->tile(10)));
    EXPECT_TRUE(isWhite(view->strip()->tile(1)));

    // Going back to one digit must undo everything ten changed: the second sprite, the position,
    // the scale and the grey tile.
    choose(view, 7);
    EXPECT_FALSE(view->digitB()->isVisible());
    EXPECT_EQ(view->digitA()->getFileName(), "Number_View_7.png");
    EXPECT_EQ(view->digitA()->getPosition(), Number_View::kSingleDigitAt);
    EXPECT_FLOAT_EQ(view->digitA()->getScale(), 0.9f);
    EXPECT_TRUE(isWhite(view->strip()->tile(10)));
}

TEST_F(Number_ViewTest, TheCurrentTileAndLockedPressesDoNothing) {
    auto* view = open();
    advance(0.9);  // the intro lock holds until about 1.1 s
    tapTile(view->strip(), 3);
    EXPECT_EQ(view->currentNumber(), 1);
    // Brings the total to 1.2 seconds, past the intro lock, so the silence of the next tap is due
    // to tile 1 being current and not to the lock.
    advance(0.3);
    audio().clear();
    tapTile(view->strip(), 1);
    EXPECT_TRUE(audio().calls().empty());

    tapTile(view->strip(), 3);
    EXPECT_EQ(view->currentNumber(), 3);
    // At 0.15 seconds after the choice the tap on tile 2 is still refused; the further 0.2 makes
    // about 0.35, and the same tap is accepted.
    advance(0.15);
    tapTile(view->strip(), 2);
    EXPECT_EQ(view->currentNumber(), 3);
    advance(0.2);
    tapTile(view->strip(), 2);
    EXPECT_EQ(view->currentNumber(), 2);
}

TEST_F(Number_ViewTest, TheStripBecomesDraggableAfterItsSlide) {
    auto* view = open();
    advance(1.0);
    EXPECT_FALSE(view->strip()->isTouchEnabled());
    advance(0.2);
    EXPECT_TRUE(view->strip()->isTouchEnabled());
    drag({560, 270}, {260, 270}, 0.2);
    advance(0.5);
    // The finger moves 300 to the left, which drives the container's x negative. Asking only for
    // more than 100 avoids pinning the exact scroll distance.
    EXPECT_LT(view->strip()->getInnerContainerPosition().x, -100.0f);
}

TEST_F(Number_ViewTest, WordTapCutsSoundsButDigitTapsDoNot) {
    auto* view = openAndSettle();
    tap(worldCentre(view->word()));
    ASSERT_GE(callIndex("stopAllEffects"), 0);
    EXPECT_LT(callIndex("stopAllEffects"), callIndex("playEffect", "Number_1.mp3"));
    advance(1.0);

    // The word tap above recorded a stopAllEffects; without clearing it, the -1 check for the
    // digit tap would fail.
    audio().clear();
    tap(worldCentre(view->digitA()));
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"Tap_Sound.mp3"});
    EXPECT_EQ(callIndex("stopAllEffects"), -1);
    advance(0.45);
    EXPECT_LT(view->digitA()->getRotationSkewX(), -5.0f);
    // a second tap while it wobbles is ignored
    audio().clear();
    tap(worldCentre(view->digitA()));
    EXPECT_TRUE(audio().calls().empty());
    // Reaches about 1.25 seconds after the first digit tap, when the wobble is over.
    advance(0.8);
    // the wobble turns only the horizontal axis and ends level
    EXPECT_NEAR(view->digitA()->getRotationSkewX(), 0.0f, 1e-3f);
    EXPECT_FLOAT_EQ(view->digitA()->getRotationSkewY(), 0.0f);
}

TEST_F(Number_ViewTest, TappingEitherDigitOfTenRocksBoth) {
    auto* view = openAndSettle();
    choose(view, 10);
    audio().clear();
    tap(worldCentre(view->digitB()));
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"Tap_Sound.mp3"});
    EXPECT_EQ(callIndex("stopAllEffects"), -1);
    // Read right after the tap, the signs show the two digits turning in opposite directions.
    EXPECT_GT(view->digitA()->getRotation(), 0.0f);
    EXPECT_LT(view->digitB()->getRotation(), 0.0f);
    // This rocking is finished after 0.45 seconds, a point at which the single digit's wobble is
    // still under way.
    advance(0.45);
    for (Sprite* d : {view->digitA(), view->digitB()}) {
        EXPECT_FLOAT_EQ(d->getRotation(), 0.0f);
        EXPECT_FLOAT_EQ(d->getScale(), 0.8f);
    }
}

}  // namespace
