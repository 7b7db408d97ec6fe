/*
 * Dresses a princess on a toy phone's screen in three steps: dress, wand, crown. A touch that ends
 * on a thumbnail of the current row reaches choose(), which changes her clothes, stores the item
 * number, moves step_ on and schedules select_thum(). That swaps in the next row, or after the
 * crown shows the banner and restart button, then schedules setTouchOn(). step_ ties it together:
 * it picks the row that takes taps and the row shown next. Taps on her make her giggle, and
 * restart fades to a fresh scene.
 */
#include "pretend/DressUp.h"

#include "common/BoardWord.h"
#include "common/CommonBackdrop.h"
#include "common/SoundCueAction.h"
#include "common/SoftBounce.h"
#include "common/SpokenNames.h"
#include "common/DressUpChoices.h"
#include "common/Squeeze.h"
#include "pretend/PhoneLayout.h"
#include "frame/Globals.h"

using namespace engine;
using phonelayout::addSprite;
using phonelayout::kPhoneAt;
using phonelayout::kScreenAt;
using board::numberedFile;

namespace {

constexpr Vec2 kBodyAt{385.5f, 571.9f};
constexpr Vec2 kMouthAt{384, 613.83f};
constexpr Vec2 kEyesAt{384.5f, 666.25f};
constexpr Vec2 kDressAt{388.49f, 445.11f};
// The wand's anchor is set to (0, 0) in init(), so this is where its lower left corner stands, and
// the point it grows from and turns about.
constexpr Vec2 kWandAt{481.77f, 490.91f};
constexpr Vec2 kCrownAt{386.5f, 790.04f};
constexpr Vec2 kBannerAt{386.5f, 261.41f};
constexpr Vec2 kRestartAt{200.3f, 810.51f};
// where each item's sparkle bursts
constexpr Vec2 kWandSparkleAt{526.77f, 565.91f};
constexpr Vec2 kCrownSparkleAt{384.5f, 790.04f};

// After a choice, select_thum() runs at 0.5 s and setTouchOn() at 0.5 + 0.2 = 0.7 s, while this
// delay on background_ lasts the full 1 s.
constexpr float kBusySec = 1.0f;
constexpr float kSelectDelaySec = 0.5f;
constexpr float kTouchOnDelaySec = 0.2f;

// Indexed by Kind, so the order must stay dress, wand, crown.
const char* const kThumbPatterns[] = {"dress%dthumb.png", "stick%dthumb.png", "crown%dthumb.png"};

// Leaves other effects sounding, so a cheer started after playAlone() is heard together with the
// sparkle; in the opposite order it would be cut.
void playEffect(const char* file) { audio().playEffect(file, false, 1.0f, 0.0f, 1.0f); }

// stop whatever plays and play one effect (a choice's tap and sparkle cut each other off)
void playAlone(const char* file) {
    audio().stopAllEffects();
    playEffect(file);
}

}  // namespace

RefPtr<Scene> DressUp::createScene() { return makeScreenScene<DressUp>(); }

bool DressUp::init() {
    if (!initActivity()) return false;

    background_ = addCommonBackdrop(this);
    auto container = Layer::create();
    addChild(container.get(), 0);
    container_ = container.get();

    addSprite(container_, "phone.png", kPhoneAt);
    addSprite(container_, "pinkscreen.png", kScreenAt);
    body_ = addSprite(container_, "body.png", kBodyAt);
    mouth_ = addSprite(container_, "Dressup_Prin_mouth_1.png", kMouthAt);
    openEyes_ = addSprite(container_, "eyesopen.png", kEyesAt);
    closedEyes_ = addSprite(container_, "eyesclose.png", kEyesAt, false);
    // she always starts undressed: the stored choices are for find the gift
    dress_ = addSprite(container_, "dress0.png", kDressAt);
    wand_ = addSprite(container_, "stick1.png", kWandAt, false);
    wand_->setAnchorPoint({0, 0});
    crown_ = addSprite(container_, "crown1.png", kCrownAt, false);
    banner_ = addSprite(container_, "beautiful.png", kBannerAt, false);
    restart_ = addSprite(container_, "restartbtn.png", kRestartAt, false);
    // All three rows stand on the same places, so just one may have a scale above 0 at a time.
    // Items count from 1, array slots from 0.
    for (int kind = Dress; kind <= Crown; ++kind) {
        for (int n = 1; n <= dressup::kItems; ++n) {
            thumbs_[std::size_t(kind)][std::size_t(n - 1)] =
                addSprite(container_, numberedFile(kThumbPatterns[kind], n), {kThumbX[n - 1], kThumbY});
        }
    }

    // she closes her eyes for 0.3 s every 1.3 s
    openEyes_->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1.0f), Hide::create(), DelayTime::create(0.3f), Show::create()})));
    // The mirror image of the open eyes' sequence; change the times in both, or she would show two
    // pairs of eyes or none.
    closedEyes_->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1.0f), Show::create(), DelayTime::create(0.3f), Hide::create()})));

    // the dresses pop in from their full size; the later rows grow from nothing
    for (Sprite* t : thumbs_[Dress])
        t->runAction(Sequence::create({ScaleTo::create(0.2f, 0.5f), ScaleTo::create(0.2f, kThumbScale)}).get());
    for (int kind : {Wand, Crown})
        for (Sprite* t : thumbs_[std::size_t(kind)]) t->setScale(0);

    // A node of its own lets sayName() stop a waiting name without ending the delay on
    // background_.
    auto voice = Node::create();
    addChild(voice.get(), 0);
    voice_ = voice.get();

    registerListeners();
    return true;
}

