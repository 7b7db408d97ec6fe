/*
 * Plays an endless shell game with three cups in front of a dressed-up princess. showGift picks a
 * cup, lifts it to show its gift and schedules Arrange_Cup, which runs several times, moving cups
 * and gifts together. The last step opens guessing by writing kGuessAllowed into the backdrop's
 * opacity; guess closes it again, reveals the gift and schedules ResetCup, which starts the next
 * round through showGift. Index k ties a cup, its gift and its shadow together, while targets_
 * holds where each pair stands or is heading. Timers link the steps, so each delay must outlast
 * the animation before it.
 */
#include "puzzles/Find_gift.h"

#include <string>

#include "common/CommonBackdrop.h"
#include "common/DressUpChoices.h"
#include "common/SoftBounce.h"
#include "common/SoundCueAction.h"
#include "common/TextureRelease.h"
#include "frame/Globals.h"

using namespace engine;

namespace {

constexpr float kCupY = 370;
constexpr float kMiddleX = 380;

std::string giftFile(int n) { return "Find_gift_object_" + std::to_string(n) + ".png"; }
std::string mouthFile(int n) { return "Dressup_Prin_mouth_" + std::to_string(n) + ".png"; }

RefPtr<Sprite> part(const std::string& file, Vec2 at) {
    auto s = Sprite::create(file);
    s->setPosition(at);
    return s;
}

}  // namespace

std::vector<std::string> Find_gift::pictureFiles() {
    std::vector<std::string> files{"Find_giftscreen.png", "Find_gifttable.png", "Find_giftCup.png",
                                   "Find_giftCupShadow.png"};
    for (int n = 1; n <= 10; ++n) files.push_back(giftFile(n));
    return files;
}

void Find_gift::onKeyReleased(KeyCode key, Event* event) {
    if (key == KeyCode::Back) releaseTextures(pictureFiles());
    ActivityLayer::onKeyReleased(key, event);
}

RefPtr<Scene> Find_gift::createScene() { return makeScreenScene<Find_gift>(); }

bool Find_gift::init() {
    if (!initActivity()) return false;
    backdrop_ = addCommonBackdrop(this);
    board_ = addPhoneBoard(this, "Find_giftscreen.png", 0);
    buildPrincess();
    board_->addChild(part("Find_gifttable.png", {382.5f, 540.95f}).get(), 0);

    for (int k = 0; k < 3; ++k) {
        const Vec2 at{230.0f + 150.0f * float(k), kCupY};
        targets_[std::size_t(k)] = at;
        auto gift = part(giftFile(int(random::next() % 10) + 1), at);
        // The cup in front is not enough to hide it: after a wrong guess all the cups lift, and
        // just the chosen gift may then appear.
        gift->setVisible(false);
        addChild(gift.get(), 0);
        gifts_[std::size_t(k)] = gift.get();
    }
    for (int k = 0; k < 3; ++k) {
        auto cup = part("Find_giftCup.png", targets_[std::size_t(k)]);
        const Size s = cup->getContentSize();
        auto shadow = part("Find_giftCupShadow.png", {s.width / 2, s.height / 2});
        cup->addChild(shadow.get(), -1);
        addChild(cup.get(), 0);
        cups_[std::size_t(k)] = cup.get();
        shadows_[std::size_t(k)] = shadow.get();
    }
    // every step gathers the cups in the middle column, one above the other, before they part
    waypoints_ = {Vec2{kMiddleX, kCupY + 50}, Vec2{kMiddleX, kCupY}, Vec2{kMiddleX, kCupY - 50}};

    showGift(false);
    registerListeners();
    return true;
}

void Find_gift::buildPrincess() {
    auto princess = Layer::create();
    princess->setAnchorPoint({0.5f, 0});
    princess->setPosition(0, 0);
    board_->addChild(princess.get(), 0);
    princess_ = princess.get();
    princess->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(1, 1, 1.01f), ScaleTo::create(1, 1, 1)})));

    // what the dress-up left her in, read once; a value that makes no sense reads as none
    const int dressNo = dressup::storedChoice(kKeyDressNo);
    const int stickNo = dressup::storedChoice(kKeyStickNo);
    const int crownNo = dressup::storedChoice(kKeyCrowNo);

    auto body = part("body.png", {385.5f, 571.9f});
    princess->addChild(body.get(), 0);
    body_ = body.get();
    auto mouth = part(mouthFile(1), {384, 613.83f});
    princess->addChild(mouth.get(), 0);
    mouth_ = mouth.get();
    auto open = part("eyesopen.png", {384.5f, 666.25f});
    auto closed = part("eyesclose.png", {384.5f, 666.25f});
    closed->setVisible(false);
    princess->addChild(open.get(), 0);
    princess->addChild(closed.get(), 0);
    // Both blink loops last 1.3 s and start together, so the closed eyes show for the same 0.3 s
    // in which the open ones are hidden.
    open->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1), Hide::create(), DelayTime::create(0.3f), Show::create()})));
    closed->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1), Show::create(), DelayTime::create(0.3f), Hide::create()})));
    auto dress = part("dress" + std::to_string(dressNo) + ".png", {388.49f, 445.11f});
    princess->addChild(dress.get(), 0);
    dress_ = dress.get();
    // no wand and no crown picture is even looked for when none was chosen
    if (stickNo > 0) {
        auto wand = part("stick" + std::to_string(stickNo) + ".png", {481.77f, 490.91f});
        // Makes the wand swing about its lower left corner. The turns -5, 5, 5 and -5 sum to zero,
        // so the loop does not drift.
        wand->setAnchorPoint({0, 0});
        princess->addChild(wand.get(), 0);
        wand->runAction(RepeatForever::create(Sequence::create({RotateBy::create(0.2f, -5), RotateBy::create(0.2f, 5),
                                                                RotateBy::create(0.2f, 5), RotateBy::create(0.2f, -5)})));
        wand_ = wand.get();
    }
    if (crownNo > 0) {
        auto crown = part("crown" + std::to_string(crownNo) + ".png", {386.5f, 790.04f});
        princess->addChild(crown.get(), 0);
        crown_ = crown.get();
    }
}

