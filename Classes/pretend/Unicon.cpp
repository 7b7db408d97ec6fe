/*
 * Runs a pony that can be fed, petted and photographed, with a pop-up for the latest photo.
 * onTouchBegan sends each touch to one action, depending on whether a feeding is running, the
 * pop-up is open or a photo is still being saved. Each feeding starts parallel animations on the
 * pony's parts and a plain delay on phone_ that spans them; its delayed sounds run as actions on
 * backdrop_, so stopping those actions silences what is still to come. takePhoto draws the scene,
 * saves it in the background and ends in camera_popup, while openGallery reuses the same pop-up
 * parts and rereads the file when its time stamp has changed.
 */
#include "pretend/Unicon.h"

#include <filesystem>
#include <memory>

#include "common/CommonBackdrop.h"
#include "common/SoftBounce.h"
#include "common/SoundCueAction.h"
#include "common/Squeeze.h"
#include "pretend/PhoneLayout.h"
#include "frame/mHelper.h"

using namespace engine;
using phonelayout::addSprite;
using phonelayout::kPhoneAt;
using phonelayout::kScreenAt;

namespace {

constexpr Vec2 kPonyAt{385.5f, 578.34f};
constexpr Vec2 kGlassHigh{385, 796};
constexpr Vec2 kGlassAtMouth{385, 646};
constexpr Vec2 kBottleAt{316, 487};
constexpr Vec2 kMouthAt{382, 534};
constexpr Vec2 kLegAt{448.5f, 373.5f};
constexpr Vec2 kDonutAt{387, 501};
constexpr Vec2 kEatingLegAt{408.5f, 447};
constexpr float kButtonY = 253.96f;
constexpr Vec2 kGalleryAt{204.3f, 792.04f};
constexpr float kSlideSec = 0.2f;
// the photo and the pop-up come in from the right
constexpr float kSlideFrom = 200;
// The photo rests 30 below the centre of the pop-up.
constexpr float kPhotoDrop = -30;
// the white flash of the shutter, over everything but the settings overlay
constexpr int kFlashZ = 4000;

// Shared by scheduleOnce and unschedule, so a new press on the glass can cancel a drink that is
// still pending.
const std::string kGlassKey = "googal_jashon";

void tap() {
    audio().stopAllEffects();
    audio().playEffect("Tap_Sound.mp3", false, 1.0f, 0.0f, 1.0f);
}

std::string photoPath() { return FileUtils::instance().writablePath() + Unicon::kPhotoFile; }

// when the photo file was last written (the least time when there is none): a share from the
// overlay writes the same file, and the gallery shows whichever picture is newest
std::filesystem::file_time_type photoStamp() {
    // The error_code overload reports a missing file through ec instead of throwing.
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(photoPath(), ec);
    return ec ? std::filesystem::file_time_type::min() : t;
}

// the last photo, when there is one that can be read (a damaged file counts as none)
RefPtr<Sprite> loadPhoto() {
    std::error_code ec;
    // A missing file is the normal case before the first photo and returns quietly; the warning
    // below is for a file that exists but does not decode.
    if (!std::filesystem::is_regular_file(photoPath(), ec)) return nullptr;
    Image picture = Image::load(photoPath());
    if (picture.empty()) {
        log::warn(std::string("pony: the saved photo ") + Unicon::kPhotoFile + " cannot be read; showing none");
        return nullptr;
    }
    return Sprite::createWithTexture(Texture::create(std::move(picture)).get());
}

}  // namespace

RefPtr<Scene> Unicon::createScene() { return makeScreenScene<Unicon>(); }

