/*
 * Plays the surprise egg through from wrapper to toy and checks pictures, sounds and their timing.
 * Eight taps lead through one egg: three remove the wrapper, four crack the shell and the last
 * frees the toy, after which timed cues speak and a new screen with the next egg takes over. Found
 * toys are kept outside the single screen, on a shelf that lasts for one visit, so tests that span
 * several eggs must fetch the current screen again each time. Scripted draws fix toy, wrapper,
 * wobble and cheer where a test needs them.
 */
#include <set>
#include <string>
#include <vector>

#include "games/Surprise.h"
#include "learning/QuizTestSupport.h"

using namespace engine;

namespace {

class SurpriseTest : public QuizTest {
protected:
    /// A new egg with toy `toy` and wrapper `wrapper`; at toy-out, wobble `wobble` (0..2)
    /// and cheer `cheer` (1..3).
    Surprise* open(int toy, int wrapper, int wobble = 0, int cheer = 1) {
        // Whole multiples of the number of choices are added, so only the remainder picks the
        // item. Toy 7 is drawn as 19, and 19 mod 13 = 6, the seventh toy counted from zero;
        // wrapper 11 is drawn as 70, and 70 mod 12 = 10. The order must match the order in which
        // the game draws.
        scriptDraws({std::uint32_t(toy - 1 + 13), std::uint32_t(wrapper - 1 + 12 * 5), std::uint32_t(wobble),
                     std::uint32_t(cheer - 1)});
        auto* s = openActivity<Surprise>(5);
        EXPECT_NE(s, nullptr);
        audio().clear();
        return s;
    }

    int countEffect(const std::string& file) const {
        int n = 0;
        for (const auto& f : audio().playedEffects()) n += f == file ? 1 : 0;
        return n;
    }

    /// Game time of the first call named `call` for `file`, or -1.
    double timeOf(const std::string& call, const std::string& file) const {
        // Only calls since the log was last cleared are seen, and both the call and the file have
        // to match exactly.
        for (const auto& c : audio().calls()) {
            if (c.call == call && c.file == file) return c.timeSec;
        }
        return -1;
    }
};

TEST_F(SurpriseTest, EightTapsTearTheWrapperCrackTheEggAndFreeTheToyThenNothingCounts) {
    auto* s = open(7, 11);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->toyNumber(), 7);
    EXPECT_EQ(s->wrapperNumber(), 11);
    EXPECT_EQ(s->toy()->getFileName(), "toy7.png");
    EXPECT_FLOAT_EQ(s->toy()->getScale(), 0.4f);
    EXPECT_EQ(s->wrapper()->getFileName(), "wrapper11of1.png");
    EXPECT_TRUE(s->egg()->getBoundingBox().size.width <= s->wrapper()->getBoundingBox().size.width &&
                s->egg()->getBoundingBox().size.height <= s->wrapper()->getBoundingBox().size.height)
        << "the wrapper covers the egg";
    // Lets the rocking get under way, so that the zero rotation after the first tap shows a real
    // reset.
    advance(0.45);
    EXPECT_NE(s->wrapper()->getRotation(), 0.0f) << "the wrapped egg rocks";