void Find_gift::showGift(bool again) {
    giftCup_ = int(random::next() % 3);
    Sprite* cup = cups_[std::size_t(giftCup_)];
    gifts_[std::size_t(giftCup_)]->setVisible(true);
    // The cup is down again after 0.1 + 0.1 + 0.8 + 0.1 = 1.1 s, in time for the first Arrange_Cup
    // at 1.5 s.
    cup->runAction(Sequence::create({DelayTime::create(0.1f), MoveBy::create(0.1f, {0, kLift}), DelayTime::create(0.8f),
                                     MoveBy::create(0.1f, {0, -kLift})}));
    // the lift's sound fades out as the cup comes down, instead of stopping while still loud
    cup->runAction(Sequence::create(
        {DelayTime::create(0.1f), SoundCueAction::create("glass_Up.mp3", again ? 1.0 : 0.9, kLiftSoundFadeMs)}));
    shadows_[std::size_t(giftCup_)]->runAction(Sequence::create({DelayTime::create(again ? 0.2f : 0.1f), Hide::create(),
                                                                 DelayTime::create(again ? 0.9f : 1.0f), Show::create()}));
    steps_ = 0;
    // This gives 3 to 6. As a repeat count it yields one call more, so the cups move 4 to 7 times,
    // and steps_ exceeds limit_ on the last call alone.
    limit_ = int(random::next() % 4) + 3;
    schedule([this](float) { Arrange_Cup(); }, 1.0f, unsigned(limit_), 1.5f, "Arrange_Cup");
}

void Find_gift::Arrange_Cup() {
    ++steps_;
    const auto t = targets_;
    // Both branches rotate the three places, so no cup stays put in a step. The first turns
    // targets 230, 380, 530 into 530, 230, 380. Evenly spread random numbers choose it 3 times in
    // 5: 2/5 by the first test, plus a third of the remaining 3/5 by the second.
    if (random::next() % 5 % 2 == 1 || random::next() % 6 < 2) {
        targets_ = {t[2], t[0], t[1]};
    } else {
        targets_ = {t[1], t[2], t[0]};
    }
    for (std::size_t k = 0; k < 3; ++k) {
        // the gift goes every way its cup goes, so the cup hides the same gift all game
        for (Sprite* s : {cups_[k], gifts_[k]}) {
            // One step takes 0.4 + 0.1 + 0.4 = 0.9 s, inside the 1 s interval, so a cup arrives
            // before its next move begins.
            s->runAction(Sequence::create({MoveTo::create(0.4f, waypoints_[k]), DelayTime::create(0.1f),
                                           MoveTo::create(0.4f, targets_[k])}));
        }
    }
    if (steps_ > limit_) {
        scheduleOnce([this](float) { Stop_sound(); }, 1.0f, "Stop_sound");
        backdrop_->runAction(Sequence::create({DelayTime::create(1.0f), FadeTo::create(0, kGuessAllowed)}));
    }
    // The first step starts the loop and later ones leave it running. Stop_sound sets the id back
    // to 0, without which the next round would be silent.
    if (loopId_ == 0) loopId_ = audio().playEffect("Glass_move.mp3", true);
}

void Find_gift::Stop_sound() {
    if (loopId_ != 0) audio().stopEffect(loopId_);
    loopId_ = 0;
}

bool Find_gift::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    return true;
}

void Find_gift::onTouchMoved(Touch* touch, Event*) { recordTouch(touch); }

