#include "pretend/DressUp.h"

#include "BoardTestSupport.h"
#include "common/DressUpChoices.h"
#include "common/SoftBounce.h"

using namespace engine;

namespace {

class DressUpTest : public BoardTest {
protected:
    DressUp* open() {
        dress_ = openActivity<DressUp>(2);
        EXPECT_NE(dress_, nullptr);
        advance(0.45);  // the dresses have popped in
        return dress_;
    }
    /// The three rows share their places; `kind` only says which row the test means.
    void tapThumb(DressUp::Kind kind, int n) {
        const Vec2 at{DressUp::kThumbX[n - 1], DressUp::kThumbY};
        (void)kind;
        tap(dress_->container()->convertToWorldSpace(at));
    }
    /// The three choices as they are in the settings file now (a fresh read of it).
    [[nodiscard]] std::array<int, 3> storedOnDisk() const {
        KeyValueStore file(KeyValueStore::instance().path());
        return {file.getInteger(kKeyDressNo, -9), file.getInteger(kKeyStickNo, -9), file.getInteger(kKeyCrowNo, -9)};
    }

    DressUp* dress_ = nullptr;
};

TEST_F(DressUpTest, EachChoiceCheersByStepIsStoredAtOnceAndLocksTheScreenForASecond) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(dress_->dress()->getFileName(), "dress0.png");
    EXPECT_FLOAT_EQ(dress_->thumbnail(DressUp::Wand, 1)->getScale(), 0.0f);

    audio().clear();
    tapThumb(DressUp::Dress, 2);
    EXPECT_EQ(dress_->step(), 1);
    EXPECT_EQ(dress_->dress()->getFileName(), "dress2.png");
    // the tap and the sparkle cut each other off; the cheer plays over the sparkle
    EXPECT_EQ(effectsNow(), (std::vector<std::string>{"Tap_Sound.mp3", "object_tap_sparkle.mp3", "Happy1.mp3"}));
    EXPECT_LT(callIndex("stopAllEffects", "", std::size_t(callIndex("playEffect", "Tap_Sound.mp3"))),
              callIndex("playEffect", "object_tap_sparkle.mp3"));
    EXPECT_EQ(storedOnDisk()[0], 2) << "written and flushed with the choice";
    EXPECT_FALSE(dress_->isListening());
    EXPECT_TRUE(dress_->isBusy());

    // deaf until 0.7 s, then the listener is back but thumbnails wait for the full second
    advance(0.6);
    EXPECT_FALSE(dress_->isListening());
    advance(0.15);
    EXPECT_TRUE(dress_->isListening());
    EXPECT_GT(dress_->thumbnail(DressUp::Wand, 1)->getScale(), 0.9f);
    tapThumb(DressUp::Wand, 1);
    EXPECT_EQ(dress_->step(), 1) << "refused while the background is busy";
    advance(0.3);
    EXPECT_FALSE(dress_->isBusy());
    EXPECT_FLOAT_EQ(dress_->thumbnail(DressUp::Dress, 2)->getScale(), 0.0f);

    audio().clear();
    tapThumb(DressUp::Wand, 3);
    EXPECT_EQ(dress_->step(), 2);
    EXPECT_EQ(dress_->wand()->getFileName(), "stick3.png");
    EXPECT_EQ(dress_->wand()->getTag(), DressUp::kWigglingTag);
    EXPECT_EQ(effectsNow().back(), "Happy2.mp3");
    EXPECT_EQ(storedOnDisk()[1], 3);
    advance(1.1);

    audio().clear();
    tapThumb(DressUp::Crown, 1);
    EXPECT_EQ(dress_->step(), 3);
    EXPECT_TRUE(dress_->crown()->isVisible());
    EXPECT_EQ(effectsNow().back(), "Happy3.mp3");
    EXPECT_EQ(storedOnDisk(), (std::array<int, 3>{2, 3, 1}));
    // the mouth moves once through four frames and rests on the first
    advance(0.3);
    EXPECT_EQ(dress_->mouth()->getFileName(), "Dressup_Prin_mouth_3.png");
    advance(0.6);
    EXPECT_EQ(dress_->mouth()->getFileName(), "Dressup_Prin_mouth_1.png");
    EXPECT_EQ(dress_->mouth()->getNumberOfRunningActions(), 0u);

    // finished: no thumbnail is left, the banner sways, the wand still wiggles
    advance(1.0);
    for (int kind = DressUp::Dress; kind <= DressUp::Crown; ++kind)
        for (int n = 1; n <= 3; ++n) EXPECT_FLOAT_EQ(dress_->thumbnail(DressUp::Kind(kind), n)->getScale(), 0.0f);
    EXPECT_TRUE(dress_->banner()->isVisible());
    EXPECT_FLOAT_EQ(dress_->banner()->getScale(), 1.0f);
    EXPECT_GT(dress_->banner()->getNumberOfRunningActions(), 0u);
    EXPECT_GT(dress_->wand()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(dress_->restartButton()->isVisible());
}

TEST_F(DressUpTest, RestartStartsUndressedAndKeepsTheStoredChoices) {
    ASSERT_NE(open(), nullptr);
    tapThumb(DressUp::Dress, 1);
    advance(1.1);
    tapThumb(DressUp::Wand, 2);
    advance(1.1);
    tapThumb(DressUp::Crown, 3);
    advance(1.1);
    tap(worldCentre(dress_->restartButton()));
    advance(0.5);
    auto* again = screen<DressUp>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, dress_);
    EXPECT_EQ(again->step(), 0);
    EXPECT_EQ(again->dress()->getFileName(), "dress0.png");
    EXPECT_FALSE(again->wand()->isVisible());
    EXPECT_EQ(storedOnDisk(), (std::array<int, 3>{1, 2, 3}));

