/*
 * Scrolls scenery and objects past a princess who stays at one x and only moves up and down. Two
 * per-frame callbacks share objects_: scrollBackground() moves the objects and drops those that
 * have left on the left, and update() tests the front one against the hit box. Timed calls to
 * GenerateObject() append at the back, so the queue stays sorted by age. Taps go through
 * onTouchBegan(), which reads the jump state from the frame's opacity and starts pose, landing
 * timer and jump together, each lasting 1 s.
 */
#include "games/PrincessRun.h"

#include <algorithm>

#include "common/BoardWord.h"
#include "common/CommonBackdrop.h"

using namespace engine;

namespace {

constexpr Vec2 kDecorations[10] = {
    {86.45f, 512.5f}, {35.57f, 334.29f}, {36.57f, 118.15f}, {686, 45.27f},   {737.42f, 264.41f},
    {33.58f, 761.59f}, {696.98f, 519.49f}, {747.9f, 757.1f}, {745.41f, 996.2f}, {68, 1000.2f},
};
constexpr float kWrapAt = -100;
constexpr float kObjectGoneAt = 20;
constexpr float kReach = 150;
constexpr float kJumpSec = 1.0f;

// The second move must undo the first exactly, or the part would drift further with every round. A
// leg's +60 and then -60 ends where it began after 0.6 s.
RefPtr<Action> swing(RefPtr<FiniteTimeAction> there, RefPtr<FiniteTimeAction> back) {
    return RepeatForever::create(Sequence::create({std::move(there), std::move(back)}));
}

// A part of the princess in her body's own space.
Sprite* addPart(Sprite* body, const std::string& image, int z, Vec2 anchor, Vec2 at) {
    auto part = Sprite::create(image);
    part->setAnchorPoint(anchor);
    part->setPosition(at);
    body->addChild(part.get(), z);
    return part.get();
}

// An instant back to running after a jump of 1 s.
RefPtr<FiniteTimeAction> landAfterJump() {
    // The delay equals the jump's duration, so the state turns back to kOnGround as she lands; a
    // fade of 0 s sets it in one step.
    return Sequence::create({DelayTime::create(kJumpSec), FadeTo::create(0, PrincessRun::kOnGround)});
}

}  // namespace

RefPtr<Scene> PrincessRun::createScene() {
    return makeScreenScene<PrincessRun>();
}

bool PrincessRun::init() {
    if (!initActivity()) return false;
    auto run = Layer::create();
    run->setPosition(0, 0);
    addChild(run.get(), 0);
    runLayer_ = run.get();

    buildScenery();
    buildPrincess();

    auto phone = Sprite::create("Run_Phone.png");
    phone->setPosition(384, 505.51f);
    runLayer_->addChild(phone.get(), 5);
    auto screenTop = Sprite::create("Run_screen_up.png");
    screenTop->setPosition(384.5f, 542);
    runLayer_->addChild(screenTop.get(), 5);

    // the first object floats in the middle of the window; then one every second
    const int picture = int(random::next() % 10) + 1;
    const float r1 = float(random::next() % 51);
    const float r2 = float(random::next() % 179);
    addObject(picture, {380 + r1, 380 + r2});
    speed_ = kSpeed;
    GenerateObject();
    schedule([this](float) { GenerateObject(); }, 1.0f, "GenerateObject");
    schedule([this](float dt) { scrollBackground(dt); }, 0, "scrollBackground");
    scheduleUpdate();

    registerListeners();
    return true;
}