void DressUp::onTouchEnded(Touch* touch, Event*) {
    recordTouch(touch);
    const Vec2 p = container_->convertToNodeSpace(touch->getLocation());

    bool chose = false;
    for (int n = 1; n <= dressup::kItems; ++n) {
        // a thumbnail of the current row only, and only while the last choice has settled
        // (rows at scale 0 have an empty box anyway)
        if (step_ >= kSteps) break;
        // choose() moves step_ on 0.5 s before the rows swap. In between, this reads the coming
        // row, still at scale 0, so the old row no longer answers.
        Sprite* thumb = thumbs_[std::size_t(step_)][std::size_t(n - 1)];
        if (!thumb->getBoundingBox().containsPoint(p)) continue;
        chose = true;
        if (isBusy()) {
            // refused while the last choice settles, but felt; the row may still be popping in,
            // so the bounce ends at the size it is growing to
            SoftBounce::play(thumb, kThumbScale);
            continue;
        }
        choose(Kind(step_), n);
        // step_ has changed by now; looping on would test the same tap against the next row.
        break;
    }
    // A refused tap on a thumbnail also sets chose, so it never counts as a tap on her as well.
    if (!chose && !isBusy() && (body_->getBoundingBox().containsPoint(p) || dress_->getBoundingBox().containsPoint(p))) giggle();
    if (restart_->isVisible() && restart_->getBoundingBox().containsPoint(p)) {
        playAlone("Tap_Sound.mp3");
        squeeze(restart_);
        Director::instance().replaceScene(TransitionFade::create(0.3f, createScene().get()).get());
    }
}

void DressUp::choose(Kind kind, int n) {
    playAlone("Tap_Sound.mp3");
    // Undone by the setTouchOn() that select_thum() schedules, so a choice must always lead there.
    setTouchOff();
    background_->runAction(DelayTime::create(kBusySec).get());
    switch (kind) {
        case Dress:
            dress_->setTexture(numberedFile("dress%d.png", n));
            ++step_;
            playAlone("object_tap_sparkle.mp3");
            sparkle(kDressAt);
            playEffect("Happy1.mp3");
            talk();
            dressup::storeChoice(kKeyDressNo, n);
            break;
        case Wand:
            dressup::storeChoice(kKeyStickNo, n);
            talk();
            wand_->setTexture(numberedFile("stick%d.png", n));
            wand_->setVisible(true);
            wand_->setScale(0);
            wand_->runAction(ScaleTo::create(0.4f, 1.0f).get());
            // The tag marks that the endless wiggle has begun, so it is not started twice. Its
            // turns, -5, +5, +5, -5, add up to 0, so the wand does not drift.
            if (wand_->getTag() != kWigglingTag) {
                wand_->setTag(kWigglingTag);
                wand_->runAction(RepeatForever::create(Sequence::create(
                                     {RotateBy::create(0.2f, -5), RotateBy::create(0.2f, 5), RotateBy::create(0.2f, 5),
                                      RotateBy::create(0.2f, -5)}))
                                     .get());
            }
            ++step_;
            playAlone("object_tap_sparkle.mp3");
            playEffect("Happy2.mp3");
            sparkle(kWandSparkleAt);
            break;
        case Crown:
            crown_->setTexture(numberedFile("crown%d.png", n));
            crown_->setVisible(true);
            ++step_;
            dressup::storeChoice(kKeyCrowNo, n);
            playAlone("object_tap_sparkle.mp3");
            playEffect("Happy3.mp3");
            talk();
            sparkle(kCrownSparkleAt);
            break;
    }
    sayName(spoken::dressUpItem(int(kind), n));
    scheduleOnce([this](float) { select_thum(); }, kSelectDelaySec, "select_thum");
}