bool Unicon::init() {
    if (!initActivity()) return false;

    backdrop_ = addCommonBackdrop(this);
    auto board = Layer::create();
    addChild(board.get(), 0);
    board_ = board.get();
    phone_ = addSprite(board_, "phone.png", kPhoneAt);
    addSprite(board_, "bluescreen.png", kScreenAt);
    photoBackground_ = addSprite(board_, "damibluescreen1.png", kScreenAt, false, 1);

    auto pony = Layer::create();
    // The anchor sits a tenth of the way up the layer, so the breathing and the skew pivot near
    // her feet and she does not lift off the ground.
    pony->setAnchorPoint({0.5f, 0.1f});
    board_->addChild(pony.get(), 0);
    ponyLayer_ = pony.get();
    pony_ = addSprite(ponyLayer_, "Eat_Pony_Eat_Pony.png", kPonyAt);
    openEyes_ = addSprite(ponyLayer_, "Eat_Pony_eyes_open.png", kPonyAt);
    closedEyes_ = addSprite(ponyLayer_, "Eat_Pony_eyes_close.png", kPonyAt, false);
    glass_ = addSprite(ponyLayer_, "Eat_Pony_Glass-Use.png", kGlassHigh, false);
    bottle_ = addSprite(ponyLayer_, "Eat_Pony_Milk-biottle-use.png", kBottleAt, false);
    mouth_ = addSprite(ponyLayer_, "Eat_Pony_mouth2.png", kMouthAt);
    leg_ = addSprite(ponyLayer_, "pony_right_leg.png", kLegAt);
    donut_ = addSprite(ponyLayer_, "Eat_Pony_Donut1.png", kDonutAt, false);
    eatingLeg_ = addSprite(ponyLayer_, "pony_right_eating_leg.png", kEatingLegAt, false);
    ponyLayer_->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.8f, 1.0f, 1.01f), ScaleTo::create(0.8f, 1.0f, 1.0f)})));
    blink();

    glassButton_ = addSprite(board_, "glassthumb.png", {206.79f, kButtonY});
    cameraButton_ = addSprite(board_, "camerathumb.png", {325.6f, kButtonY});
    milkButton_ = addSprite(board_, "milkbottlethumb.png", {444.4f, kButtonY});
    donutButton_ = addSprite(board_, "donutthumb.png", {563.21f, kButtonY});
    galleryButton_ = addSprite(board_, "gallerythumb.png", kGalleryAt);
    shade_ = addSprite(board_, "popupbg.png", kCentre, false);
    panel_ = addSprite(board_, "popuppanel.png", kPopupAt + Vec2{kSlideFrom, 0}, false);
    close_ = addSprite(board_, "closebtn.png", kCloseShown, false);
    // waits off screen until the gallery brings it in
    placeholder_ = addSprite(board_, "popup_dumyBG.png", kPopupAt + Vec2{700, 0});
    placeholder_->setScale(0.9f);

    // Remembers which version of the file is loaded, so that openGallery reloads it only after it
    // has changed.
    photoStamp_ = photoStamp();
    if (auto photo = loadPhoto()) {
        photo->setPosition(kPopupAt);
        photo->setVisible(false);
        setPhoto(photo, kPhotoZ);
        // the pop-up stands ready for the gallery
        slideIn(photo_, kPopupAt + Vec2{0, kPhotoDrop});
        slideIn(panel_, kPopupAt);
        slideIn(close_, kCloseShown);
    }

    registerListeners();
    return true;
}

// Replaces the held photo; passing null just drops it. photo_ is a plain pointer and the scene
// tree is what keeps the sprite alive, so the old one is removed before the pointer changes and
// the new one is added before the parameter lets go of it.
void Unicon::setPhoto(RefPtr<Sprite> photo, int z) {
    if (photo_) photo_->removeFromParent();
    photo_ = photo.get();
    if (!photo_) return;
    photo_->setScale(kPhotoScale);
    addChild(photo_, z);
}

// Moves from the node's present position, so a node already in place does not visibly move; to see
// it come in, a caller must first set it aside.
void Unicon::slideIn(Node* node, Vec2 to) { node->runAction(MoveTo::create(kSlideSec, to).get()); }

// Both sprites run the same 1.3 s cycle in opposite phase: 1 s open, 0.3 s closed. They have to be
// started together, and since nothing is stopped here, a caller must first end a cycle that is
// still running, or two would overlap.
void Unicon::blink() {
    openEyes_->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1.0f), Hide::create(), DelayTime::create(0.3f), Show::create()})));
    closedEyes_->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(1.0f), Show::create(), DelayTime::create(0.3f), Hide::create()})));
}