void Find_gift::onTouchEnded(Touch* touch, Event*) {
    recordTouch(touch);
    const Vec2 p = board_->parentToNodeTransform().apply(lastTouch_);
    for (int k = 0; k < 3; ++k) {
        Sprite* cup = cups_[std::size_t(k)];
        if (!cup->getBoundingBox().containsPoint(p)) continue;
        if (guessAllowed()) {
            guess(k);  // one tap judges one cup
        } else {
            // the cups are still moving: the touched one wobbles, and the game goes on
            SoftBounce::play(cup);
        }
        return;
    }
    // her body and face, or her crown (the cups, tested first, stand in front of her skirt)
    const Vec2 q = princess_->parentToNodeTransform().apply(p);
    if (body_->getBoundingBox().containsPoint(q) || (crown_ && crown_->getBoundingBox().containsPoint(q))) giggle();
}

void Find_gift::giggle() {
    if (princess_->getActionByTag(kGiggleTag)) return;
    audio().playEffect(kGiggleSound, false, 1.0f, 0.0f, 1.0f);
    // a little hop in her place
    auto hop = JumpBy::create(0.4f, {0, 0}, 18, 1);
    hop->setTag(kGiggleTag);
    princess_->runAction(hop.get());
}

void Find_gift::guess(int k) {
    // Closing the guess first keeps a second tap during the reveal from judging another cup.
    backdrop_->setOpacity(255);
    Sprite* gift = gifts_[std::size_t(k)];
    mouth_->stopAllActions();
    // showGift made one gift visible, and gift k travels with cup k, so visibility alone tells
    // whether this cup is right.
    if (gift->isVisible()) {
        audio().playEffect("object_tap_sparkle.mp3");
        audio().playEffect("Happy" + std::to_string(random::next() % 3 + 1) + ".mp3");
        auto sparkle = ParticleSystem::create("bl.plist");
        sparkle->setPosition(gift->getPosition());
        sparkle->setAutoRemoveOnFinish(true);
        addChild(sparkle.get(), 1);
        setMouth(4);
        mouth_->runAction(Sequence::create({DelayTime::create(0.8f), CallFunc::create([this] { setMouth(1); })}));
    } else {
        audio().playEffect("Tap_Sound.mp3");
        if (random::next() % 3 == 1) {
            mouth_->runAction(Sequence::create({Animate::create({mouthFile(5), mouthFile(6), mouthFile(7)}, 0.2f),
                                                DelayTime::create(0.2f), CallFunc::create([this] { setMouth(1); }),
                                                DelayTime::create(0.2f)}));
        } else {
            setMouth(3);
            mouth_->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] { setMouth(1); })}));
        }
        audio().playEffect("Girl_Wrong_" + std::to_string(random::next() % 3 + 1) + ".mp3");
        // the other two cups lift too, so the child sees where the gift was
        for (int other = 0; other < 3; ++other) {
            // These lifts end together with the tapped cup's: 0.2 + 0.1 + 1.3 + 0.1 and 0.1 + 1.5
            // + 0.1 both make 1.7 s. ResetCup, at 2 s, therefore changes the gifts' pictures
            // behind lowered cups.
            if (other != k) lift(other, 0.2f, 1.3f, 0.3f, 1.4f);
        }
    }
    lift(k, 0.0f, 1.5f, 0.1f, 1.6f);
    scheduleOnce([this](float) { ResetCup(); }, 2.0f, "ResetCup");
}

void Find_gift::lift(int k, float delay, float hold, float shadowDelay, float shadowHold) {
    // the cup alone goes up: its gift stays on the table to be seen
    std::vector<RefPtr<FiniteTimeAction>> steps;
    if (delay > 0) steps.push_back(DelayTime::create(delay));
    steps.push_back(MoveBy::create(0.1f, {0, kLift}));
    steps.push_back(DelayTime::create(hold));
    steps.push_back(MoveBy::create(0.1f, {0, -kLift}));
    cups_[std::size_t(k)]->runAction(Sequence::create(std::move(steps)));
    // The shadow is the cup's child and would rise with it, so it is hidden meanwhile. shadowDelay
    // + shadowHold has to match the cup's whole time: 0.1 + 1.6 and 0.3 + 1.4 in guess, both 1.7
    // s.
    shadows_[std::size_t(k)]->runAction(
        Sequence::create({DelayTime::create(shadowDelay), Hide::create(), DelayTime::create(shadowHold), Show::create()}));
}

void Find_gift::setMouth(int n) { mouth_->setTexture(mouthFile(n)); }

void Find_gift::ResetCup() {
    for (std::size_t k = 0; k < 3; ++k) {
        gifts_[k]->setTexture(giftFile(int(random::next() % 10) + 1));
        gifts_[k]->runAction(MoveTo::create(0.1f, targets_[k]));
    }
    // The old gift must be hidden before showGift overwrites giftCup_, or two gifts could be
    // visible and both cups would count as right. targets_ is kept, so the next round starts from
    // the places where the last one ended.
    gifts_[std::size_t(giftCup_)]->setVisible(false);
    showGift(true);
}
