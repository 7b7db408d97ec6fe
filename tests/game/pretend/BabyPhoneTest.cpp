#include "pretend/BabyPhone.h"

#include "BoardTestSupport.h"
#include "common/SoftBounce.h"

using namespace engine;

namespace {

class BabyPhoneTest : public BoardTest {
protected:
    BabyPhone* open() {
        auto* phone = openActivity<BabyPhone>(1);
        EXPECT_NE(phone, nullptr);
        phone_ = phone;
        return phone;
    }
    void pressKey(int k) { tap(worldCentre(phone_->key(k))); }
    void press(Sprite* button) { tap(worldCentre(button)); }
    /// A touch far from every part of the phone.
    void touchOutside() { tap({30, 200}); }

    [[nodiscard]] bool atRest() const {
        return phone_->idleScreen()->isVisible() && phone_->callButton()->isVisible() &&
               !phone_->callScreen()->isVisible() && !phone_->hangUpButton()->isVisible() &&
               !phone_->answerButton()->isVisible() && !phone_->princess()->isVisible() &&
               phone_->label(1)->isVisible() && phone_->phoneLayer()->getRotation() == 0.0f;
    }
    [[nodiscard]] bool ringing() const {
        return phone_->answerButton()->isVisible() && phone_->hangUpButton()->isVisible() &&
               phone_->isCallingCaption()->isVisible() && phone_->hangUpButton()->getPosition() == BabyPhone::kHangUpLeft;
    }
    /// Times (game seconds) at which `file` was played as an effect.
    [[nodiscard]] std::vector<double> playTimes(const std::string& file) const {
        std::vector<double> out;
        for (const auto& c : audio().calls())
            if (c.call == "playEffect" && c.file == file) out.push_back(c.timeSec);
        return out;
    }
    /// Whether the last start of `file` has been stopped (by id or by stopping all effects).
    [[nodiscard]] bool lastPlayStopped(const std::string& file) const {
        const auto& calls = audio().calls();
        std::uint32_t id = 0;
        std::size_t at = 0;
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].call == "playEffect" && calls[i].file == file) id = calls[i].id, at = i;
        for (std::size_t i = at + 1; i < calls.size(); ++i)
            if ((calls[i].call == "stopEffect" && calls[i].id == id) || calls[i].call == "stopAllEffects") return true;
        return false;
    }

    BabyPhone* phone_ = nullptr;
};

TEST_F(BabyPhoneTest, TheDisplayShowsTheLastEightCharactersAndSaysEachKey) {
    ASSERT_NE(open(), nullptr);
    // 1 2 3 4 5 6 7 8, then * 0 #: the display shifts left from the ninth on
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12}) {
        pressKey(k);
        advance(0.45);
    }
    EXPECT_EQ(phone_->typedCount(), 11);
    EXPECT_EQ(phone_->displayText(), "45678*0#");
    for (int i = 1; i <= 8; ++i) {
        EXPECT_FLOAT_EQ(phone_->label(i)->getPositionX(), 245.0f + 40.0f * float(i - 1)) << "label " << i;
        EXPECT_FLOAT_EQ(phone_->label(i)->getPositionY(), 836.97f);
    }
    EXPECT_FLOAT_EQ(phone_->nextDisplayX(), 245.0f + 8 * 40.0f);
    for (int i = 9; i <= 12; ++i) EXPECT_EQ(phone_->label(i)->getString(), "");

    // each key beeps, then says what it typed; the next key cuts the word short
    audio().clear();
    pressKey(5);
    pressKey(12);
    advance(0.5);
    EXPECT_EQ(effectsNow(), (std::vector<std::string>{"Bip1.mp3", "Bip1.mp3", "Phone_hash.mp3"}));
    const auto beep = playTimes("Bip1.mp3").back();
    EXPECT_NEAR(playTimes("Phone_hash.mp3").front() - beep, 0.2, 0.02);
    EXPECT_EQ(phone_->displayText(), "678*0#5#");
}

