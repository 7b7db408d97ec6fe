#include "pretend/BabyPhone.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/BoardWord.h"
#include "common/CommonBackdrop.h"
#include "common/SoftBounce.h"
#include "common/SoundCueAction.h"
#include "common/Squeeze.h"
#include "pretend/PhoneLayout.h"

using namespace engine;
using phonelayout::addSprite;
using phonelayout::kPhoneAt;
using phonelayout::kScreenAt;
using board::numberedFile;

namespace {

constexpr Vec2 kAnswerAt{454.13f, 260.41f};
constexpr Vec2 kIsCallingCaptionAt{380.01f, 838.96f};
constexpr Vec2 kCallingCaptionAt{460.01f, 833.96f};
constexpr Vec2 kPrincessAt{392, 421.5f};
constexpr float kDisplayY = 836.97f;
// the display strip behind the eight places (x 245..525)
constexpr Vec2 kDisplayStripAt{385, kDisplayY};
// the characters are a size smaller than the 40 between places, so neighbours never touch; the
// narrow star is drawn larger and a little lower, so it fills its place like a digit
constexpr float kDigitSize = 60;
constexpr float kStarScale = 1.4f;
constexpr Vec2 kStarAnchor{0.5f, 0.64f};
constexpr float kDisplayStartX = 245;
constexpr float kDisplayPitch = 40;
// plum digits with a white rim read on the pink screen and over the phone's bezel alike
constexpr Color4B kDigitColour{122, 38, 104, 255};
constexpr Color4B kDigitOutline{255, 255, 255, 255};

// timer keys: one per moment, so a new schedule replaces the old one
const std::string kTickKey = "tick";
const std::string kReceiveKey = "receivecalling";
const std::string kSpeakKey = "jshoncalling";
const std::string kRestKey = "cansalbtn";
const std::string kDialKey = "callmainscreen";
const std::string kArmKey = "armHangUp";

const std::vector<std::string> kMouthFrames{"Calling_Mouth_1.png", "Calling_Mouth_2.png", "Calling_Mouth_3.png",
                                            "Calling_Mouth_4.png"};
constexpr float kMouthFrameSec = 0.12f;
constexpr float kMouthLeadSec = 0.1f;

// the spoken name of what key k types
std::string keyVoiceFile(int k) {
    if (k <= 9) return numberedFile("Number_%d.mp3", k);
    if (k == 10) return "Phone_star.mp3";
    if (k == 11) return "Phone_zero.mp3";
    return "Phone_hash.mp3";
}

}  // namespace

RefPtr<Scene> BabyPhone::createScene() { return makeScreenScene<BabyPhone>(); }

char BabyPhone::keyCharacter(int k) {
    if (k >= 1 && k <= 9) return char('0' + k);
    if (k == 10) return '*';
    if (k == 11) return '0';
    return '#';
}

// Three keys to a row, 150 apart, with rows 120 apart going down. Key 1 is at (230, 750), key 5 at
// (380, 630) and key 12 at (530, 390).
Vec2 BabyPhone::keyPosition(int k) {
    return {230.0f + 150.0f * float((k - 1) % 3), 750.0f - 120.0f * float((k - 1) / 3)};
}

