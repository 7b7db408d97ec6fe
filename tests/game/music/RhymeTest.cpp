/*
 * Checks the Rhyme screen: which song plays and whether it loops, the picture and arrows that go
 * with it, sparkles on the picture, and the timing of the princess's animation. Tests open the
 * screen, tap through its buttons, and read the recorded music calls and the nodes on its board.
 * Random draws are pinned where timing matters, and the source has to be set before the screen
 * opens. The last tests leave the screen and check that the game music returns.
 */
#include "music/Rhyme.h"

#include "BoardTestSupport.h"

using namespace engine;

namespace {

/// Always the same number, to pin the princess's rest between verses.
class FixedRandom : public RandomSource {
public:
    explicit FixedRandom(std::uint32_t v) : v_(v) {}
    // Every draw gives the same number, so the result does not depend on how many other draws come
    // first.
    std::uint32_t next() override { return v_; }
private:
    std::uint32_t v_;
};

class RhymeTest : public BoardTest {
protected:
    Rhyme* open() {
        auto* rhyme = openActivity<Rhyme>(6);
        EXPECT_NE(rhyme, nullptr);
        return rhyme;
    }
    // A whole tap, down and up, despite its name. The wait lets the change settle before the
    // caller looks or presses again.
    void press(Sprite* button) {
        tap(worldCentre(button));
        advance(0.45);
    }
    /// The last background music call.
    [[nodiscard]] const AudioCall* lastMusicCall() const {
        // Null if no music was started since the record was last cleared. The pointer reaches into
        // that record, so tests fetch it anew after each press.
        const AudioCall* last = nullptr;
        for (const auto& c : audio().calls())
            if (c.call == "playBackgroundMusic") last = &c;
        return last;
    }
    // Looks only at the board's direct children and keeps their order, so the first entry is the
    // burst of the first tap. The board still owns the bursts.
    std::vector<ParticleSystem*> sparkles(Rhyme* rhyme) const {
        std::vector<ParticleSystem*> out;
        for (const auto& child : rhyme->board()->getChildren())
            if (auto* p = dynamic_cast<ParticleSystem*>(child.get())) out.push_back(p);
        return out;
    }
};

// The song that starts by itself plays once. Songs chosen with the arrows loop, even this same one
// when it is chosen again.
TEST_F(RhymeTest, OpensOnTheFirstSongPlayedOnceInPlaceOfTheGameMusic) {
    auto* rhyme = open();
    ASSERT_NE(rhyme, nullptr);
    EXPECT_EQ(rhyme->rhymeNumber(), 1);
    EXPECT_TRUE(IsBgChange);
    const AudioCall* music = lastMusicCall();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->file, "rhymes_1.mp3");
    EXPECT_FALSE(music->loop);
    EXPECT_EQ(rhyme->picture()->getFileName(), "Rhyme_Img_1.png");
    EXPECT_EQ(rhyme->previousButton()->getOpacity(), 150);
    EXPECT_EQ(rhyme->nextButton()->getOpacity(), 255);
}

TEST_F(RhymeTest, ChosenSongsLoopAndReplaceThePlayingOne) {
    auto* rhyme = open();
    // Drops the opening song's call, so the music call found below can only come from the press.
    audio().clear();
    press(rhyme->nextButton());
    EXPECT_EQ(rhyme->rhymeNumber(), 2);
    EXPECT_EQ(rhyme->picture()->getFileName(), "Rhyme_Img_2.png");
    ASSERT_NE(lastMusicCall(), nullptr);
    EXPECT_EQ(lastMusicCall()->file, "rhymes_2.mp3");
    EXPECT_TRUE(lastMusicCall()->loop);
    EXPECT_EQ(audio().currentMusic(), "rhymes_2.mp3");
    // the tap sound plays over everything, nothing is cut
    EXPECT_TRUE(effectPlayed("Tap_Sound.mp3"));
    EXPECT_EQ(callIndex("stopAllEffects"), -1);
    EXPECT_EQ(rhyme->previousButton()->getOpacity(), 255);

    // back to the first song: this time it loops
    press(rhyme->previousButton());
    EXPECT_EQ(rhyme->rhymeNumber(), 1);
    EXPECT_EQ(lastMusicCall()->file, "rhymes_1.mp3");
    EXPECT_TRUE(lastMusicCall()->loop);
    EXPECT_EQ(rhyme->previousButton()->getOpacity(), 150);

    // With an empty record, a press on the dim arrow must leave no call at all, not even a tap
    // sound.
    audio().clear();
    press(rhyme->previousButton());
    EXPECT_EQ(rhyme->rhymeNumber(), 1);
    EXPECT_TRUE(audio().calls().empty());
}