bool Unicon::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    const Vec2 p = board_->convertToNodeSpace(touch->getLocation());
    // While a photo is being saved the pop-up counts as open, so no second photo, feeding or
    // gallery can start before camera_popup has run.
    const bool popupClosed = !isPopupOpen() && !photoComing_;
    const bool treatsOpen = popupClosed && !isBusy();

    if (treatsOpen && glassButton_->getBoundingBox().containsPoint(p)) {
        pressTreat(glassButton_);
        unschedule(kGlassKey);
        glass_->stopAllActions();
        glass_->setPosition(kGlassHigh);
        glass_->setVisible(true);
        // This delay covers the glass's way down; googal_jashon then adds 2.4 s for the drinking,
        // so the whole feeding takes 0.8 + 2.4 = 3.2 s.
        phone_->runAction(DelayTime::create(0.8f).get());
        glass_->runAction(MoveTo::create(0.8f, kGlassAtMouth).get());
        scheduleOnce([this](float) { googal_jashon(); }, 0.8f, kGlassKey);
    } else if (treatsOpen && milkButton_->getBoundingBox().containsPoint(p)) {
        pressTreat(milkButton_);
        milk_jashon();
    } else if (treatsOpen && donutButton_->getBoundingBox().containsPoint(p)) {
        pressTreat(donutButton_);
        coki_jshon();
    } else if (popupClosed && cameraButton_->getBoundingBox().containsPoint(p)) {
        takePhoto();
    } else if (close_->isVisible() && close_->getBoundingBox().containsPoint(p)) {
        tap();
        squeeze(close_);
        closePopup();
    } else if (popupClosed && galleryButton_->getBoundingBox().containsPoint(p)) {
        openGallery();
    } else if (popupClosed) {
        // The branches above have already taken a treat button when she is free, so finding one
        // here means she is busy.
        Sprite* treat = nullptr;
        for (Sprite* button : {glassButton_, milkButton_, donutButton_}) {
            if (button->getBoundingBox().containsPoint(p)) treat = button;
        }
        if (treat) {
            // she is still eating: the treat wobbles to show it was felt, and waits
            SoftBounce::play(treat);
        } else if (!isBusy() && pony_->getBoundingBox().containsPoint(ponyLayer_->convertToNodeSpace(touch->getLocation()))) {
            pet();
        }
    }
    return true;
}

// Must not run during a feeding, which drives the same eyes; onTouchBegan checks isBusy first.
void Unicon::pet() {
    audio().playEffect(kHappySound, false, 1.0f, 0.0f, 1.0f);
    // a slow, happy blink, then her usual blinking again
    openEyes_->stopAllActions();
    closedEyes_->stopAllActions();
    openEyes_->setVisible(false);
    closedEyes_->setVisible(true);
    Sprite* closed = closedEyes_;
    // At the end the open eyes are shown and the closed ones hidden before blink starts, because
    // its cycle begins with a second of open eyes and does not set that state itself.
    openEyes_->runAction(Sequence::create({DelayTime::create(kPetBlinkSec), Show::create(), CallFunc::create([this, closed] {
                                               closed->setVisible(false);
                                               blink();
                                           })})
                             .get());
}

void Unicon::pressTreat(Sprite* button) {
    tap();
    // a wobble left from a tap while she ate must not fight the press
    SoftBounce::settle(button);
    squeeze(button);
}

// Second half of the glass feeding, called once the glass has reached her mouth.
void Unicon::googal_jashon() {
    audio().stopAllEffects();
    backdrop_->runAction(SoundCueAction::create("galssis.mp3", 1.0).get());
    mouth_->runAction(Animate::create({"Eat_Pony_mouth1.png", "Eat_Pony_mouth2.png"}, 0.2f, 3).get());
    // The two skews cancel out (-3 then +3), so she ends upright and repeated drinks do not tilt
    // her further.
    ponyLayer_->runAction(Sequence::create({SkewBy::create(0.2f, 0, -3), SkewBy::create(0.2f, 0, 3)}).get());
    // The glass stays at her mouth for 1.6 s and rises for 0.8 s, which together make the 2.4 s
    // delay on phone_ below.
    glass_->runAction(
        Sequence::create({DelayTime::create(1.6f), Show::create(), MoveTo::create(0.8f, kGlassHigh), Hide::create()}).get());
    phone_->runAction(DelayTime::create(2.4f).get());
}