bool BabyPhone::init() {
    if (!initActivity()) return false;

    background_ = addCommonBackdrop(this);

    // every part of the phone lives on one layer, so it all rocks together when she calls
    auto layer = Layer::create();
    addChild(layer.get(), 0);
    phoneLayer_ = layer.get();
    addSprite(phoneLayer_, "phone.png", kPhoneAt);
    idleScreen_ = addSprite(phoneLayer_, "pinkscreen.png", kScreenAt);
    callButton_ = addSprite(phoneLayer_, "callbtn.png", kHangUpCentre);
    for (int k = 1; k <= kKeys; ++k) {
        keys_[std::size_t(k - 1)] = addSprite(phoneLayer_, numberedFile("%dbtn.png", k), keyPosition(k));
    }

    displayStrip_ = addSprite(phoneLayer_, "Phone_display.png", kDisplayStripAt);
    nextDisplayX_ = kDisplayStartX;
    for (auto& label : labels_) {
        auto l = Label::createWithTTF("", "VogueBold.ttf", kDigitSize);
        l->setTextColor(kDigitColour);
        l->enableOutline(kDigitOutline, 3);
        addChild(l.get(), 0);
        label = l.get();
    }

    callScreen_ = addSprite(phoneLayer_, "bluescreen.png", kScreenAt, false);
    hangUpButton_ = addSprite(phoneLayer_, "callcutbtn.png", kHangUpCentre, false);
    answerButton_ = addSprite(phoneLayer_, "callpickbtn.png", kAnswerAt, false);
    isCallingCaption_ = addSprite(phoneLayer_, "princessiscalling.png", kIsCallingCaptionAt, false);
    princessCaption_ = addSprite(phoneLayer_, "princesstxt.png", kPrincessCaptionLeft, false);
    callingCaption_ = addSprite(phoneLayer_, "callingtxt.png", kCallingCaptionAt, false);

    auto princess = Sprite::create("Calling_princess.png");
    princess->setAnchorPoint({0.5f, 0.2f});
    princess->setPosition(kPrincessAt);
    princess->setVisible(false);
    phoneLayer_->addChild(princess.get(), 0);
    princess_ = princess.get();
    // mouth and eyes are drawn on canvases of her size, so her centre puts them on her face
    const Size s = princess_->getContentSize();
    const Vec2 centre{s.width / 2, s.height / 2};
    mouth_ = addSprite(princess_, "Calling_Mouth_1.png", centre);
    closedEyes_ = addSprite(princess_, "Calling_princess_eyeclose.png", centre);
    closedEyes_->runAction(RepeatForever::create(
        Sequence::create({Show::create(), DelayTime::create(0.2f), Hide::create(), DelayTime::create(0.5f)})));
    princess_->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.8f, 1.0f, 1.012f), ScaleTo::create(0.8f, 1.0f, 1.0f)})));

    auto voice = Node::create();
    addChild(voice.get(), 0);
    keyVoice_ = voice.get();

    schedule([this](float) { tick(); }, kTickSec, kTickKey);

    registerListeners();
    return true;
}

std::string BabyPhone::displayText() const {
    std::string out;
    for (auto* l : labels_) out += l->getString();
    return out;
}

void BabyPhone::clearTicks() {
    idleTicks_ = 0;
    watchdogTicks_ = 0;
}

void BabyPhone::tick() {
    if (!princess_->isVisible()) {
        // Idle time counts only while she is off the screen. The test that follows is for
        // equality, so one idle spell schedules one call and not a new one at every later tick.
        ++idleTicks_;
        // left alone she calls a few times, then waits until someone touches the phone again
        if (idleTicks_ == kIdleTicksToCall && unansweredCalls_ < kUnansweredCallsBeforeQuiet) {
            scheduleOnce([this](float) { receivecalling(); }, kCallDelaySec, kReceiveKey);
        }
    }
    // This count also runs while she is on the screen, so a call nobody answers ends here. Each
    // step of a call clears the ticks and so gets the full span.
    ++watchdogTicks_;
    if (watchdogTicks_ == kWatchdogTicks) {
        // A ring still waiting is dropped, and the rest takes kRestKey over from any later one, so
        // neither comes after the reset.
        unschedule(kReceiveKey);
        scheduleOnce([this](float) { cansalbtn(); }, 0, kRestKey);
        unschedule(kSpeakKey);
        clearTicks();
        straightenPhone();
    }
}

bool BabyPhone::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    idleTicks_ = 0;
    unansweredCalls_ = 0;
    const Vec2 p = phoneLayer_->convertToNodeSpace(touch->getLocation());

    for (int k = 1; k <= kKeys; ++k) {
        Sprite* key = keys_[std::size_t(k - 1)];
        if (key->getBoundingBox().containsPoint(p) && key->isVisible() && !hangUpButton_->isVisible()) pressKey(k);
    }
    if (hangUpButton_->getBoundingBox().containsPoint(p) && hangUpButton_->isVisible()) {
        // the second tap of a double tap on the call (or answer) button is not a hang-up
        if (hangUpArmed_) {
            hangUp();
        } else {
            SoftBounce::play(hangUpButton_);
        }
        return true;
    }
    if (answerButton_->getBoundingBox().containsPoint(p) && answerButton_->isVisible()) {
        answer();
        return true;
    }
    if (callButton_->getBoundingBox().containsPoint(p) && callButton_->isVisible()) {
        call();
        return true;
    }
    if (princess_->isVisible() && princess_->getBoundingBox().containsPoint(p)) giggle();
    return true;
}