TEST_F(RhymeTest, NextIsDimOnTheTenthRhyme) {
    auto* rhyme = open();
    // Nine presses lead from rhyme 1 to rhyme 10; the tenth, further down, must change nothing.
    for (int n = 2; n <= 10; ++n) press(rhyme->nextButton());
    EXPECT_EQ(rhyme->rhymeNumber(), 10);
    EXPECT_EQ(rhyme->nextButton()->getOpacity(), 150);
    EXPECT_EQ(audio().currentMusic(), "rhymes_10.mp3");
    press(rhyme->nextButton());
    EXPECT_EQ(rhyme->rhymeNumber(), 10);
}

TEST_F(RhymeTest, EveryTapOnThePictureBurstsASparkleAtTheFinger) {
    auto* rhyme = open();
    Rect box = rhyme->picture()->getBoundingBox();
    Vec2 a{box.midX() - 60, box.midY() + 40};
    Vec2 b{box.midX() + 80, box.midY() - 90};
    tap(a);
    tap(b);
    auto now = sparkles(rhyme);
    ASSERT_EQ(now.size(), 2u);
    // The tap points come from the picture's box on the board, and the bursts' positions are
    // compared with them exactly, without conversion.
    EXPECT_EQ(now[0]->getPosition(), a);
    EXPECT_EQ(now[1]->getPosition(), b);
    EXPECT_EQ(now[0]->getLocalZOrder(), Rhyme::kSparkleZ);
    EXPECT_GT(now[0]->getTotalParticles(), 0);
    // outside the picture: no sparkle
    tap({20, 20});
    EXPECT_EQ(sparkles(rhyme).size(), 2u);
    // bursts end and leave the board
    advance(5.0);
    EXPECT_TRUE(sparkles(rhyme).empty());
}

// A raw 32-bit draw and the rest it should give. The three cases fit 0.3 + 0.4 * r / 2^32 seconds:
// 0 gives 0.3, 0x80000000 is half the range and gives 0.5, and 0xFFFFFFFF gives very nearly 0.7.
struct RestCase {
    std::uint32_t r;
    float pauseSec;
    const char* name;
};

// GoogleTest finds this by its name and argument types, and prints the case's name in messages
// instead of its raw bytes.
void PrintTo(const RestCase& c, std::ostream* os) { *os << c.name; }

class RhymePrincessTest : public RhymeTest, public ::testing::WithParamInterface<RestCase> {};