void Unicon::milk_jashon() {
    // Sound cues still waiting on the backdrop are dropped before the effects are stopped;
    // otherwise one could start over the drinking sound.
    backdrop_->stopAllActions();
    audio().stopAllEffects();
    audio().playEffect("bay_milk_drink.mp3", false, 1.0f, 0.0f, 1.0f);
    mouth_->setTexture("Eat_Pony_milk_mouth.png");
    bottle_->setVisible(true);
    openEyes_->stopAllActions();
    closedEyes_->stopAllActions();
    openEyes_->setVisible(false);
    closedEyes_->setVisible(true);
    // Each pulse is 0.2 s out and 0.2 s back to full size, four times over: 1.6 s, the same as the
    // delay on phone_. Ending at scale 1 leaves bottle and mouth ready for the next feeding.
    auto pulse = [](float sx, float sy) {
        return Repeat::create(Sequence::create({ScaleTo::create(0.2f, sx, sy), ScaleTo::create(0.2f, 1.0f, 1.0f)}), 4);
    };
    bottle_->runAction(Sequence::create({pulse(0.95f, 0.95f), Hide::create()}).get());
    Sprite* mouth = mouth_;
    mouth_->runAction(
        Sequence::create({pulse(1.0f, 1.1f), CallFunc::create([mouth] { mouth->setTexture("Eat_Pony_mouth2.png"); })}).get());
    // her eyes open again with the usual blink, 1.9 s after the start
    openEyes_->runAction(Sequence::create({DelayTime::create(0.6f), CallFunc::create([this] { blink(); })}).get());
    phone_->runAction(DelayTime::create(1.6f).get());
}

void Unicon::coki_jshon() {
    audio().stopAllEffects();
    backdrop_->runAction(
        Repeat::create(Sequence::create({DelayTime::create(0.1f), SoundCueAction::create("mom_eat.mp3", 1.1)}), 3).get());
    // The eating leg stands in for the resting one; both sequences and the delay on phone_ last
    // 3.2 s, so the legs swap back as the feeding ends.
    leg_->setVisible(false);
    eatingLeg_->setVisible(true);
    eatingLeg_->runAction(Sequence::create({DelayTime::create(3.2f), Hide::create()}).get());
    leg_->runAction(Sequence::create({DelayTime::create(3.2f), Show::create()}).get());

    // Each feeding lifts the donut by 5 + 20 = 25 and leaves it on a bitten picture, so actions,
    // position and picture are reset first; without that it would start higher each time.
    donut_->stopAllActions();
    donut_->setPosition(kDonutAt);
    donut_->setTexture("Eat_Pony_Donut1.png");
    donut_->runAction(Sequence::create({Show::create(), DelayTime::create(0.1f),
                                        Animate::create({"Eat_Pony_Donut2.png", "Eat_Pony_Donut3.png"}, 1.12f),
                                        MoveBy::create(0.1f, {0, 5}), Hide::create()})
                          .get());
    // Runs beside the sequence above and raises the donut by 20 partway through the bites; MoveBy
    // is relative, so both lifts add up.
    donut_->runAction(Sequence::create({Show::create(), DelayTime::create(1.13f), MoveBy::create(0.1f, {0, 20})}).get());
    phone_->runAction(DelayTime::create(3.2f).get());
    auto chew = Animate::create({"Eat_Pony_mouth1.png", "Eat_Pony_mouth_1.png", "Eat_Pony_mouth_2.png", "Eat_Pony_mouth_1.png",
                                 "Eat_Pony_mouth_2.png", "Eat_Pony_mouth2.png"},
                                0.13f);
    // The chew ends on Eat_Pony_mouth2.png, the same resting mouth that init sets.
    mouth_->runAction(Repeat::create(Sequence::create({chew, DelayTime::create(0.4f)}), 3).get());
}