void PrincessRun::buildScenery() {
    float x = 386.5f;
    for (int i = 0; i < 3; ++i) {
        auto strip = Sprite::create(board::numberedFile("Run_screen_%d.png", i + 1));
        // Neighbouring centres lie half of each width apart, so the edges meet. Were all strips
        // 600 wide, the centres would be 386.5, 986.5 and 1586.5.
        if (i > 0) x += strips_[std::size_t(i - 1)]->getContentSize().width / 2 + strip->getContentSize().width / 2;
        strip->setPosition(x, 541);
        runLayer_->addChild(strip.get(), 0);
        strips_[std::size_t(i)] = strip.get();
    }
    auto frame = Sprite::create("Run_bg.png");
    frame->setPosition(384, 512);
    runLayer_->addChild(frame.get(), 5);
    frame_ = frame.get();
    for (const Vec2 home : kDecorations) addDriftingDecoration(runLayer_, home, 5);
}

void PrincessRun::buildPrincess() {
    // Lies at z -1, beneath the scenery strips at z 0; its box and position serve the collection
    // test. It is separate from the body, so jump() has to move both.
    auto hit = Sprite::create("RunPrincess.png");
    hit->setColor({255, 0, 0});
    hit->setPosition(kPrincessAt);
    runLayer_->addChild(hit.get(), -1);
    hitBox_ = hit.get();

    auto body = Sprite::create("Run_body.png");
    body->setPosition(kPrincessAt);
    runLayer_->addChild(body.get(), 0);
    body_ = body.get();

    // parts hang from the body's top edge: W, H are the body's size, h a part's own height
    const float W = body_->getContentSize().width, H = body_->getContentSize().height;
    // Gives 0 when there is no texture. H - h / 2 puts a part's top at the body's top edge: with H
    // 200 and h 60 the centre is at 170 and the top at 200.
    auto height = [](const char* image) {
        auto t = TextureCache::instance().addImage(image);
        return t ? float(t->height()) : 0.0f;
    };
    addPart(body_, "Run_back_hair.png", -1, {0.5f, 0.5f}, {W / 2, H - height("Run_back_hair.png") / 2});
    Sprite* backHand = addPart(body_, "Run_back_hand.png", -1, {0, 0.5f},
                               {W / 2 + 17, H - height("Run_back_hand.png") / 2 - 7});
    shadow_ = addPart(body_, "Run_shadow.png", -1, {0.5f, 0.5f}, {W / 2, height("Run_shadow.png") / 2 - 10});
    rightLeg_ = addPart(body_, "Run_right_leg.png", -1, {0.5f, 1}, {W / 2 - 20, H});
    leftLeg_ = addPart(body_, "Run_left_leg.png", -1, {0.5f, 1}, {W / 2 + 10, H});
    Sprite* frontHand = addPart(body_, "Run_up_hand.png", 0, {0.1f, 0.5f},
                                {W / 2 - 20, H - height("Run_up_hand.png") / 2 - 3});

    backHand->runAction(swing(RotateBy::create(0.3f, 10), RotateBy::create(0.3f, -10)));
    frontHand->runAction(swing(RotateBy::create(0.3f, -10), RotateBy::create(0.3f, 10)));
    rightLeg_->runAction(swing(MoveBy::create(0.3f, {60, 0}), MoveBy::create(0.3f, {-60, 0})));
    leftLeg_->runAction(swing(MoveBy::create(0.3f, {-60, 0}), MoveBy::create(0.3f, {60, 0})));
}

void PrincessRun::addObject(int picture, Vec2 at) {
    auto object = Sprite::create(board::numberedFile("Run_Object%d.png", picture));
    object->setPosition(at);
    runLayer_->addChild(object.get(), 0, nextTag_);
    ++nextTag_;
    objects_.push_back(object.get());
}

void PrincessRun::GenerateObject() {
    const int picture = int(random::next() % 10) + 1;
    const float y = 420 + float(random::next() % 236);
    addObject(picture, {690, y});
}