    const Vec2 centre = Surprise::kCentre;
    const std::vector<std::string> wrapperImages{"wrapper11of2.png", "wrapper11of3.png"};
    for (int t = 0; t < 2; ++t) {
        tap(centre);
        EXPECT_EQ(s->wrapper()->getFileName(), wrapperImages[std::size_t(t)]);
        // A tap must both stop the rocking and straighten the two pictures; stopping alone would
        // leave them tilted at whatever angle they had reached.
        EXPECT_EQ(s->wrapper()->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(s->egg()->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(s->wrapper()->getRotation(), 0.0f);
        EXPECT_EQ(s->egg()->getRotation(), 0.0f);
    }
    // The egg takes its crackable tag only when the wrapper is gone, so the first three taps
    // cannot crack it.
    EXPECT_EQ(s->egg()->getTag(), 0);
    tap(centre);
    EXPECT_FALSE(s->wrapper()->isVisible());
    EXPECT_EQ(s->egg()->getTag(), Surprise::kCrackableTag);
    // Taps four to seven, each showing the next egg picture; the shell stays visible even at the
    // fifth one.
    for (int stage = 2; stage <= 5; ++stage) {
        tap(centre);
        EXPECT_EQ(s->egg()->getFileName(), "egg" + std::to_string(stage) + ".png");
        EXPECT_TRUE(s->egg()->isVisible());
    }
    EXPECT_EQ(countEffect("Eggcrek.mp3"), 7);
    EXPECT_EQ(s->toy()->getNumberOfRunningActions(), 0u) << "the toy waits for the eighth tap";
    tap(centre);
    EXPECT_FALSE(s->egg()->isVisible());
    // Stage 1 means the toy is out; a fresh egg reports 2.
    EXPECT_EQ(s->stage(), 1);
    EXPECT_EQ(countEffect("Eggcrek.mp3"), 8);
    EXPECT_GT(s->toy()->getNumberOfRunningActions(), 0u);

    advance(0.3);
    EXPECT_FLOAT_EQ(s->toy()->getScaleX(), 1.0f);
    // These taps come while the toy is still being announced. Touching it later does make it
    // twirl, which the shelf test covers.
    for (int t = 0; t < 4; ++t) tap(centre);
    EXPECT_EQ(countEffect("Eggcrek.mp3"), 8) << "once the toy is out, taps do nothing";
}

TEST_F(SurpriseTest, TheToyCheersAndIsNamedInTimedCuesThenANewEggComesWithoutATransition) {
    auto* s = open(4, 2, 2, 3);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->toy()->getFileName(), "toy4.png") << "the picture and the name share the toy number";
    for (int t = 0; t < 7; ++t) tap(Surprise::kCentre);
    // The eighth tap is done by hand so that the log can be read right after the release, before a
    // further frame passes.
    press(Surprise::kCentre);
    stepFrames(1);
    release(Surprise::kCentre);
    // The time of the latest sound call stands for the moment the toy came out, and the cues below
    // are measured from it.
    const double out = audio().calls().empty() ? 0 : audio().calls().back().timeSec;
    stepFrames(1);
    // The cues fall at about 0, 0.76, 1.20 and 2.22 s, so this reaches just past the last of them,
    // the clapping.
    advance(2.3);

    const double cheer = timeOf("playEffect", "Possitev_3.mp3");
    const double its = timeOf("playEffect", "it_s.mp3");
    const double name = timeOf("playEffect", "Toy_4.mp3");
    // A missing call would give -1, and two missing ones could look close together, so the first
    // cue is required to exist.
    ASSERT_GE(cheer, 0);
    EXPECT_NEAR(cheer - out, 0.0, 0.02);
    EXPECT_NEAR(its - cheer, 0.76, 0.02);
    EXPECT_NEAR(name - its, 0.44, 0.02);
    EXPECT_NEAR(timeOf("playEffect", "effect_clap.mp3") - name, 1.02, 0.02);
    // each cue silences its own sound at its end
    int stops = 0;
    for (const auto& c : audio().calls()) stops += c.call == "stopEffect" ? 1 : 0;
    // One stop each for the cheer, the "it's" and the name; the clapping has only just begun.
    EXPECT_EQ(stops, 3);
    EXPECT_NE(s->toy()->getSkewX(), 0.0f) << "the third wobble skews the toy";

    // about 5.22 s after the last tap, a new egg, at once
    advance(2.8);
    // About 5.1 s after the last tap the old screen must still be there; the next 0.2 s crosses
    // the change at 5.22 s.
    EXPECT_EQ(screen<Surprise>(), s);
    advance(0.2);
    auto* next = screen<Surprise>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, s);
    EXPECT_FALSE(Director::instance().isInTransition());
    EXPECT_EQ(next->stage(), 2);
    EXPECT_TRUE(next->wrapper()->isVisible());
}