// Takes the picture at once but shows it later: drawing happens here, writing the file on a
// worker, and the pop-up opens from the callback.
void Unicon::takePhoto() {
    // the photo shown afterwards must be the new one, whoever cached the old
    TextureCache::instance().removeTexturesOfFile(kPhotoFile);
    // the shutter cuts a feeding sound
    backdrop_->stopAllActions();
    audio().stopAllEffects();
    audio().playEffect("camera_sound_effect.mp3", false, 1.0f, 0.0f, 1.0f);
    squeeze(cameraButton_);
    // The flash cannot spoil the picture, because only the photo backdrop and the pony's layer are
    // drawn into the target.
    flash();

    // the picture: the photo backdrop and the pony over it, on a transparent page; the backdrop
    // is above the pony on screen, so it is shown only while the picture is drawn
    const Size win = Director::instance().getWinSize();
    auto picture = std::make_shared<Image>();
    // Without a render target the image stays empty, and camera_popup then shows the placeholder.
    if (auto target = RenderTexture::create(int(win.width), int(win.height))) {
        photoBackground_->setVisible(true);
        target->beginWithClear(0, 0, 0, 0);
        target->drawNode(photoBackground_);
        target->drawNode(ponyLayer_);
        target->end();
        photoBackground_->setVisible(false);
        *picture = target->readPixels();
    }

    // the file is encoded and written on a worker; the host is asked only once it is there
    RefPtr<Unicon> self(this);
    photoComing_ = true;
    savePngInBackground(*picture, photoPath(), [self, picture](bool ok, const std::string& path) {
        if (ok) {
            // Recording the stamp of our own write keeps openGallery from decoding this photo
            // again from the file.
            self->photoStamp_ = photoStamp();
            mHelper::saveImageToCameraRoll();
        } else {
            log::warn("pony: could not write the photo " + path + "; nothing goes to the album");
        }
        self->photoComing_ = false;
        self->camera_popup(*picture, ok);
    });
}

// The layer removes itself once faded, so repeated photos do not pile up layers.
void Unicon::flash() {
    auto white = LayerColor::create({255, 255, 255, 230});
    addChild(white.get(), kFlashZ);
    white->runAction(Sequence::create({FadeOut::create(0.25f), RemoveSelf::create()}).get());
}

// Opens the pop-up after a photo. The panel and the close button are put back 200 to the right
// with their old moves stopped, so they slide in again even if they were already in place.
void Unicon::camera_popup(const Image& picture, bool saved) {
    panel_->stopAllActions();
    close_->stopAllActions();
    panel_->setPosition(kPopupAt + Vec2{kSlideFrom, 0});
    close_->setPosition(kCloseShown + Vec2{kSlideFrom, 0});
    if (saved && !picture.empty()) {
        // the new photo straight from the pixels that were saved, not decoded back from the file
        auto photo = Sprite::createWithTexture(Texture::create(picture).get());
        photo->setPosition(kPopupAt + Vec2{kSlideFrom, kPhotoDrop});
        setPhoto(photo, kNewPhotoZ);
        photo_->setVisible(true);
        slideIn(photo_, kPopupAt + Vec2{0, kPhotoDrop});
    } else {
        // no new photo to show: the placeholder, never the older photo as if it were new
        if (photo_) photo_->setVisible(false);
        placeholder_->stopAllActions();
        placeholder_->setPosition(kPopupAt + Vec2{kSlideFrom, 0});
        placeholder_->setVisible(true);
        slideIn(placeholder_, kPopupAt);
    }
    slideIn(panel_, kPopupAt);
    slideIn(close_, kCloseShown);
    shade_->setVisible(true);
    panel_->setVisible(true);
    close_->setVisible(true);
    photoBackground_->setVisible(false);
}

// Hides the parts but leaves them where they are, and keeps photo_ for the next visit to the
// gallery.
void Unicon::closePopup() {
    if (photo_) photo_->setVisible(false);
    placeholder_->setVisible(false);
    shade_->setVisible(false);
    panel_->setVisible(false);
    close_->setVisible(false);
    photoBackground_->setVisible(false);
}

void Unicon::openGallery() {
    backdrop_->stopAllActions();
    tap();
    squeeze(galleryButton_);
    // a picture shared from the overlay since the last look is the newest one: show that
    if (photoStamp() != photoStamp_) {
        photoStamp_ = photoStamp();
        TextureCache::instance().removeTexturesOfFile(kPhotoFile);
        if (auto photo = loadPhoto()) {
            photo->setPosition(kPopupAt + Vec2{kSlideFrom, kPhotoDrop});
            setPhoto(photo, kNewPhotoZ);
        }
    }
    // the shade as with a new photo, so the gallery reads as the same pop-up
    shade_->setVisible(true);
    panel_->setVisible(true);
    close_->setVisible(true);
    if (photo_) {
        photo_->setVisible(true);
        photo_->setScale(kPhotoScale);
        slideIn(photo_, kPopupAt + Vec2{0, kPhotoDrop});
    } else {
        // On the first visit without a photo the placeholder comes from 700 to the right;
        // afterwards it is already in place and simply appears.
        placeholder_->setVisible(true);
        slideIn(placeholder_, kPopupAt);
    }
    slideIn(panel_, kPopupAt);
    slideIn(close_, kCloseShown);
}