// The elapsed time is ignored: each call moves everything by 7 units, so the speed follows the
// frame rate. The first strip starts at 386.5 and wraps on the 70th call, at 386.5 - 490 = -103.5.
void PrincessRun::scrollBackground(float) {
    for (Sprite* strip : strips_) strip->setPositionX(strip->getPositionX() - float(speed_));
    // all three move first, then each is tested against its predecessor's new place, so the
    // strips always touch
    for (std::size_t i = 0; i < strips_.size(); ++i) {
        Sprite* strip = strips_[i];
        if (strip->getPositionX() > kWrapAt) continue;
        const Sprite* before = strips_[(i + strips_.size() - 1) % strips_.size()];
        strip->setPosition(before->getPositionX() + before->getContentSize().width / 2 + strip->getContentSize().width / 2,
                           strips_[0]->getPositionY());
    }

    for (Sprite* object : objects_) object->setPositionX(object->getPositionX() - float(speed_));
    // The test also takes the sprite off the layer. remove_if calls it once per object and keeps
    // the order of the rest, which update() relies on. An object from x 690 goes after 96 calls,
    // at 690 - 672 = 18.
    auto gone = std::remove_if(objects_.begin(), objects_.end(), [](Sprite* object) {
        if (object->getPositionX() >= kObjectGoneAt) return false;
        object->removeFromParent(true);
        return true;
    });
    objects_.erase(gone, objects_.end());
}

void PrincessRun::update(float) {
    if (objects_.empty()) return;
    // only the oldest can be collected; the next one is tested once it is gone
    Sprite* oldest = objects_.front();
    const Vec2 at = oldest->getPosition();
    if (!hitBox_->getBoundingBox().intersectsRect(oldest->getBoundingBox())) return;
    // Overlapping boxes are not enough: the two positions must also be less than 150 apart.
    if (hitBox_->getPosition().distance(at) >= kReach) return;

    auto sparkle = ParticleSystem::create("correct01.plist");
    sparkle->setPosition(at);
    sparkle->setAutoRemoveOnFinish(true);
    runLayer_->addChild(sparkle.get(), 100);
    audio().playEffect("getMedal2.mp3", false, 1.0f, 0.0f, 1.0f);
    objects_.pop_front();
    oldest->removeFromParent(true);
}

bool PrincessRun::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    const Vec2 p = runLayer_->parentToNodeTransform().apply(lastTouch_);
    if (!frame_->getBoundingBox().containsPoint(p)) return true;

    switch (frame_->getOpacity()) {
        case kOnGround:
            startJumpPose();
            frame_->setOpacity(kJumping);
            frame_->runAction(landAfterJump());
            jump(150);
            break;
        case kJumping:
            startJumpPose();
            // The first tap's landing timer would reset the state during the higher jump, and its
            // jump would compete with the new one over the position, so both are stopped. A second
            // tap at 0.4 s therefore lands at 1.4 s.
            frame_->stopAllActions();
            frame_->setOpacity(kJumpingHigher);
            frame_->runAction(landAfterJump());
            hitBox_->stopAllActions();
            body_->stopAllActions();
            jump(250);
            break;
        default:
            break;  // already jumping higher
    }
    return true;
}

void PrincessRun::jump(float height) {
    // from wherever she is now, back down to her place on the path
    body_->runAction(JumpTo::create(kJumpSec, kPrincessAt, height, 1));
    hitBox_->runAction(JumpTo::create(kJumpSec, kPrincessAt, height, 1));
}

void PrincessRun::startJumpPose() {
    if (jumpSoundId_ != 0) audio().stopEffect(jumpSoundId_);
    jumpSoundId_ = audio().playEffect("Jump.mp3", false, 1.0f, 0.0f, 1.0f);
    // Drops the first tap's pending call, which would otherwise end the pose while the second jump
    // is still in the air.
    unschedule("ShowShadow");
    shadow_->setVisible(false);
    // Pausing keeps each leg's swing where it is, so ShowShadow() can continue it and the paired
    // moves still cancel out.
    rightLeg_->pause();
    leftLeg_->pause();
    scheduleOnce([this](float) { ShowShadow(); }, kJumpSec, "ShowShadow");
}

void PrincessRun::ShowShadow() {
    shadow_->setVisible(true);
    rightLeg_->resume();
    leftLeg_->resume();
}
