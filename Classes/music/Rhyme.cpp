#include "music/Rhyme.h"

#include "common/BoardWord.h"
#include "common/CommonBackdrop.h"
#include "frame/Globals.h"

using namespace engine;
using board::numberedFile;

namespace {
constexpr Vec2 kNextAt{699, 509};
constexpr Vec2 kPreviousAt{67, 510.5f};
constexpr float kPressScale = 0.8f;
}  // namespace

RefPtr<Scene> Rhyme::createScene() {
    return makeScreenScene<Rhyme>();
}

bool Rhyme::init() {
    if (!initActivity()) return false;

    addCommonBackdrop(this);
    // the rhyme's picture takes the place of the phone's screen
    auto board = Layer::create();
    board->setPosition(0, 0);
    addChild(board.get(), 0);
    board_ = board.get();
    auto phone = Sprite::create("phone.png");
    phone->setPosition(386.5f, 505.51f);
    board_->addChild(phone.get(), 0);
    auto picture = Sprite::create(numberedFile("Rhyme_Img_%d.png", kFirstRhyme));
    picture->setPosition(kPictureAt);
    board_->addChild(picture.get(), 0);
    picture_ = picture.get();
    buttons_.build(board_, kNextAt, kPreviousAt, kDimOpacity, kPressScale);

    // the first song plays once; it replaces the game music until the menu restores it
    rhyme_ = kFirstRhyme;
    audio().playBackgroundMusic(numberedFile("rhymes_%d.mp3", kFirstRhyme), false);
    IsBgChange = true;

    addSingingPrincess();
    buttons_.setPreviousEnabled(false);

    registerListeners();
    return true;
}

void Rhyme::addSingingPrincess() {
    auto princess = Sprite::create("Calling_princess.png");
    princess->setAnchorPoint({0.5f, 0.2f});
    princess->setPosition(kPrincessAt);
    princess->setScale(kPrincessScale);
    addChild(princess.get(), 0);
    princess_ = princess.get();

    // mouth and eyes are drawn on canvases of her size, so her centre puts them on her face
    Size s = princess_->getContentSize();
    Vec2 centre{s.width / 2, s.height / 2};
    auto mouth = Sprite::create("Calling_Mouth_1.png");
    mouth->setPosition(centre);
    princess_->addChild(mouth.get(), 0);
    mouth_ = mouth.get();
    auto eyes = Sprite::create("Calling_princess_eyeclose.png");
    eyes->setPosition(centre);
    princess_->addChild(eyes.get(), 0);
    eyes_ = eyes.get();

    // blink: eyes closed 0.2 s, open 0.5 s
    eyes_->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(0.2f), Hide::create(), DelayTime::create(0.5f), Show::create()})));
    // breathing stretches her height only, by as much as from 0.58 to 0.6 at her first size
    princess_->runAction(RepeatForever::create(Sequence::create(
        {ScaleTo::create(0.8f, kPrincessScale, kPrincessScale * kBreathStretch),
         ScaleTo::create(0.8f, kPrincessScale, kPrincessScale)})));

    // one random rest between verses, the same for the whole visit
    std::uint32_t r = engine::random::next();
    mouthPause_ = float(0.3 + 0.4 * double(r) / 4294967295.0);
    auto sing = Animate::create({"Calling_Mouth_1.png", "Calling_Mouth_2.png", "Calling_Mouth_3.png",
                                 "Calling_Mouth_4.png"},
                                0.15f);
    mouth_->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1f), sing, DelayTime::create(mouthPause_)})));
}

void Rhyme::showRhyme(int n, bool loop) {
    rhyme_ = n;
    picture_->setTexture(numberedFile("Rhyme_Img_%d.png", n));
    audio().playBackgroundMusic(numberedFile("rhymes_%d.mp3", n), loop);
}

void Rhyme::onTouchEnded(Touch* touch, Event* /*event*/) {
    recordTouch(touch);
    Vec2 p = board_->convertToNodeSpace(touch->getLocation());

    if (picture_->getBoundingBox().containsPoint(p)) {
        auto sparkle = ParticleSystem::create("Rhme_Blast.plist");
        sparkle->setPosition(p);
        // a finished burst leaves the board, so many taps do not pile up nodes
        sparkle->setAutoRemoveOnFinish(true);
        board_->addChild(sparkle.get(), kSparkleZ);
    }

    switch (buttons_.hitTest(p)) {
        case PagerButtons::Hit::Next:
            // the tap sound plays over the song and any other effect
            audio().playEffect("Tap_Sound.mp3");
            buttons_.squeeze(buttons_.next());
            showRhyme(rhyme_ + 1, true);
            buttons_.setPreviousEnabled(true);
            if (rhyme_ >= kLastRhyme) buttons_.setNextEnabled(false);
            break;
        case PagerButtons::Hit::Previous:
            audio().playEffect("Tap_Sound.mp3");
            buttons_.squeeze(buttons_.previous());
            showRhyme(rhyme_ - 1, true);
            buttons_.setNextEnabled(true);
            if (rhyme_ <= kFirstRhyme) buttons_.setPreviousEnabled(false);
            break;
        case PagerButtons::Hit::None:
            break;
    }
}