TEST_F(BabyPhoneTest, TouchesLessThanSixSecondsApartKeepHerFromCallingAndElevenQuietSecondsMakeHerCall) {
    ASSERT_NE(open(), nullptr);
    // (the watchdog's rest every 20 s also clears the idle count and cancels a pending call:
    // the quiet below lies between its runs at 20 s and 40 s)
    for (int i = 0; i < 5; ++i) {
        advance(5.5);
        touchOutside();
    }
    EXPECT_TRUE(atRest());

    // 6 s of quiet schedule her call for 5 s later; a touch after that does not cancel it
    const double quietFrom = now();
    advance(6.2);
    touchOutside();
    // (the 0.2 s tick makes it 10.8 to 11 s)
    advance(quietFrom + 10.7 - now());
    EXPECT_TRUE(atRest());
    advance(0.4);
    ASSERT_TRUE(ringing());
    EXPECT_FALSE(phone_->label(1)->isVisible());
    EXPECT_FALSE(phone_->callButton()->isVisible());
    EXPECT_EQ(effectsNow().back(), "Ring.mp3");
    EXPECT_GT(phone_->phoneLayer()->getNumberOfRunningActions(), 0u);

    // keys under the call screen do not answer while the hang-up button shows
    const int typed = phone_->typedCount();
    pressKey(5);
    EXPECT_EQ(phone_->typedCount(), typed);

    // the ring restarts every 3 s and is silent after 18 s; the watchdog puts the phone to rest at 20 s
    const double ringFrom = now() - 0.1;
    advance(17.0);
    EXPECT_EQ(playTimes("Ring.mp3").size(), 6u);
    advance(1.2);
    EXPECT_TRUE(lastPlayStopped("Ring.mp3"));
    EXPECT_TRUE(ringing());
    advance(ringFrom + 20.1 - now());
    EXPECT_TRUE(atRest());
    EXPECT_EQ(playTimes("Ring.mp3").size(), 6u);
}