void BabyPhone::giggle() {
    if (princess_->getActionByTag(kGiggleTag)) return;
    audio().playEffect(kGiggleSound, false, 1.0f, 0.0f, 1.0f);
    // a shy little wiggle on her feet
    auto wiggle = Sequence::create({RotateBy::create(0.12f, -6), RotateBy::create(0.24f, 12), RotateBy::create(0.12f, -6)});
    wiggle->setTag(kGiggleTag);
    princess_->runAction(wiggle.get());
}

void BabyPhone::showHangUp(Vec2 at) {
    SoftBounce::settle(hangUpButton_);
    hangUpButton_->setPosition(at);
    hangUpButton_->setVisible(true);
    hangUpArmed_ = false;
    scheduleOnce([this](float) { hangUpArmed_ = true; }, kHangUpArmSec, kArmKey);
}

bool BabyPhone::callInProgress() const {
    return hangUpButton_->isVisible() || princess_->isVisible() || isScheduled(kDialKey);
}

void BabyPhone::hush() {
    // Actions and sounds must both stop: a ring or voice still waiting in a sequence would
    // otherwise start after the silence.
    background_->stopAllActions();
    keyVoice_->stopAllActions();
    audio().stopAllEffects();
}

void BabyPhone::pressKey(int k) {
    hush();
    audio().playEffect("Bip1.mp3", false, 1.0f, 0.0f, 1.0f);
    // the key says what it typed once its beep is over
    keyVoice_->runAction(Sequence::create({DelayTime::create(0.2f), SoundCueAction::create(keyVoiceFile(k), 1.0)}));
    squeeze(keys_[std::size_t(k - 1)]);

    const std::string ch(1, keyCharacter(k));
    if (typedCount_ < kDisplayWidth) {
        Label* l = labels_[std::size_t(typedCount_)];
        l->setString(ch);
        l->setPosition(nextDisplayX_, kDisplayY);
        nextDisplayX_ += kDisplayPitch;
    } else {
        for (int i = 0; i + 1 < kDisplayWidth; ++i) labels_[std::size_t(i)]->setString(labels_[std::size_t(i + 1)]->getString());
        labels_[kDisplayWidth - 1]->setString(ch);
    }
    for (Label* l : labels_) {
        const bool star = l->getString() == "*";
        l->setScale(star ? kStarScale : 1.0f);
        l->setAnchorPoint(star ? kStarAnchor : Vec2{0.5f, 0.5f});
    }
    ++typedCount_;
}

void BabyPhone::hangUp() {
    hush();
    audio().playEffect("phone_hang_up_1.mp3", false, 1.0f, 0.0f, 1.0f);
    unschedule(kSpeakKey);
    // a rest still pending from the call would otherwise cut her next call short
    unschedule(kRestKey);
    unschedule(kArmKey);
    SoftBounce::settle(hangUpButton_);
    hangUpButton_->setPosition(kHangUpCentre);
    straightenPhone();
    squeeze(hangUpButton_);
    // her mouth stops with the call
    stopMouth();

    callingCaption_->setVisible(false);
    princessCaption_->setVisible(false);
    showRest();
}

void BabyPhone::answer() {
    hush();
    audio().playEffect("phone_pick_up_3.mp3", false, 1.0f, 0.0f, 1.0f);
    background_->runAction(SoundCueAction::create("Princess_Talking.mp3", kAnswerTalkSec).get());
    talkPhrases_ = 1;
    talkCueSec_ = kAnswerTalkSec;
    scheduleOnce([this](float) { cansalbtn(); }, kAnswerTalkSec, kRestKey);
    clearTicks();
    answerButton_->setVisible(false);
    // it moves under the finger that answered: armed again a moment later
    showHangUp(kHangUpCentre);
    princessCaption_->setPosition(kPrincessCaptionLeft);
    straightenPhone();
    scheduleOnce([this](float) { jshoncalling(); }, 0, kSpeakKey);
}

void BabyPhone::call() {
    hush();
    audio().playEffect("Bip2.mp3", false, 1.0f, 0.0f, 1.0f);
    runAction(SoundCueAction::create("telephone_ring_4.mp3", 2.0).get());
    background_->runAction(Sequence::create({DelayTime::create(2.0f),
                                             Repeat::create(SoundCueAction::create("Princess_Talking.mp3", kCallTalkSec), kCallTalks)}));
    talkPhrases_ = kCallTalks;
    talkCueSec_ = kCallTalkSec;
    squeeze(callButton_);
    scheduleOnce([this](float) { callmainscreen(); }, 0, kDialKey);
    scheduleOnce([this](float) { jshoncalling(); }, 2.0f, kSpeakKey);
}

