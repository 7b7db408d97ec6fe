/*
 * Plays the cup-and-gift guessing game through simulated taps and stepped time, and checks cups,
 * gifts, sounds, the princess and the node count from outside. A game runs in a cycle: the gift
 * shows, the cups shuffle, guessAllowed() turns true, a tapped cup is judged, and about two
 * seconds later the next game begins by itself. Tests therefore wait for guessAllowed() before a
 * tap that must count, and ask giftCup() for the right answer. The audio log keeps growing, so it
 * is cleared just before an action whose sounds are to be told apart from earlier ones.
 */
#include "common/SoftBounce.h"
#include <set>

#include "PuzzleTestSupport.h"
#include "puzzles/Find_gift.h"

using namespace engine;

namespace {

class FindGiftTest : public PuzzleTest {
protected:
    // EXPECT_NE only records a null view and carries on, since a gtest ASSERT cannot be used in a
    // function that returns a value. Callers must ASSERT the pointer themselves before using it.
    Find_gift* open() {
        auto* view = openActivity<Find_gift>(11);
        EXPECT_NE(view, nullptr);
        return view;
    }
    /// Runs until a guess is allowed (at most 12 s).
    bool waitForGuess(Find_gift* view) {
        // 12 * 60 frames make 12 s at 60 steps a second. Stepping one frame at a time hands
        // control back on the first frame that takes a guess.
        for (int i = 0; i < 12 * 60 && !view->guessAllowed(); ++i) stepFrames(1);
        return view->guessAllowed();
    }
    // The next cup, wrapping round: with the gift at cup 2 this gives (2 + 1) % 3 = 0.
    static int wrongCup(const Find_gift* view) { return (view->giftCup() + 1) % 3; }
    [[nodiscard]] int nodeCount() const {
        int n = 0;
        forEachNode(runningScene(), [&](Node*) { ++n; });
        return n;
    }
};

TEST_F(FindGiftTest, TheGiftStaysWithItsCupThroughEveryStepAndTheLoopPlaysOnlyWhileTheyMove) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    std::set<int> limits;
    for (int game = 0; game < 6; ++game) {
        const int gift = view->giftCup();
        EXPECT_TRUE(view->gift(gift)->isVisible());
        // Each cup has a gift node of its own, and only the one at giftCup() may be visible.
        for (int k = 0; k < 3; ++k) EXPECT_EQ(view->gift(k)->isVisible(), k == gift);
        limits.insert(view->stepLimit());
        audio().clear();
        bool soundDuringMoves = true;
        while (!view->guessAllowed()) {
            stepFrames(1);
            // while the cups change places each gift goes where its cup goes
            if (view->stepsDone() > 0) {
                for (int k = 0; k < 3; ++k) ASSERT_EQ(view->gift(k)->getPosition(), view->cup(k)->getPosition());
                // Sound is demanded only on frames where cup 0 is moving, so the silence after the
                // last step does not count against it.
                if (view->cup(0)->getNumberOfRunningActions() > 0) soundDuringMoves = soundDuringMoves && view->shuffleSoundId() != 0;
            }
            // Simulated time adds up over all six games, and this bound ends the test if a guess
            // is never allowed.
            ASSERT_LT(now(), 600.0);
        }
        EXPECT_TRUE(soundDuringMoves);
        // The counter ends one past the limit: a limit of 5 leaves stepsDone() at 6.
        EXPECT_EQ(view->stepsDone(), view->stepLimit() + 1) << "4 to 7 steps";
        EXPECT_EQ(view->shuffleSoundId(), 0u) << "the loop stops 1 s after the last step";
        int loops = 0;
        for (const auto& c : audio().calls()) loops += (c.call == "playEffect" && c.file == "Glass_move.mp3" && c.loop) ? 1 : 0;
        EXPECT_EQ(loops, 1);
        // This may be a right or a wrong guess; after either one, 2.2 s is enough for the next
        // game to have started.
        tap(worldPos(view->cup(game % 3)));
        advance(2.2);
    }
    // A shuffle of fixed length would leave a single value in the set.
    EXPECT_GE(limits.size(), 2u);
}