TEST_F(BabyPhoneTest, AnOutgoingCallTalksAndReturnsToRestTwentySecondsAfterItBegan) {
    ASSERT_NE(open(), nullptr);
    pressKey(7);
    advance(0.5);
    audio().clear();
    const double start = now();
    press(phone_->callButton());
    EXPECT_EQ(effectsNow(), (std::vector<std::string>{"Bip2.mp3", "telephone_ring_4.mp3"}));
    EXPECT_TRUE(phone_->callScreen()->isVisible());
    EXPECT_TRUE(phone_->callingCaption()->isVisible());
    EXPECT_FALSE(phone_->label(1)->isVisible());
    EXPECT_EQ(phone_->princessCaption()->getPosition(), BabyPhone::kPrincessCaptionLeft);

    advance(2.3);
    EXPECT_FALSE(phone_->callingCaption()->isVisible());
    EXPECT_EQ(phone_->princessCaption()->getPosition(), BabyPhone::kPrincessCaptionCentre);
    EXPECT_EQ(phone_->mouth()->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(playTimes("Princess_Talking.mp3").size(), 1u);
    // keys and the call button stay dead through the call
    pressKey(7);
    EXPECT_EQ(phone_->typedCount(), 1);

    advance(start + 19.9 - now());
    EXPECT_FALSE(atRest());
    EXPECT_EQ(playTimes("Princess_Talking.mp3").size(), 4u);
    advance(0.2);
    EXPECT_TRUE(atRest());
    EXPECT_EQ(phone_->mouth()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(phone_->mouth()->getFileName(), "Calling_Mouth_1.png");
    EXPECT_EQ(phone_->displayText(), "7") << "the display comes back unchanged";
}

TEST_F(BabyPhoneTest, HangingUpEarlyMeansSheNeverTalksAndHerLaterCallIsNotCutShort) {
    ASSERT_NE(open(), nullptr);
    audio().clear();
    const double start = now();
    press(phone_->callButton());
    advance(1.0);
    press(phone_->hangUpButton());
    EXPECT_TRUE(atRest());
    EXPECT_EQ(effectsNow().back(), "phone_hang_up_1.mp3");

    // no touch from here: her call comes 11 s after the hang-up
    const double hungUp = now();
    advance(hungUp + 11.1 - now());
    ASSERT_TRUE(ringing());
    EXPECT_TRUE(playTimes("Princess_Talking.mp3").empty()) << "she never talked on the refused call";
    // 20 s after the first call (the rest it had pending) the phone still rings, with its answer button
    advance(start + 20.5 - now());
    EXPECT_TRUE(ringing());
    EXPECT_FALSE(lastPlayStopped("Ring.mp3"));
}

TEST_F(BabyPhoneTest, AfterManyCallsTheMouthOnlyMovesWhileSheTalks) {
    ASSERT_NE(open(), nullptr);
    for (int i = 0; i < 5; ++i) {
        press(phone_->callButton());
        advance(2.5);
        EXPECT_EQ(phone_->mouth()->getNumberOfRunningActions(), 1u) << "call " << i;
        press(phone_->hangUpButton());
        advance(0.5);
        EXPECT_EQ(phone_->mouth()->getNumberOfRunningActions(), 0u) << "after hang-up " << i;
        EXPECT_EQ(phone_->mouth()->getFileName(), "Calling_Mouth_1.png");
    }
    // dialling again: the mouth is still until she picks up
    press(phone_->callButton());
    advance(1.0);
    EXPECT_EQ(phone_->mouth()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(phone_->mouth()->getFileName(), "Calling_Mouth_1.png");
    // a hang-up inside the mouth's first 0.1 s also leaves it still
    advance(1.05);
    press(phone_->hangUpButton());
    advance(0.5);
    EXPECT_EQ(phone_->mouth()->getNumberOfRunningActions(), 0u);
}

TEST_F(BabyPhoneTest, AnsweringHerCallTalksFiveSecondsThenRests) {
    ASSERT_NE(open(), nullptr);
    phone_->receivecalling();
    stepFrames(1);
    ASSERT_TRUE(ringing());
    advance(1.0);
    audio().clear();
    press(phone_->answerButton());
    EXPECT_EQ(effectsNow(), (std::vector<std::string>{"phone_pick_up_3.mp3", "Princess_Talking.mp3"}));
    EXPECT_FALSE(phone_->answerButton()->isVisible());
    EXPECT_EQ(phone_->hangUpButton()->getPosition(), BabyPhone::kHangUpCentre);
    EXPECT_EQ(phone_->phoneLayer()->getRotation(), 0.0f);
    EXPECT_EQ(phone_->phoneLayer()->getNumberOfRunningActions(), 0u);
    advance(0.5);
    EXPECT_EQ(phone_->mouth()->getNumberOfRunningActions(), 1u);
    EXPECT_FALSE(phone_->isCallingCaption()->isVisible());
    advance(4.6);
    EXPECT_TRUE(atRest());
    EXPECT_TRUE(lastPlayStopped("Princess_Talking.mp3"));
}

TEST_F(BabyPhoneTest, LeftAloneSheCallsThreeTimesThenWaitsForATouch) {
    ASSERT_NE(open(), nullptr);
    auto ringCount = [&] { return playTimes("Ring.mp3").size() / 6; };
    // each unanswered call: 11 s of quiet, 20 s of ringing until the watchdog
    advance(3 * 31.0 + 1.0);
    EXPECT_EQ(ringCount(), 3u);
    EXPECT_EQ(phone_->unansweredCalls(), 3);
    advance(60.0);
    EXPECT_EQ(ringCount(), 3u);
    EXPECT_TRUE(atRest());
    // a touch wakes her up again
    touchOutside();
    advance(11.2);
    EXPECT_TRUE(ringing());
}

TEST_F(BabyPhoneTest, TheSecondTapOfADoubleTapOnCallOrAnswerIsNoHangUp) {
    ASSERT_NE(open(), nullptr);
    const Vec2 callAt = worldCentre(phone_->callButton());
    press(phone_->callButton());
    const double first = now();
    // the second tap of a double tap, then a slower one, land on the hang-up where the call button was
    for (double at : {0.12, 0.25}) {
        advance(first + at - now());
        tap(callAt);
        EXPECT_TRUE(phone_->hangUpButton()->isVisible()) << "tap at " << at;
        EXPECT_FALSE(atRest());
    }
    EXPECT_TRUE(SoftBounce::isBouncing(phone_->hangUpButton())) << "the refused tap still shows it was felt";
    EXPECT_FALSE(effectPlayed("phone_hang_up_1.mp3"));
    advance(0.5);
    ASSERT_TRUE(phone_->hangUpArmed());
    tap(callAt);
    EXPECT_TRUE(atRest());

    // her call: answering moves the hang-up under the finger, which is refused again for a moment
    phone_->receivecalling();
    advance(1.0);
    press(phone_->answerButton());
    tap(worldCentre(phone_->hangUpButton()));
    EXPECT_TRUE(phone_->hangUpButton()->isVisible());
    advance(0.6);
    press(phone_->hangUpButton());
    EXPECT_TRUE(atRest());
}

TEST_F(BabyPhoneTest, HerMouthMovesWhileHerPhraseSoundsAndRestsForTheRestOfEachCue) {
    ASSERT_NE(open(), nullptr);
    // whether the mouth's picture changes in the next `seconds`, looked at every frame
    auto moves = [&](double seconds) {
        std::string first = phone_->mouth()->getFileName();
        bool changed = false;
        for (int i = 0; i < int(seconds * 60); ++i) {
            stepFrames(1);
            changed = changed || phone_->mouth()->getFileName() != first;
        }
        return changed;
    };
    press(phone_->callButton());
    advance(2.0);  // she picks up: the first 4 s talking cue begins
    EXPECT_TRUE(moves(2.3)) << "talking with her phrase";
    advance(0.3);  // the phrase (2.53 s) is over
    EXPECT_EQ(phone_->mouth()->getFileName(), "Calling_Mouth_1.png");
    EXPECT_FALSE(moves(1.2)) << "silent till the next cue";
    EXPECT_TRUE(moves(1.0)) << "the next cue's phrase";

    // answering her call: one 5 s cue, one phrase
    press(phone_->hangUpButton());
    phone_->receivecalling();
    advance(0.6);
    press(phone_->answerButton());
    EXPECT_TRUE(moves(2.3));
    advance(0.3);
    EXPECT_FALSE(moves(2.0));
    EXPECT_FALSE(atRest()) << "the call itself lasts its 5 s";
}

TEST_F(BabyPhoneTest, HerCallIsDroppedWhenItWouldLandOverACallTheChildIsMaking) {
    ASSERT_NE(open(), nullptr);
    press(phone_->callButton());
    // her call was already on its way when the child dialled
    phone_->receivecalling();
    stepFrames(1);
    EXPECT_FALSE(ringing());
    EXPECT_FALSE(phone_->answerButton()->isVisible());
    EXPECT_EQ(phone_->hangUpButton()->getPosition(), BabyPhone::kHangUpCentre);
    EXPECT_FALSE(effectPlayed("Ring.mp3"));
    EXPECT_EQ(phone_->unansweredCalls(), 0);
    advance(2.5);
    phone_->receivecalling();
    EXPECT_FALSE(ringing()) << "nor while she talks";
    EXPECT_TRUE(phone_->princessCaption()->isVisible());
}

TEST_F(BabyPhoneTest, TouchingHerOnACallMakesHerGiggleAndWiggle) {
    ASSERT_NE(open(), nullptr);
    touchOutside();
    EXPECT_FALSE(effectPlayed(BabyPhone::kGiggleSound)) << "nobody to touch at rest";
    press(phone_->callButton());
    advance(2.5);
    // her face, well above the hang-up button
    const Rect box = phone_->princess()->getBoundingBox();
    tap(phone_->phoneLayer()->convertToWorldSpace({box.midX(), box.maxY() - 60}));
    EXPECT_TRUE(effectPlayed(BabyPhone::kGiggleSound));
    EXPECT_NE(phone_->princess()->getActionByTag(BabyPhone::kGiggleTag), nullptr);
    EXPECT_FALSE(atRest()) << "the call goes on";
    advance(0.6);
    EXPECT_FLOAT_EQ(phone_->princess()->getRotation(), 0.0f);
}

}  // namespace