// Stopping voice_ first drops a name still waiting from the previous choice, so the names never
// overlap.
void DressUp::sayName(const std::string& file) {
    // after the cheer, she says what she has on, her mouth moving with it
    voice_->stopAllActions();
    voice_->runAction(Sequence::create({DelayTime::create(kNameDelaySec), CallFunc::create([this] { talk(); }),
                                        SoundCueAction::create(file, spoken::kNameCueSec)})
                          .get());
}

void DressUp::giggle() {
    if (dress_->getActionByTag(kGiggleTag)) return;
    playEffect(kGiggleSound);
    talk();
    // her skirt swings as she giggles
    auto swing = Sequence::create({SkewBy::create(0.15f, 4, 0), SkewBy::create(0.3f, -8, 0), SkewBy::create(0.15f, 4, 0)});
    // The tag is what the check at the top looks for: taps during the 0.6 s swing are ignored. The
    // skews 4, -8 and 4 cancel out, leaving the dress straight.
    swing->setTag(kGiggleTag);
    dress_->runAction(swing.get());
}

void DressUp::sparkle(Vec2 at) {
    auto burst = ParticleSystem::create("bl.plist");
    burst->setPosition(at);
    // a finished burst leaves the screen, so many choices do not pile up nodes
    burst->setAutoRemoveOnFinish(true);
    addChild(burst.get(), 1);
}

void DressUp::talk() {
    // one talk at a time: a name said while the last one's mouth still moves starts it over
    mouth_->stopAllActions();
    // Four frames of 0.2 s make 0.8 s; the last is the picture init() gave her, so nothing has to
    // reset the mouth.
    mouth_->runAction(Animate::create({"Dressup_Prin_mouth_2.png", "Dressup_Prin_mouth_3.png", "Dressup_Prin_mouth_4.png",
                                       "Dressup_Prin_mouth_1.png"},
                                      0.2f)
                          .get());
}

void DressUp::hideRow(Kind kind) {
    for (Sprite* t : thumbs_[kind]) {
        // A pop-in still running would scale the thumbnail up again after it was set to 0.
        t->stopAllActions();
        t->setScale(0);
    }
}

// Grows a row from its present scale to firstScale, then settles it at kThumbScale. It stops no
// running action, so the row should be at rest, as hidden rows are.
void DressUp::popRow(Kind kind, float firstScale, float firstSec) {
    for (Sprite* t : thumbs_[kind])
        t->runAction(Sequence::create({ScaleTo::create(firstSec, firstScale), ScaleTo::create(0.2f, kThumbScale)}).get());
}

// step_ holds the number of choices made: 1 brings the wands, 2 the crowns, 3 the ending.
void DressUp::select_thum() {
    if (step_ == 1) {
        hideRow(Dress);
        popRow(Wand, 0.5f, 0.1f);
    } else if (step_ == 2) {
        hideRow(Wand);
        popRow(Crown, 0.5f, 0.1f);
    } else if (step_ >= 3) {
        hideRow(Crown);
        banner_->setVisible(true);
        banner_->setScale(0);
        // Growing and swaying run side by side, since one changes scale and the other skew. The
        // ease overshoots full size briefly before settling.
        banner_->runAction(EaseBackOut(ScaleTo::create(0.3f, 1.0f)).get());
        banner_->runAction(RepeatForever::create(Sequence::create({SkewBy::create(0.2f, -5, -5), SkewBy::create(0.2f, 5, 5),
                                                                   SkewBy::create(0.2f, -5, -5), SkewBy::create(0.2f, 5, 5)}))
                               .get());
        restart_->setVisible(true);
    }
    // The new row takes 0.1 + 0.2 = 0.3 s to pop in, so it is still growing when this fires.
    scheduleOnce([this](float) { setTouchOn(); }, kTouchOnDelaySec, "setTouchOn");
}