TEST_F(SurpriseTest, BackKeyRestartsTheGameMusicWithoutUnmutingIt) {
    auto* s = open(1, 1);
    ASSERT_NE(s, nullptr);
    audio().setBackgroundMusicVolume(0);
    isMusicOnOff = true;
    audio().clear();
    pressBack();
    std::vector<std::string> calls;
    for (const auto& c : audio().calls()) calls.push_back(c.call + " " + c.file);
    // The order matters: the effects are silenced before the tap sound starts, since the other way
    // round the tap sound would be cut off as well.
    EXPECT_EQ(calls, (std::vector<std::string>{"stopAllEffects ", "playEffect Tap_Sound.mp3", "stopBackgroundMusic ",
                                               "playBackgroundMusic music_game.mp3"}));
    EXPECT_TRUE(audio().calls().back().loop);
    EXPECT_EQ(audio().backgroundMusicVolume(), 0.0f);
    EXPECT_TRUE(isMusicOnOff);
    EXPECT_NE(screen<Loading_Screen>(), nullptr);
}

TEST_F(SurpriseTest, AVisitsShelfKeepsEveryToyFoundAndNoToyComesTwiceBeforeAllHaveComeOut) {
    // A seeded source makes the long run repeatable without scripting the draws of fourteen eggs.
    random::setSource(random::makeSeededSource(7));
    openActivity<Surprise>(5);
    std::vector<int> order;
    // One egg more than there are toys, so the last round opens with a full shelf and has to bring
    // a toy seen before.
    for (int egg = 0; egg < Surprise::kToys + 1; ++egg) {
        auto* s = screen<Surprise>();
        ASSERT_NE(s, nullptr);
        // Compared before this egg's toy is added to the list: the first egg sees an empty shelf,
        // the fourteenth sees thirteen toys.
        EXPECT_EQ(s->shelfSprites().size(), std::min<std::size_t>(order.size(), Surprise::kToys)) << "egg " << egg;
        order.push_back(s->toyNumber());
        for (int t = 0; t < 8; ++t) tap(Surprise::kCentre);
        advance(2.4);
        // once out, the toy twirls when touched, and says its name again after its own words
        audio().clear();
        // At 2.4 s the announcement is over, and the log was just cleared, so the name found below
        // can only come from this touch.
        tap(Surprise::kCentre);
        EXPECT_NE(s->toy()->getActionByTag(Surprise::kTwirlTag), nullptr);
        EXPECT_TRUE(effectPlayed("Toy_" + std::to_string(s->toyNumber()) + ".mp3"));
        // Brings the time since the toy came out to about 5.9 s, past the change to the next egg,
        // so the next round finds a new screen.
        advance(3.5);
    }
    // Leaves out the fourteenth toy, which must repeat one of the others. A set drops duplicates,
    // so a size of thirteen proves that all were different.
    const std::set<int> firstRound(order.begin(), order.begin() + Surprise::kToys);
    EXPECT_EQ(firstRound.size(), std::size_t(Surprise::kToys)) << "all thirteen before any comes again";
    // Fourteen toys have come out by now, so the repeated one must not have been added a second
    // time.
    EXPECT_EQ(Surprise::shelf().size(), std::size_t(Surprise::kToys));
    auto* last = screen<Surprise>();
    ASSERT_NE(last, nullptr);
    ASSERT_EQ(last->shelfSprites().size(), std::size_t(Surprise::kToys));
    for (int i = 0; i < Surprise::kToys; ++i) {
        // The shelf keeps the order of finding, and the repeat has not moved its toy to another
        // slot.
        EXPECT_EQ(last->shelfSprites()[std::size_t(i)]->getFileName(), "toy" + std::to_string(order[std::size_t(i)]) + ".png");
        EXPECT_EQ(last->shelfSprites()[std::size_t(i)]->getPosition(), Surprise::shelfSlot(i));
    }
    // a new visit from the menu starts an empty shelf
    openActivity<Surprise>(5);
    // Both the sprites on the screen and the list behind them have to be empty, because the list
    // outlives a single screen.
    EXPECT_TRUE(screen<Surprise>()->shelfSprites().empty());
    EXPECT_TRUE(Surprise::shelf().empty());
}

}  // namespace
