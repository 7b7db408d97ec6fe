/*
 * Drives the Instrument screen with simulated touches and passing time, then judges it by the
 * sounds and music calls it recorded and by what its keys and buttons show. Most tests enter
 * through open(), which waits out the opening lock, and walk to an instrument with goTo(). From
 * there they press, slide or cancel and read the audio record back, whole or through effectsLike()
 * and callsNamed(). Tests that compare the full list of effects clear the record after goTo(), so
 * that only the touches under test are in it.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "music/Instrument.h"

using namespace engine;

namespace {

class InstrumentTest : public GameFixture {
protected:
    // A null view is only reported here, since EXPECT does not stop the test, so each caller
    // asserts on the result before using it. The test of the lock itself opens the activity
    // directly, because this wait would hide what it checks.
    Instrument* open() {
        auto* view = openActivity<Instrument>(12);
        EXPECT_NE(view, nullptr);
        advance(0.4);  // the opening lock
        return view;
    }
    // The node must already have a parent: it is dereferenced without a check.
    static Vec2 worldPos(const Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    // Walks one arrow tap at a time from either side, so at most one of the two loops does any
    // work. The wait after each tap outlasts the short lock that follows a change of instrument. A
    // kind the arrows cannot reach would keep the loop going for ever.
    void goTo(Instrument* v, int kind) {
        while (v->instrument() < kind) {
            tap(worldPos(v->nextButton()));
            advance(0.4);
        }
        while (v->instrument() > kind) {
            tap(worldPos(v->previousButton()));
            advance(0.4);
        }
    }
    // rfind with position 0 can match only at the start, so this is a prefix test: "Level_key"
    // takes "Level_key1.mp3" but not a name that merely contains it. Playing order and repeats are
    // kept, which lets callers compare whole sequences.
    [[nodiscard]] std::vector<std::string> effectsLike(const std::string& stem) const {
        std::vector<std::string> out;
        for (const auto& e : effects()) {
            if (e.rfind(stem, 0) == 0) out.push_back(e);
        }
        return out;
    }
    // The calls are copied out in order, so a list taken earlier can still be compared after more
    // sounds have been recorded.
    [[nodiscard]] std::vector<AudioCall> callsNamed(const std::string& name) const {
        std::vector<AudioCall> out;
        for (const auto& c : audio().calls()) {
            if (c.call == name) out.push_back(c);
        }
        return out;
    }
};

// The press falls inside the opening lock and is held for 0.5 s, past its end. The release over
// the next button must still do nothing, because a touch refused at its start stays refused to its
// end.
TEST_F(InstrumentTest, TheLockRefusesAWholeTouch) {
    auto* v = openActivity<Instrument>(12);
    ASSERT_NE(v, nullptr);
    press(worldPos(v->bar(1)));
    advance(0.5);
    release(worldPos(v->nextButton()));
    EXPECT_TRUE(effectsLike("Level_key").empty());
    EXPECT_EQ(v->instrument(), Instrument::kXylophone) << "the refused touch's end pressed next";
    // A fresh touch is accepted now, and the change of instrument it causes starts a lock of its
    // own, so the drum tapped straight afterwards stays silent.
    tap(worldPos(v->nextButton()));
    EXPECT_EQ(v->instrument(), Instrument::kDrums);
    tap(worldPos(v->drum(1)));  // within 0.3 s of the change
    EXPECT_TRUE(effectsLike("Drum_key").empty());
}

// Only two finger positions are reported, on bar 1 and on bar 8. Bars 2 to 7 can sound only if the
// path between the two points is followed, and in the order it crosses them.
TEST_F(InstrumentTest, AFastSwipeSoundsEveryBarInOrder) {
    auto* v = open();
    ASSERT_NE(v, nullptr);
    press(worldPos(v->bar(1)));
    stepFrames(1);
    move(worldPos(v->bar(8)));  // one frame from the lowest bar to the highest
    const std::vector<std::string> expected{"Level_key1.mp3", "Level_key2.mp3", "Level_key3.mp3", "Level_key4.mp3",
                                            "Level_key5.mp3", "Level_key6.mp3", "Level_key7.mp3", "Level_key8.mp3"};
    EXPECT_EQ(effectsLike("Level_key"), expected);
    EXPECT_EQ(v->bar(8)->getOpacity(), Instrument::kBarMark);
    EXPECT_EQ(v->bar(1)->getOpacity(), 255);
    // No time has passed since the slide, so every struck bar's burst is still present: one for
    // each of the eight bars.
    int twinkles = 0;
    for (auto* p : findAll<ParticleSystem>()) {
        if (p->getPlistFile() != "complet.plist") continue;
        ++twinkles;
        EXPECT_EQ(p->getTotalParticles(), Instrument::kBarTwinkleParticles);
    }
    EXPECT_EQ(twinkles, 8);
    release(worldPos(v->bar(8)));
    EXPECT_EQ(v->bar(8)->getOpacity(), 255) << "a lifted finger leaves a bar marked";
    advance(1.5);
    EXPECT_TRUE(findAll<ParticleSystem>().empty()) << "bursts pile up";

    // striking a bar again fades out its own ring first
    tap(worldPos(v->bar(3)));
    tap(worldPos(v->bar(3)));
    const auto plays = callsNamed("playEffect");
    const auto fades = callsNamed("stopEffectWithFade");
    ASSERT_FALSE(fades.empty());
    // The last play is the second tap on bar 3, so the one before it is the first tap, whose ring
    // has to be the one faded. Only the latest fade is looked at, since bar 3 had already sounded
    // during the swipe.
    EXPECT_EQ(fades.back().id, plays[plays.size() - 2].id);
}

// The press is at a spot where the black key overlaps a white one, and the exact comparison of
// effects shows that the white key below stays silent.
TEST_F(InstrumentTest, BlackKeysWinOverWhiteAndAHeldKeyDoesNotRepeat) {
    auto* v = open();
    ASSERT_NE(v, nullptr);
    goTo(v, Instrument::kPiano);
    audio().clear();
    // the black key between C and D lies over both
    const Vec2 black = worldPos(v->pianoKey(9));
    ASSERT_TRUE(v->pianoKey(1)->getBoundingBox().containsPoint(v->pianoKey(9)->getPosition() + Vec2{0, 10}) ||
                v->pianoKey(2)->getBoundingBox().containsPoint(v->pianoKey(9)->getPosition()));
    press(black);
    EXPECT_EQ(effects(), std::vector<std::string>{"Piano_black1.mp3"});
    EXPECT_EQ(v->pianoKey(9)->getFileName(), "pianokey9on.png");
    // A shift of two units left and one up stays on the same key, so the count of effects must
    // remain 1.
    move(black + Vec2{-2, 1});  // a finger held still
    EXPECT_EQ(effects().size(), 1u);
    // sliding onto the white key beside the black one (left of it) sounds the white key
    move(worldPos(v->pianoKey(2)) + Vec2{-80, 0});
    EXPECT_EQ(effects().back(), "Piano_white2.mp3");
    EXPECT_EQ(v->pianoKey(9)->getFileName(), "pianokey9off.png");
    // Sliding back sounds the black key a second time: leaving it had let it go, so this is a new
    // strike and not a held key.
    move(black);
    EXPECT_EQ(effects().back(), "Piano_black1.mp3");
    release(black);
    // All thirteen keys are checked, not just the last one, so a key left marked anywhere along
    // the slide would be found.
    for (int k = 1; k <= 13; ++k) EXPECT_EQ(v->pianoKey(k)->getOpacity(), 255) << k;
    EXPECT_EQ(v->pianoKey(9)->getFileName(), "pianokey9off.png");
}

// The cancel is reported over the next button on purpose. If it were handled like a release, the
// instrument would change; it has to lift the key and do nothing more.
TEST_F(InstrumentTest, ACancelledTouchLiftsThePressedKeyAndPressesNoButton) {
    auto* v = open();
    ASSERT_NE(v, nullptr);
    goTo(v, Instrument::kPiano);
    const Vec2 key = worldPos(v->pianoKey(3)) + Vec2{-80, 0};
    press(key);
    ASSERT_EQ(v->pianoKey(3)->getFileName(), "pianokey3on.png");
    // a host dialog takes the finger away mid-press, over the next button
    Director::instance().getEventDispatcher().dispatchTouchCancelled(0, key, worldPos(v->nextButton()));
    EXPECT_EQ(v->pianoKey(3)->getFileName(), "pianokey3off.png") << "the key stays lit after a cancel";
    EXPECT_EQ(v->pianoKey(3)->getOpacity(), 255);
    EXPECT_EQ(v->instrument(), Instrument::kPiano) << "a cancel acted as a press of next";
}

TEST_F(InstrumentTest, PianoSongsReplaceTheMusicAndLeavingRestoresItsVolume) {
    auto* v = open();
    ASSERT_NE(v, nullptr);
    goTo(v, Instrument::kPiano);
    // Button 6 starts lit. It is the speaker switch, unlike the song buttons, and is expected to
    // stay lit when a song's button goes dark.
    ASSERT_EQ(v->pianoButton(6)->getTag(), Instrument::kOn);
    tap(worldPos(v->pianoButton(1)));
    advance(0.45);
    EXPECT_EQ(audio().currentMusic(), "KeyMusic1.mp3");
    EXPECT_TRUE(IsBgChange);
    EXPECT_EQ(v->currentSong(), 1);
    tap(worldPos(v->pianoButton(2)));
    advance(0.45);
    // At most one song is lit: choosing song 2 darkens button 1 and replaces its music without a
    // separate tap to stop it.
    EXPECT_EQ(v->pianoButton(1)->getTag(), Instrument::kOff);
    EXPECT_EQ(v->pianoButton(1)->getFileName(), "pianobtn1off.png");
    EXPECT_EQ(v->pianoButton(2)->getFileName(), "pianobtn2on.png");
    EXPECT_EQ(audio().currentMusic(), "KeyMusic2.mp3");
    // the lit song off: the game music loops again at its level
    tap(worldPos(v->pianoButton(2)));
    advance(0.45);
    EXPECT_EQ(audio().currentMusic(), "music_game.mp3");
    EXPECT_FALSE(IsBgChange);
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.1f);
    // The game music is playing at 0.1 here, so switching the speaker off has a visible effect, a
    // drop to 0. That silence is what the back key at the end of the test has to undo.
    tap(worldPos(v->pianoButton(6)));
    advance(0.45);
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.0f);
    // a song keeps playing when the child leaves to the left, and its button stays lit
    tap(worldPos(v->pianoButton(3)));
    advance(0.45);
    // The trumpet is reached with the previous button. Leaving in that direction keeps the song,
    // while leaving towards the guitar brings the game music back.
    goTo(v, Instrument::kTrumpet);
    EXPECT_EQ(audio().currentMusic(), "KeyMusic3.mp3");
    goTo(v, Instrument::kPiano);
    EXPECT_EQ(v->pianoButton(3)->getTag(), Instrument::kOn);
    // leaving by the back key: the menu's music is not left silent
    pressBack();
    advance(0.5);
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.1f);
}

TEST_F(InstrumentTest, ASongsButtonStaysLitWhileItPlaysAndGoesDarkWhenItEnds) {
    auto* v = open();
    ASSERT_NE(v, nullptr);
    goTo(v, Instrument::kPiano);
    for (int k = 1; k <= 6; ++k) EXPECT_GE(v->pianoButton(k)->getContentSize().width, 80) << "button " << k;
    tap(worldPos(v->pianoButton(4)));
    // Three seconds are far longer than a press animation, so a button still lit now is lit
    // because of the song.
    advance(3.0);
    EXPECT_EQ(v->pianoButton(4)->getFileName(), "pianobtn4on.png") << "lit while the tune plays";
    ASSERT_NE(recordingAudio(), nullptr);
    // Makes the recorded music end as a tune does when it runs out. No button is touched, so the
    // screen has to notice the end by itself within the wait that follows.
    recordingAudio()->endMusic();
    advance(0.5);
    EXPECT_EQ(v->pianoButton(4)->getTag(), Instrument::kOff);
    EXPECT_EQ(v->pianoButton(4)->getFileName(), "pianobtn4off.png");
    EXPECT_EQ(v->currentSong(), 0);
    EXPECT_EQ(v->pianoButton(6)->getTag(), Instrument::kOn) << "the speaker switch is no song";
    // pressed again, the song plays again from a dark button
    tap(worldPos(v->pianoButton(4)));
    advance(0.45);
    EXPECT_EQ(v->pianoButton(4)->getTag(), Instrument::kOn);
    EXPECT_EQ(audio().currentMusic(), "KeyMusic4.mp3");
}

TEST_F(InstrumentTest, LeavingThePianoToTheRightRestoresTheGameMusicAndMutedMusicStaysMuted) {
    isMusicOnOff = true;
    auto* v = open();
    ASSERT_NE(v, nullptr);
    goTo(v, Instrument::kPiano);
    // The level is read and compared with itself later, so the check holds whatever volume muted
    // music has.
    const float before = audio().backgroundMusicVolume();
    tap(worldPos(v->pianoButton(6)));
    advance(0.45);
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), before) << "the switch changed muted music";
    tap(worldPos(v->pianoButton(4)));
    advance(0.45);
    // Leaving to the right ends the song for good, which is why the buttons are back in their
    // starting state on the return to the piano.
    goTo(v, Instrument::kGuitar);
    EXPECT_EQ(audio().currentMusic(), "music_game.mp3");
    EXPECT_FALSE(IsBgChange);
    // The guitar is the last instrument, so next is dim here, just as previous is dim on the
    // xylophone at the other end.
    EXPECT_EQ(v->nextButton()->getOpacity(), Instrument::kDimOpacity);
    // coming back from the guitar resets the buttons
    goTo(v, Instrument::kPiano);
    EXPECT_EQ(v->pianoButton(4)->getTag(), Instrument::kOff);
    EXPECT_EQ(v->pianoButton(6)->getTag(), Instrument::kOn);
    EXPECT_EQ(v->currentSong(), 0);
    goTo(v, Instrument::kXylophone);
    EXPECT_EQ(v->previousButton()->getOpacity(), Instrument::kDimOpacity);
}

TEST_F(InstrumentTest, DrumsIgnoreSlidesAndTheGuitarStrumsEveryString) {
    auto* v = open();
    ASSERT_NE(v, nullptr);
    goTo(v, Instrument::kDrums);
    audio().clear();
    press(worldPos(v->drum(6)));
    // The slide from drum 6 to drum 2 adds no sound: a drum answers only to a finger coming down
    // on it.
    move(worldPos(v->drum(2)));
    release(worldPos(v->drum(2)));
    EXPECT_EQ(effects(), std::vector<std::string>{"Drum_key6.mp3"});

    goTo(v, Instrument::kGuitar);
    audio().clear();
    // The strings are elements 9 to 16. Starting and ending 12 units outside the outer two makes
    // the path cross all eight, and element 9 plays Guitar_Tar1, element 16 Guitar_Tar8.
    const Vec2 left = worldPos(v->guitarElement(9)) + Vec2{-12, 0};
    const Vec2 right = worldPos(v->guitarElement(16)) + Vec2{12, 0};
    press(left);
    move(right);  // one frame across all eight strings
    std::vector<std::string> expected;
    for (int k = 1; k <= 8; ++k) expected.push_back("Guitar_Tar" + std::to_string(k) + ".mp3");
    EXPECT_EQ(effectsLike("Guitar_Tar"), expected);
    release(right);
    // a chord button
    tap(worldPos(v->guitarElement(5)));
    EXPECT_EQ(effects().back(), "Guitar_5.mp3");
}

// Covers all sixteen elements, the buttons and the strings, in two rounds. The first round must
// cause no fade at all, and the second exactly one for each element.
TEST_F(InstrumentTest, EveryGuitarButtonAndStringRingsInItsOwnVoice) {
    auto* v = open();
    ASSERT_NE(v, nullptr);
    goTo(v, Instrument::kGuitar);
    audio().clear();
    auto strikeAll = [&] {
        for (int k = 1; k <= 16; ++k) {
            tap(worldPos(v->guitarElement(k)));
            advance(0.3);  // its pulse or fade is over
        }
    };
    strikeAll();
    const auto rings = callsNamed("playEffect");
    ASSERT_EQ(rings.size(), 16u);
    EXPECT_TRUE(callsNamed("stopEffectWithFade").empty()) << "one element's strike cut another's ring";
    // struck again, each fades out its own first ring, and only that
    strikeAll();
    const auto fades = callsNamed("stopEffectWithFade");
    ASSERT_EQ(fades.size(), 16u);
    // Both lists are in striking order, so entry k belongs to element k + 1 in each: the fade
    // caused by its second strike must carry the id of its first ring.
    for (std::size_t k = 0; k < 16; ++k) EXPECT_EQ(fades[k].id, rings[k].id) << "element " << k + 1;
}

}  // namespace