TEST_F(FindGiftTest, OnlyTheWaitingStateTakesAGuessAndARightGuessBeams) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    advance(2.0);  // shuffling
    audio().clear();
    tap(worldPos(view->cup(view->giftCup())));
    EXPECT_FALSE(effectPlayed("object_tap_sparkle.mp3"));
    EXPECT_EQ(view->mouth()->getFileName(), "Dressup_Prin_mouth_1.png");
    EXPECT_FALSE(view->guessAllowed());
    ASSERT_TRUE(waitForGuess(view));
    audio().clear();
    tap(worldPos(view->cup(view->giftCup())));
    EXPECT_FALSE(view->guessAllowed());
    EXPECT_TRUE(effectPlayed("object_tap_sparkle.mp3"));
    bool happy = false;
    // rfind with start position 0 can match only at the front, so this asks whether the name
    // begins with "Happy".
    for (const auto& f : effects()) happy = happy || f.rfind("Happy", 0) == 0;
    EXPECT_TRUE(happy);
    EXPECT_EQ(view->mouth()->getFileName(), "Dressup_Prin_mouth_4.png");
    // a second tap does nothing
    audio().clear();
    tap(worldPos(view->cup(view->giftCup())));
    EXPECT_TRUE(effects().empty());
    advance(1.0);
    EXPECT_EQ(view->mouth()->getFileName(), "Dressup_Prin_mouth_1.png");
    advance(1.1);
    // The finished game left the counter above zero, so zero can only come from a fresh start.
    EXPECT_EQ(view->stepsDone(), 0) << "the next game has begun";
}

TEST_F(FindGiftTest, AWrongGuessLiftsAllThreeCupsAndTheGiftStaysOnTheTable) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(waitForGuess(view));
    const int gift = view->giftCup();
    const int wrong = wrongCup(view);
    audio().clear();
    tap(worldPos(view->cup(wrong)));
    EXPECT_TRUE(effectPlayed("Tap_Sound.mp3"));
    bool voice = false;
    for (const auto& f : effects()) voice = voice || f.rfind("Girl_Wrong_", 0) == 0;
    EXPECT_TRUE(voice);
    // Long enough for the lift to finish, and short enough that the cups have not started down
    // again.
    advance(0.4);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(view->cup(k)->getPositionY(), view->target(k).y + Find_gift::kLift) << "cup " << k << " is up";
        EXPECT_FALSE(view->cupShadow(k)->isVisible());
    }
    // While shuffling, a gift follows its cup; in this lift it must stay at the target, or the
    // player would not see where it was.
    EXPECT_EQ(view->gift(gift)->getPosition(), view->target(gift)) << "the gift is seen where it was";
    EXPECT_TRUE(view->gift(gift)->isVisible());
    advance(1.5);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(view->cup(k)->getPositionY(), view->target(k).y);
}

TEST_F(FindGiftTest, ThePrincessWearsWhatTheDressUpStored) {
    struct Case {
        int dress, stick, crown;
        std::string dressFile;
        bool wand, crownShown;
    };
    // A stored 0 for stick or crown means none is worn, so wand() and crown() must be null. Dress
    // 0 is a real dress with its own picture.
    const Case cases[] = {
        {0, 0, 0, "dress0.png", false, false},
        {2, 3, 1, "dress2.png", true, true},
        {7, -1, 4, "dress0.png", false, false},  // a damaged settings file: her first dress, nothing else
    };
    for (const auto& c : cases) {
        // The choices must be stored before open(), because the view is built from them.
        KeyValueStore::instance().setInteger("DressNo", c.dress);
        KeyValueStore::instance().setInteger("StickNo", c.stick);
        KeyValueStore::instance().setInteger("CrowNo", c.crown);
        auto* view = open();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->dress()->getFileName(), c.dressFile);
        EXPECT_EQ(view->wand() != nullptr, c.wand);
        EXPECT_EQ(view->crown() != nullptr, c.crownShown);
        if (c.wand) {
            EXPECT_EQ(view->wand()->getFileName(), "stick" + std::to_string(c.stick) + ".png");
        }
        // Checking the log as well catches an attempt to load a picture for "none", which a null
        // wand() alone would not reveal.
        for (const auto& line : logLines()) {
            EXPECT_EQ(line.find("stick0"), std::string::npos) << line;
            EXPECT_EQ(line.find("crown0"), std::string::npos) << line;
            EXPECT_EQ(line.find("not found"), std::string::npos) << line;
        }
    }
}