void BabyPhone::callmainscreen() {
    clearTicks();
    answerButton_->setVisible(false);
    idleScreen_->setVisible(false);
    setKeysVisible(false);
    setLabelsVisible(false);
    callButton_->setVisible(false);
    callingCaption_->setVisible(true);
    princessCaption_->setPosition(kPrincessCaptionLeft);
    princessCaption_->setVisible(true);
    callScreen_->setVisible(true);
    showHangUp(kHangUpCentre);
    princess_->setVisible(true);
    clearTicks();
    scheduleOnce([this](float) { cansalbtn(); }, 20.0f, kRestKey);
}

void BabyPhone::jshoncalling() {
    clearTicks();
    callingCaption_->setVisible(false);
    princessCaption_->setPosition(kPrincessCaptionCentre);
    princessCaption_->setVisible(true);
    isCallingCaption_->setVisible(false);
    // one talking mouth at a time, however many calls came before
    stopMouth();
    // her mouth moves while each phrase sounds and rests, closed, until the next talking cue; the
    // wait is an action of the mouth too, so stopping the mouth also stops a talk about to begin
    Sprite* mouth = mouth_;
    const int cycles = std::max(1, int(std::lround((kPhraseSec - kMouthLeadSec) / (kMouthFrameSec * float(kMouthFrames.size())))));
    const float moving = kMouthLeadSec + float(cycles) * kMouthFrameSec * float(kMouthFrames.size());
    auto phrase = Sequence::create({DelayTime::create(kMouthLeadSec), Animate::create(kMouthFrames, kMouthFrameSec, unsigned(cycles)),
                                    CallFunc::create([mouth] { mouth->setTexture(kMouthFrames.front()); }),
                                    DelayTime::create(std::max(0.0f, talkCueSec_ - moving))});
    mouth_->runAction(Repeat::create(phrase, unsigned(std::max(1, talkPhrases_))).get());
}

void BabyPhone::receivecalling() {
    clearTicks();
    // she never rings over a call the child is making or answering
    if (callInProgress()) return;
    ++unansweredCalls_;
    phoneLayer_->runAction(
        RepeatForever::create(Sequence::create({RotateTo::create(0.2f, 3.0f), RotateTo::create(0.2f, -3.0f)})));
    background_->runAction(Repeat::create(SoundCueAction::create("Ring.mp3", 3.0), 6));
    callingCaption_->setVisible(false);
    princessCaption_->setVisible(false);
    callScreen_->setVisible(true);
    isCallingCaption_->setVisible(true);
    callButton_->setVisible(false);
    setLabelsVisible(false);
    showHangUp(kHangUpLeft);
    answerButton_->setVisible(true);
    princess_->setVisible(true);
}

// The timed end of a call, run under kRestKey by answer, callmainscreen and tick. Unlike hangUp it
// plays no sound of its own.
void BabyPhone::cansalbtn() {
    clearTicks();
    // whatever still rings or talks ends with the call (a stale ring would go on with no answer button)
    background_->stopAllActions();
    princessCaption_->setVisible(false);
    callingCaption_->setVisible(false);
    stopMouth();
    straightenPhone();
    showRest();
}

// The animation can stop on any of its four frames, so the first one is put back for the next
// call.
void BabyPhone::stopMouth() {
    mouth_->stopAllActions();
    mouth_->setTexture("Calling_Mouth_1.png");
}

// Stopping the rocking can leave the layer at any angle between -3 and 3 degrees, hence the reset.
void BabyPhone::straightenPhone() {
    phoneLayer_->stopAllActions();
    phoneLayer_->setRotation(0);
}

// Changes only what is visible: the callers stop the actions and the mouth, and hide the other two
// captions themselves. With the princess hidden, tick counts idle time again.
void BabyPhone::showRest() {
    answerButton_->setVisible(false);
    callScreen_->setVisible(false);
    hangUpButton_->setVisible(false);
    princess_->setVisible(false);
    isCallingCaption_->setVisible(false);
    idleScreen_->setVisible(true);
    setKeysVisible(true);
    setLabelsVisible(true);
    callButton_->setVisible(true);
}

void BabyPhone::setLabelsVisible(bool on) {
    for (auto* l : labels_) l->setVisible(on);
    if (displayStrip_) displayStrip_->setVisible(on);
}

void BabyPhone::setKeysVisible(bool on) {
    for (auto* k : keys_) k->setVisible(on);
}