    // a dress alone, then away: the older wand and crown stay stored
    dress_ = again;
    advance(0.45);
    tapThumb(DressUp::Dress, 3);
    pressBack();
    EXPECT_EQ(storedOnDisk(), (std::array<int, 3>{3, 2, 3}));
}

TEST_F(DressUpTest, OnlyTheCurrentRowAnswersAndOnlyOneThumbnailATouch) {
    ASSERT_NE(open(), nullptr);
    // the crown row stands under the dress row at scale 0: nothing but the dress reacts
    tapThumb(DressUp::Crown, 3);
    EXPECT_EQ(dress_->step(), 1);
    EXPECT_EQ(dress_->dress()->getFileName(), "dress3.png");
    EXPECT_FALSE(dress_->crown()->isVisible());
    // the restart button does nothing before it shows
    tap(worldCentre(dress_->restartButton()));
    advance(0.5);
    EXPECT_EQ(screen<DressUp>(), dress_);
}

struct StoredCase {
    int stored;
    int reads;
};

class DressUpStoredChoiceTest : public GameFixture, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(DressUpStoredChoiceTest, ValuesOutsideZeroToThreeReadAsNoChoice) {
    KeyValueStore::instance().setInteger(kKeyDressNo, GetParam().stored);
    EXPECT_EQ(dressup::storedChoice(kKeyDressNo), GetParam().reads);
}

INSTANTIATE_TEST_SUITE_P(DressUp, DressUpStoredChoiceTest,
                         ::testing::Values(StoredCase{0, 0}, StoredCase{3, 3}, StoredCase{2, 2}, StoredCase{4, 0},
                                           StoredCase{7, 0}, StoredCase{-1, 0}));

TEST_F(DressUpTest, EveryChoiceIsNamedAfterItsCheerAndTouchingHerMakesHerGiggle) {
    ASSERT_NE(open(), nullptr);
    // touching her before anything is chosen: a giggle, a smile and a swing of the skirt
    tap(dress_->container()->convertToWorldSpace(dress_->body()->getPosition()));
    EXPECT_TRUE(effectPlayed(DressUp::kGiggleSound));
    EXPECT_NE(dress_->dress()->getActionByTag(DressUp::kGiggleTag), nullptr);
    EXPECT_GT(dress_->mouth()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(dress_->step(), 0) << "no choice made";
    advance(1.0);
    EXPECT_FLOAT_EQ(dress_->dress()->getSkewX(), 0.0f);

    const std::vector<std::pair<DressUp::Kind, std::string>> choices{
        {DressUp::Dress, "Say_a_blue_dress.mp3"}, {DressUp::Wand, "Say_the_moon_wand.mp3"}, {DressUp::Crown, "Say_a_heart_tiara.mp3"}};
    const int picks[] = {2, 3, 2};
    for (std::size_t i = 0; i < choices.size(); ++i) {
        audio().clear();
        tapThumb(choices[i].first, picks[i]);
        ASSERT_EQ(dress_->step(), int(i) + 1);
        advance(DressUp::kNameDelaySec - 0.1);
        EXPECT_FALSE(effectPlayed(choices[i].second)) << "the cheer first";
        advance(0.15);
        EXPECT_EQ(effectsNow().back(), choices[i].second);
        EXPECT_GT(dress_->mouth()->getNumberOfRunningActions(), 0u) << "she says it";
        advance(0.2);
    }
    // dressed, she still giggles when touched
    audio().clear();
    advance(0.8);
    tap(dress_->container()->convertToWorldSpace(dress_->body()->getPosition()));
    EXPECT_TRUE(effectPlayed(DressUp::kGiggleSound));
}

TEST_F(DressUpTest, AThumbnailTappedWhileTheLastChoiceSettlesBouncesAndEndsAtItsFullSize) {
    ASSERT_NE(open(), nullptr);
    tapThumb(DressUp::Dress, 1);
    // the listener is back, the wands are still growing and the screen is still busy
    advance(0.74);
    ASSERT_TRUE(dress_->isListening());
    ASSERT_TRUE(dress_->isBusy());
    Sprite* wand = dress_->thumbnail(DressUp::Wand, 2);
    ASSERT_LT(wand->getScale(), DressUp::kThumbScale) << "caught mid pop-in";
    audio().clear();
    tapThumb(DressUp::Wand, 2);
    EXPECT_TRUE(SoftBounce::isBouncing(wand));
    EXPECT_EQ(dress_->step(), 1);
    EXPECT_TRUE(effects().empty()) << "a silent answer";
    advance(0.4);
    EXPECT_FALSE(SoftBounce::isBouncing(wand));
    EXPECT_FLOAT_EQ(wand->getScaleX(), DressUp::kThumbScale) << "not left at the size it had at the tap";
    EXPECT_FLOAT_EQ(wand->getScaleY(), DressUp::kThumbScale);
    // settled: the same tap chooses
    tapThumb(DressUp::Wand, 2);
    EXPECT_EQ(dress_->step(), 2);
}

}  // namespace