TEST_P(RhymePrincessTest, BreathesBlinksAndSingsWithOneRandomRest) {
    const RestCase c = GetParam();
    // Must come before open(): the rest is read right after opening, so the draw has already been
    // made by then.
    random::setSource(std::make_unique<FixedRandom>(c.r));
    auto* rhyme = open();
    ASSERT_NE(rhyme, nullptr);
    EXPECT_NEAR(rhyme->mouthPauseSec(), c.pauseSec, 1e-3f);

    // mouth and eyes are canvases of her size, centred on her
    Sprite* princess = rhyme->princess();
    Size s = princess->getContentSize();
    EXPECT_GT(s.width, 0.0f);
    // With equal size and a shared centre, each overlay lines up with the picture below without an
    // offset of its own.
    for (Sprite* overlay : {rhyme->mouth(), rhyme->closedEyes()}) {
        EXPECT_EQ(overlay->getContentSize(), s);
        EXPECT_EQ(overlay->getPosition(), (Vec2{s.width / 2, s.height / 2}));
    }

    // eyes: closed 0.2 s, open 0.5 s; breathing: only her height changes
    double t0 = now();
    // The looks fall at 0.1 s, 0.3 s and 0.8 s. One blink lasts 0.2 + 0.5 = 0.7 s, so the last
    // look is 0.1 s into the second closing.
    advance(0.1);
    EXPECT_TRUE(rhyme->closedEyes()->isVisible());
    advance(0.2);
    EXPECT_FALSE(rhyme->closedEyes()->isVisible());
    EXPECT_FLOAT_EQ(princess->getScaleX(), Rhyme::kPrincessScale);
    EXPECT_GT(princess->getScaleY(), Rhyme::kPrincessScale);
    advance(0.5);
    EXPECT_TRUE(rhyme->closedEyes()->isVisible());

    // the mouth: a verse of four frames 0.15 s each after a 0.1 s wait, then the same rest
    // every time (the first verse went by while the eyes were checked)
    double cycle = 0.1 + 0.6 + c.pauseSec;
    // Verse 0 is skipped. Even with the shortest rest a cycle lasts 1.0 s, so the first look of
    // verse 1 is at 1.175 s, still ahead of the 0.8 s already used.
    for (int verse = 1; verse < 4; ++verse) {
        for (int frame = 1; frame <= 4; ++frame) {
            // The extra 0.075 s is half a frame, so each look lands mid-frame, away from the
            // changes. With a rest of 0.3 s, frame 3 of verse 1 is looked at after 1.0 + 0.1 + 0.3
            // + 0.075 = 1.475 s.
            double at = t0 + verse * cycle + 0.1 + 0.15 * (frame - 1) + 0.075;
            // Advancing by what is left until a fixed time keeps small errors from adding up over
            // the verses.
            advance(at - now());
            EXPECT_EQ(rhyme->mouth()->getFileName(), "Calling_Mouth_" + std::to_string(frame) + ".png")
                << "verse " << verse << " frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rhyme, RhymePrincessTest,
                         ::testing::Values(RestCase{0u, 0.3f, "Shortest"}, RestCase{0x80000000u, 0.5f, "Middle"},
                                           RestCase{0xFFFFFFFFu, 0.7f, "Longest"}),
                         [](const ::testing::TestParamInfo<RestCase>& info) { return std::string(info.param.name); });

TEST_F(RhymeTest, LeavingRestoresTheGameMusic) {
    open();
    advance(1.0);
    pressBack();
    EXPECT_NE(screen<Loading_Screen>(), nullptr);
    EXPECT_FALSE(IsBgChange);
    EXPECT_EQ(audio().currentMusic(), "music_game.mp3");
    ASSERT_NE(lastMusicCall(), nullptr);
    EXPECT_TRUE(lastMusicCall()->loop);
}

TEST_F(RhymeTest, TheOverlaysMenuButtonKeepsTheSongUntilTheDialogsYes) {
    auto* rhyme = open();
    ASSERT_NE(rhyme, nullptr);
    press(rhyme->nextButton());
    openOverlay();
    // The menu button only asks the host for a dialog. The song and IsBgChange must stay as they
    // are until the back key arrives.
    tap(overlayButtonPoint(Setting_panel::kTagMenu));
    EXPECT_EQ(hostCalls().back(), "OpenKeyBackDialog");
    EXPECT_EQ(audio().currentMusic(), "rhymes_2.mp3") << "the dialog's No goes back to the same song";
    EXPECT_TRUE(IsBgChange);
    // Yes sends the back key: the transit screen brings the game music back
    pressBack();
    EXPECT_NE(screen<Loading_Screen>(), nullptr);
    EXPECT_EQ(audio().currentMusic(), "music_game.mp3");
}

}  // namespace