TEST_F(FindGiftTest, ManyGamesLeaveNoMoreNodesThanOne) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    // Odd numbers guess right and even ones wrong. The ASSERT inside leaves only this lambda, not
    // the whole test.
    auto playOne = [&](int g) {
        ASSERT_TRUE(waitForGuess(view));
        tap(worldPos(view->cup(g % 2 ? view->giftCup() : wrongCup(view))));
        advance(2.2);
    };
    // Game 1 is a right guess and so is the last of the fifty, g = 49. Both counts are thus taken
    // 3.2 s after a right guess and can be compared.
    playOne(1);
    advance(1.0);
    const int after1 = nodeCount();
    for (int g = 0; g < 50; ++g) playOne(g);
    advance(1.0);
    // compare at the same moment of a game: the sparkles of the right guesses are gone
    EXPECT_LE(nodeCount(), after1 + 1);
    EXPECT_GE(nodeCount(), after1 - 1);
    EXPECT_EQ(liveParticleSystems(), 0);
    // gtest evaluates the streamed message only on failure, so front() is never called on an empty
    // list.
    EXPECT_TRUE(complaints().empty()) << complaints().front();
}

TEST_F(FindGiftTest, ACupTappedWhileTheyShuffleWobblesTheLiftSoundFadesAndSheGiggles) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    // the first lift's sound: its cue ends at 0.9 s with a fade, not a cut
    advance(1.1);
    const auto& calls = audio().calls();
    std::uint32_t lift = 0;
    // Keeps the id of the latest lift sound; 0 means none was played.
    for (const auto& c : calls) lift = c.call == "playEffect" && c.file == "glass_Up.mp3" ? c.id : lift;
    ASSERT_NE(lift, 0u);
    bool faded = false, cut = false;
    for (const auto& c : calls) {
        faded = faded || (c.call == "stopEffectWithFade" && c.id == lift);
        cut = cut || (c.call == "stopEffect" && c.id == lift);
    }
    EXPECT_TRUE(faded);
    EXPECT_FALSE(cut);

    // shuffling: a tap on a cup is felt, judged never
    advance(1.0);
    ASSERT_FALSE(view->guessAllowed());
    const Vec2 cupAt = view->cup(0)->getParent()->convertToWorldSpace(view->cup(0)->getPosition());
    tap(cupAt);
    EXPECT_TRUE(SoftBounce::isBouncing(view->cup(0)));
    // Neither the sound of a wrong guess nor that of a right one may follow.
    EXPECT_FALSE(effectPlayed("Tap_Sound.mp3"));
    EXPECT_FALSE(effectPlayed("object_tap_sparkle.mp3"));

    // touching the princess: a giggle and a hop, whatever the cups do
    audio().clear();
    const Vec2 face = view->princess()->convertToWorldSpace({384, 660});
    tap(face);
    EXPECT_TRUE(effectPlayed(Find_gift::kGiggleSound));
    EXPECT_NE(view->princess()->getActionByTag(Find_gift::kGiggleTag), nullptr);
    ASSERT_TRUE(waitForGuess(view));
    // The wobble and the hop must both end exactly where they began, or repeated taps would shift
    // the figures for good.
    EXPECT_FLOAT_EQ(view->cup(0)->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(view->princess()->getPositionY(), 0.0f) << "back on her feet";
}

TEST_F(FindGiftTest, EveryGameShufflesTheCupsFourToSevenTimes) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    std::set<int> counts;
    for (int game = 0; game < 24; ++game) {
        // a shuffle step moves all three cups at once (showing the gift lifts one)
        int steps = 0;
        bool moving = false;
        while (!view->guessAllowed()) {
            stepFrames(1);
            bool all = true;
            for (int k = 0; k < 3; ++k) all = all && view->cup(k)->getNumberOfRunningActions() > 0;
            // Counts only the frame where all three cups start moving together. For still, moving,
            // moving, still, moving the count is 2, so steps are told apart by at least one frame
            // in which some cup rests.
            steps += all && !moving ? 1 : 0;
            moving = all;
            ASSERT_LT(now(), 3600.0);
        }
        EXPECT_GE(steps, 4) << "game " << game;
        EXPECT_LE(steps, 7) << "game " << game;
        counts.insert(steps);
        tap(worldPos(view->cup(view->giftCup())));
        advance(2.2);
    }
    // Equality demands that each of the four counts turns up within 24 games and that no other
    // does.
    EXPECT_EQ(counts, (std::set<int>{4, 5, 6, 7})) << "every count comes up";
}

}  // namespace
