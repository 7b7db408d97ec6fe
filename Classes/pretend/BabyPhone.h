#pragma once

#include <array>
#include <string>

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

/// The toy phone (menu entry 1): a twelve-key pad typing into the display, a call button that
/// rings the princess, who answers and talks, and her own call back when the phone is left
/// alone. A 0.2 s tick counts idle time (her call back) and time since the last change of state
/// (the watchdog that puts the phone back to rest).
class BabyPhone : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    static constexpr int kKeys = 12;
    static constexpr int kLabels = 12;
    /// Characters the display shows before it starts shifting to the left.
    static constexpr int kDisplayWidth = 8;
    static constexpr float kTickSec = 0.2f;
    /// 6 s without a touch (while she is not on screen) make her call 5 s later.
    static constexpr int kIdleTicksToCall = 30;
    static constexpr float kCallDelaySec = 5.0f;
    /// 20 s after the last change of state the phone goes back to rest.
    static constexpr int kWatchdogTicks = 100;
    /// After this many of her calls in a row went unanswered she waits for the next touch.
    static constexpr int kUnansweredCallsBeforeQuiet = 3;

    /// The hang-up button takes taps only this long after it appears (or moves): the second tap
    /// of a double tap on the call button lands where it appears.
    static constexpr float kHangUpArmSec = 0.5f;
    /// "Princess_Talking.mp3" lasts this long: her mouth moves for the phrase, not for its cue.
    static constexpr float kPhraseSec = 2.53f;
    /// The talking cues: four of 4 s on a call the child makes, one of 5 s on her call answered.
    static constexpr float kCallTalkSec = 4.0f;
    static constexpr int kCallTalks = 4;
    static constexpr float kAnswerTalkSec = 5.0f;
    /// Touching her on a call: a giggle and a wiggle (its action's tag).
    static constexpr const char* kGiggleSound = "Giggle.mp3";
    static constexpr int kGiggleTag = 71;

    static constexpr engine::Vec2 kHangUpCentre{384.5f, 264.49f};
    static constexpr engine::Vec2 kHangUpLeft{304.13f, 260.41f};
    static constexpr engine::Vec2 kPrincessCaptionLeft{297.14f, 835.97f};
    static constexpr engine::Vec2 kPrincessCaptionCentre{397.14f, 835.97f};

    /// The character key k (1 to 12) types.
    static char keyCharacter(int k);
    /// Where key k (1 to 12) stands on the phone layer.
    static engine::Vec2 keyPosition(int k);

    // ---- the phone's moments -------------------------------------------------------------
    /// The outgoing call begins (the dialling screen).
    void callmainscreen();
    /// The princess speaks: her caption moves to the centre and her mouth moves.
    void jshoncalling();
    /// The princess calls: the phone rocks and rings, answer and hang-up show.
    void receivecalling();
    /// Back to rest.
    void cansalbtn();

    // ---- for tests -------------------------------------------------------------------------
    [[nodiscard]] engine::Layer* phoneLayer() const { return phoneLayer_; }
    [[nodiscard]] engine::Sprite* background() const { return background_; }
    [[nodiscard]] engine::Sprite* key(int k) const { return keys_[std::size_t(k - 1)]; }
    [[nodiscard]] engine::Label* label(int i) const { return labels_[std::size_t(i - 1)]; }
    [[nodiscard]] engine::Sprite* idleScreen() const { return idleScreen_; }
    [[nodiscard]] engine::Sprite* callScreen() const { return callScreen_; }
    [[nodiscard]] engine::Sprite* callButton() const { return callButton_; }
    [[nodiscard]] engine::Sprite* hangUpButton() const { return hangUpButton_; }
    [[nodiscard]] engine::Sprite* answerButton() const { return answerButton_; }
    [[nodiscard]] engine::Sprite* isCallingCaption() const { return isCallingCaption_; }
    [[nodiscard]] engine::Sprite* princessCaption() const { return princessCaption_; }
    [[nodiscard]] engine::Sprite* callingCaption() const { return callingCaption_; }
    [[nodiscard]] engine::Sprite* princess() const { return princess_; }
    [[nodiscard]] engine::Sprite* mouth() const { return mouth_; }
    [[nodiscard]] engine::Sprite* closedEyes() const { return closedEyes_; }
    [[nodiscard]] engine::Node* keyVoice() const { return keyVoice_; }
    [[nodiscard]] int idleTicks() const { return idleTicks_; }
    [[nodiscard]] int watchdogTicks() const { return watchdogTicks_; }
    [[nodiscard]] int typedCount() const { return typedCount_; }
    [[nodiscard]] float nextDisplayX() const { return nextDisplayX_; }
    [[nodiscard]] int unansweredCalls() const { return unansweredCalls_; }
    [[nodiscard]] bool hangUpArmed() const { return hangUpArmed_; }
    /// The digits the display shows now, left to right.
    [[nodiscard]] std::string displayText() const;

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

private:
    void tick();
    void clearTicks();
    void pressKey(int k);
    void hangUp();
    void answer();
    void call();
    /// Stops whatever the phone is saying: the background's cues, the key's spoken digit, all effects.
    void hush();
    void stopMouth();
    void straightenPhone();
    void showRest();
    void setLabelsVisible(bool on);
    void setKeysVisible(bool on);
    void giggle();
    /// Shows the hang-up button at `at`, arming it kHangUpArmSec later.
    void showHangUp(engine::Vec2 at);
    /// Whether a call is on (dialling, talking, ringing or answered) or about to be dialled.
    [[nodiscard]] bool callInProgress() const;

    engine::Sprite* background_ = nullptr;
    engine::Layer* phoneLayer_ = nullptr;
    engine::Sprite* idleScreen_ = nullptr;
    engine::Sprite* callButton_ = nullptr;
    std::array<engine::Sprite*, kKeys> keys_{};
    std::array<engine::Label*, kLabels> labels_{};
    engine::Sprite* displayStrip_ = nullptr;
    engine::Sprite* callScreen_ = nullptr;
    engine::Sprite* hangUpButton_ = nullptr;
    engine::Sprite* answerButton_ = nullptr;
    engine::Sprite* isCallingCaption_ = nullptr;
    engine::Sprite* princessCaption_ = nullptr;
    engine::Sprite* callingCaption_ = nullptr;
    engine::Sprite* princess_ = nullptr;
    engine::Sprite* mouth_ = nullptr;
    engine::Sprite* closedEyes_ = nullptr;
    /// Carries the spoken digit after a key's beep, so the next key or a call cuts it.
    engine::Node* keyVoice_ = nullptr;

    int idleTicks_ = 0;
    int watchdogTicks_ = 0;
    int typedCount_ = 0;
    float nextDisplayX_ = 0;
    int unansweredCalls_ = 0;
    bool hangUpArmed_ = false;
    // what the talking cue of the call now on holds: her mouth follows it
    int talkPhrases_ = 1;
    float talkCueSec_ = kAnswerTalkSec;
};
