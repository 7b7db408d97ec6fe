#include "learning/Abc_View.h"

#include "BoardTestSupport.h"
#include "OffscreenFrame.h"

using namespace engine;

namespace {

class Abc_ViewTest : public BoardTest {
protected:
    Abc_View* open() {
        auto* abc = openActivity<Abc_View>(17);
        EXPECT_NE(abc, nullptr);
        return abc;
    }
    /// Past the intro: the strip has slid back and the lock has let go.
    Abc_View* openAndSettle() {
        auto* abc = open();
        advance(1.7);
        audio().clear();
        return abc;
    }
};

TEST_F(Abc_ViewTest, OpensOnAWithItsNameSpokenAndItsTileGrey) {
    auto* abc = open();
    ASSERT_NE(abc, nullptr);
    EXPECT_EQ(abc->currentLetter(), 1);
    ASSERT_EQ(abc->words().size(), 26u);
    EXPECT_EQ(abc->words()[23], "Xray_fish");
    EXPECT_TRUE(effectPlayed("AlphaVocal1.mp3"));
    EXPECT_EQ(abc->picture()->getFileName(), "Alphabets_Object_1.png");
    EXPECT_EQ(abc->word()->getString(), "Apple");
    EXPECT_EQ(abc->word()->getLetterColor(0), (Color3B{209, 52, 132}));
    EXPECT_EQ(abc->strip()->tileCount(), 26);
    EXPECT_EQ(abc->strip()->caption(26)->getString(), "Z");
    EXPECT_TRUE(isGrey(abc->strip()->tile(1)));
    for (int k = 2; k <= 26; ++k) EXPECT_TRUE(isWhite(abc->strip()->tile(k))) << k;

    // the first picture settles 40 units lower than where later pictures sit
    advance(0.5);
    EXPECT_FLOAT_EQ(abc->picture()->getPositionY(), 570);
    EXPECT_FLOAT_EQ(abc->picture()->getScale(), 1.0f);
    advance(0.5);
    EXPECT_GT(abc->word()->getScale(), 0.85f);  // open: full size, or just small enough to stay on the screen
    EXPECT_LE(abc->word()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(abc->word()->getSkewX(), 0.0f);
}

TEST_F(Abc_ViewTest, EveryWordAndPictureFitsOnThePhoneScreen) {
    auto* abc = open();
    ASSERT_NE(abc, nullptr);
    advance(1.0);
    // the screen spans x 158..607; the word stands above the picture, the picture above the strip
    const float stripTop = LetterStrip::kBoardCorner.y + LetterStrip::kWindowHeight;
    for (int n = 1; n <= 26; ++n) {
        abc->word()->setString(abc->words()[std::size_t(n - 1)]);
        abc->picture()->setTexture("Alphabets_Object_" + std::to_string(n) + ".png");
        abc->picture()->setPosition(Abc_View::kPictureHome);
        Rect word = abc->word()->getBoundingBox();
        Rect picture = abc->picture()->getBoundingBox();
        EXPECT_GE(word.minX(), 158.0f) << abc->words()[std::size_t(n - 1)];
        EXPECT_LE(word.maxX(), 607.0f) << abc->words()[std::size_t(n - 1)];
        EXPECT_GT(picture.size.width, 0.0f) << n;
        EXPECT_LE(picture.maxY(), word.minY() + 1) << n;
        EXPECT_GE(picture.minY() - 40, stripTop) << n;  // also at the first, lower place
    }
}

TEST_F(Abc_ViewTest, IntroShowsTheEndOfTheStripThenSlidesBackToA) {
    auto* abc = open();
    LetterStrip* strip = abc->strip();
    float rightEnd = LetterStrip::kWindowWidth - 2880;
    EXPECT_NEAR(strip->getInnerContainerPosition().x, rightEnd, 1.0f);
    advance(0.85);  // halfway through the 1.5 s slide that starts at 0.1 s
    EXPECT_NEAR(strip->getInnerContainerPosition().x, rightEnd / 2, 30.0f);
    advance(0.8);
    EXPECT_NEAR(strip->getInnerContainerPosition().x, 0, 1.0f);
}

TEST_F(Abc_ViewTest, TilePressShowsTheLetterWithoutCuttingOtherSounds) {
    auto* abc = openAndSettle();
    tapTile(abc->strip(), 3);
    EXPECT_EQ(abc->currentLetter(), 3);
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"AlphaVocal3.mp3"});
    EXPECT_EQ(callIndex("stopAllEffects"), -1);
    EXPECT_EQ(abc->picture()->getFileName(), "Alphabets_Object_3.png");
    EXPECT_EQ(abc->word()->getString(), "Crab");
    EXPECT_TRUE(isGrey(abc->strip()->tile(3)));
    EXPECT_TRUE(isWhite(abc->strip()->tile(1)));
    advance(0.4);
    // from the first press on the picture sits at 610
    EXPECT_FLOAT_EQ(abc->picture()->getPositionY(), 610);
    EXPECT_FLOAT_EQ(abc->picture()->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(abc->strip()->tile(3)->getScale(), 1.0f);
    EXPECT_GT(abc->word()->getScale(), 0.85f);  // open: full size, or just small enough to stay on the screen
    EXPECT_LE(abc->word()->getScale(), 1.0f);
}

TEST_F(Abc_ViewTest, TheCurrentTileDoesNothing) {
    auto* abc = openAndSettle();
    tapTile(abc->strip(), 1);
    EXPECT_TRUE(audio().calls().empty());
    EXPECT_EQ(abc->picture()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(abc->strip()->tile(1)->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(isGrey(abc->strip()->tile(1)));
}

TEST_F(Abc_ViewTest, PressesAreLockedDuringTheIntroAndJustAfterAPress) {
    auto* abc = open();
    // 1.45 s in: the strip is nearly back and tile 4 is in view, but the lock still holds
    advance(1.45);
    tapTile(abc->strip(), 4);
    EXPECT_EQ(abc->currentLetter(), 1);
    advance(0.2);
    tapTile(abc->strip(), 4);
    EXPECT_EQ(abc->currentLetter(), 4);
    // within 0.3 s of an accepted press
    advance(0.15);
    tapTile(abc->strip(), 2);
    EXPECT_EQ(abc->currentLetter(), 4);
    advance(0.2);
    tapTile(abc->strip(), 2);
    EXPECT_EQ(abc->currentLetter(), 2);
    EXPECT_FALSE(effectPlayed("AlphaVocal3.mp3"));
}

TEST_F(Abc_ViewTest, TheStripCanBeDraggedOnlyFromAbout2Point1Seconds) {
    auto* abc = open();
    LetterStrip* strip = abc->strip();
    advance(1.8);
    EXPECT_FALSE(strip->isTouchEnabled());
    drag({560, 270}, {260, 270}, 0.2);
    EXPECT_NEAR(strip->getInnerContainerPosition().x, 0, 1.0f);
    EXPECT_EQ(abc->currentLetter(), 1);

    advance(0.3);
    EXPECT_TRUE(strip->isTouchEnabled());
    drag({560, 270}, {260, 270}, 0.2);
    advance(0.5);
    EXPECT_LT(strip->getInnerContainerPosition().x, -100.0f);
    // a drag that starts on a tile is a scroll, not a press
    EXPECT_EQ(abc->currentLetter(), 1);
}

TEST_F(Abc_ViewTest, WordAndPictureTapsCutOffSoundsAndSpeakTheWord) {
    auto* abc = openAndSettle();
    tapTile(abc->strip(), 4);
    advance(0.5);
    audio().clear();

    tap(worldCentre(abc->word()));
    ASSERT_GE(callIndex("stopAllEffects"), 0);
    EXPECT_LT(callIndex("stopAllEffects"), callIndex("playEffect", "Sound4.mp3"));
    EXPECT_EQ(abc->word()->getNumberOfRunningActions(), 1u);
    advance(0.95);
    EXPECT_FLOAT_EQ(abc->word()->getSkewX(), 0.0f);
    EXPECT_FLOAT_EQ(abc->word()->getSkewY(), 0.0f);

    audio().clear();
    Vec2 pictureAt = worldCentre(abc->picture());
    tap(pictureAt);
    ASSERT_GE(callIndex("stopAllEffects"), 0);
    EXPECT_LT(callIndex("stopAllEffects"), callIndex("playEffect", "Sound4.mp3"));
    advance(1.3);
    // wobble and hop end where they began
    EXPECT_FLOAT_EQ(abc->picture()->getSkewX(), 0.0f);
    EXPECT_FLOAT_EQ(abc->picture()->getSkewY(), 0.0f);
    EXPECT_FLOAT_EQ(abc->picture()->getPositionY(), 610);
}

TEST_F(Abc_ViewTest, TapsDuringAWobbleAreNotTaps) {
    auto* abc = openAndSettle();
    tap(worldCentre(abc->word()));
    advance(0.1);
    audio().clear();
    // the word is still wobbling: the tap falls through to the picture test and misses it
    tap(worldCentre(abc->word()));
    EXPECT_TRUE(audio().calls().empty());

    tap(worldCentre(abc->picture()));
    EXPECT_TRUE(effectPlayed("Sound1.mp3"));
    advance(0.1);
    audio().clear();
    tap(worldCentre(abc->picture()));
    EXPECT_TRUE(audio().calls().empty());
}

}  // namespace

// The current tile's grey, drawn for real through the offscreen renderer.
namespace {

class Abc_ViewPixelTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        renderer_ = installOffscreenRenderer();
        if (!renderer_) GTEST_SKIP() << "no offscreen renderer here";
    }
    Image frame() { return drawScreenFrame(*renderer_); }
    /// Brightness of the tile's face beside its letter, in the frame.
    static int faceBrightness(const Image& img, Vec2 tileCentre) {
        Color4B c = img.pixel(int(tileCentre.x - 36), img.height - 1 - int(tileCentre.y));
        return c.r + c.g + c.b;
    }
    SdlRenderer* renderer_ = nullptr;
};

TEST_F(Abc_ViewPixelTest, TheCurrentTileShowsGreyAndTheOthersKeepTheirColour) {
    auto* abc = openActivity<Abc_View>(17);
    ASSERT_NE(abc, nullptr);
    advance(1.7);
    Image before = frame();
    ASSERT_FALSE(before.empty());
    Vec2 a = worldCentre(abc->strip()->tile(1));
    Vec2 b = worldCentre(abc->strip()->tile(2));
    int grey = faceBrightness(before, a);
    int white = faceBrightness(before, b);
    ASSERT_GT(white, 0);
    // the face is multiplied by 166/255 once (not twice, not at all)
    EXPECT_NEAR(double(grey) / white, 166.0 / 255.0, 0.06);

    tapTile(abc->strip(), 2);
    advance(0.4);
    Image after = frame();
    EXPECT_NEAR(double(faceBrightness(after, b)) / faceBrightness(after, a), 166.0 / 255.0, 0.06);
}

}  // namespace
