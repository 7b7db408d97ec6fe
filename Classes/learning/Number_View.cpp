/*
 * Shows one number as a digit picture with its word, and changes it when a tile of the strip is
 * pressed. current_ ties the parts together: buttonPressed() updates it, and onTouchEnded() reads
 * it to choose the voice and to know whether one digit or two are on show. Two digit sprites are
 * kept for the whole life of the screen, with the second visible only for ten. After the intro,
 * Scroll_Action() and SetScroll() run in turn, so the strip slides back before it can be dragged.
 */
#include "learning/Number_View.h"

#include "common/BoardWord.h"
#include "common/CommonBackdrop.h"
#include "common/LetterStrip.h"

using namespace engine;
using board::numberedFile;

namespace {
constexpr float kStripContentWidth = 1120;
constexpr Vec2 kCaptionOffset{-2, -5};
constexpr Color4B kWordColor{0, 197, 225, 255};
constexpr Color4B kWordOutline{0, 92, 225, 255};
constexpr Vec2 kDigitAnchor{0.5f, 0.2f};
}  // namespace

RefPtr<Scene> Number_View::createScene() {
    return makeScreenScene<Number_View>();
}

bool Number_View::init() {
    if (!initActivity()) return false;

    backdrop_ = addCommonBackdrop(this);
    board_ = addPhoneBoard(this, "pinkscreen.png");

    std::vector<std::string> numbers;
    for (int i = 1; i <= kNumberCount; ++i) numbers.push_back(std::to_string(i));
    // the backdrop's running actions are the press lock
    auto strip = LetterStrip::create(numbers, kStripContentWidth, kCaptionOffset, backdrop_,
                                     [this](Node* sender, TouchEventType type) { buttonPressed(sender, type); });
    board_->addChild(strip.get(), 6);
    strip_ = strip.get();

    words_ = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"};

    current_ = 1;
    auto a = Sprite::create(numberedFile("Number_View_%d.png", 1));
    a->setAnchorPoint(kDigitAnchor);
    a->setPosition(kSingleDigitAt);
    a->setScale(0);
    board_->addChild(a.get(), 0);
    digitA_ = a.get();
    digitA_->runAction(Spawn::create({EaseBackOut(ScaleTo::create(0.3f, kSingleDigitScale)),
                                      MoveTo::create(0.3f, kSingleDigitAt)}));

    // the "0" of ten waits hidden beside the "1"
    auto b = Sprite::create("Number_View_0.png");
    b->setAnchorPoint(kDigitAnchor);
    b->setPosition(kUnitsDigitAt);
    b->setScale(kTwoDigitScale);
    b->setVisible(false);
    board_->addChild(b.get(), 0);
    digitB_ = b.get();

    auto word = board::createWord(words_[0], kWordColor, kWordOutline);
    board_->addChild(word.get(), 0);
    word_ = word.get();
    board::introduceWord(word_);

    strip_->startIntro(numberedFile("Number_%d.mp3", 1));
    // The strip's intro has started by now. This short delay leads to Scroll_Action(), which in
    // turn schedules SetScroll() a second later.
    scheduleOnce([this](float) { Scroll_Action(); }, 0.1f, "Scroll_Action");

    registerListeners();
    return true;
}

void Number_View::Scroll_Action() {
    // The delay equals the slide's duration, so dragging is allowed when the strip should have
    // arrived and the finger does not compete with the slide.
    scheduleOnce([this](float) { SetScroll(); }, 1.0f, "SetScroll");
    strip_->slideBack(1.0f);
}

void Number_View::SetScroll() {
    strip_->allowDrag();
}

void Number_View::resetPose(Sprite* digit) {
    // Actions go first: a wobble or pulse left running would write its own rotation or scale over
    // the values set below. The scale of 0 is the starting point for the pop-in the caller runs
    // next.
    digit->stopAllActions();
    digit->setRotation(0);
    digit->setScale(0);
    digit->setSkewX(0);
    digit->setSkewY(0);
}

void Number_View::buttonPressed(Node* sender, TouchEventType type) {
    // A result of 0 means the touch is not an accepted press; any other value is the number of the
    // tile.
    const int n = strip_->acceptedPress(sender, type, current_);
    if (n == 0) return;

    // Must come before current_ changes, as it still names the tile being left.
    strip_->markTile(current_, false);
    current_ = n;
    audio().stopAllEffects();
    audio().playEffect(numberedFile("Number_%d.mp3", n));

    if (n == 10) {
        // ten is a "1" and a "0" side by side, both a little smaller
        digitA_->setPosition(kTensDigitAt);
        resetPose(digitA_);
        digitA_->runAction(EaseBackOut(ScaleTo::create(0.3f, kTwoDigitScale)));
        digitA_->setTexture("Number_View_1.png");
        resetPose(digitB_);
        digitB_->setVisible(true);
        digitB_->runAction(EaseBackOut(ScaleTo::create(0.3f, kTwoDigitScale)));
    } else {
        // Hiding is enough: onTouchEnded() tests the second digit only while current_ is 10.
        digitB_->setVisible(false);
        resetPose(digitA_);
        digitA_->setPosition(kSingleDigitAt);
        digitA_->runAction(EaseBackOut(ScaleTo::create(0.3f, kSingleDigitScale)));
        digitA_->setTexture(numberedFile("Number_View_%d.png", n));
    }

    strip_->showPressed(n);
    board::popWord(word_, words_[std::size_t(n - 1)]);
}

void Number_View::onTouchEnded(Touch* touch, Event* /*event*/) {
    Vec2 p = recordTouch(touch);

    // The word is tested first and returns, so a tap where word and digit overlap just repeats the
    // voice.
    if (board::isWordTap(word_, p)) {
        audio().stopAllEffects();
        audio().playEffect(numberedFile("Number_%d.mp3", current_));
        word_->runAction(board::wordWobble());
        return;
    }

    if (current_ == 10) {
        // A digit that is still animating does not take the tap, which keeps wobbles from piling
        // up on each other.
        bool onA = digitA_->getBoundingBox().containsPoint(p) && digitA_->getNumberOfRunningActions() == 0;
        bool onB = digitB_->getBoundingBox().containsPoint(p) && digitB_->getNumberOfRunningActions() == 0;
        if (!onA && !onB) return;
        // a digit tap keeps the number's name playing
        audio().playEffect("Tap_Sound.mp3");
        digitA_->setRotation(5);
        digitB_->setRotation(-5);
        // Both digits react whichever was tapped. The tilt of 5 degrees each way eases back to 0
        // while the scale dips to 0.7 and returns to kTwoDigitScale, the size they rest at.
        for (Sprite* d : {digitA_, digitB_}) {
            d->runAction(RotateTo::create(0.3f, 0));
            d->runAction(Sequence::create({ScaleTo::create(0.2f, 0.7f), ScaleTo::create(0.2f, kTwoDigitScale)}));
        }
        return;
    }

    if (digitA_->getBoundingBox().containsPoint(p) && digitA_->getNumberOfRunningActions() == 0) {
        audio().playEffect("Tap_Sound.mp3");
        // a wobble of the horizontal axis only, ending level
        digitA_->runAction(Sequence::create({RotateBy::create(0.3f, -20, 0), RotateBy::create(0.3f, 20, 0),
                                             RotateBy::create(0.3f, 20, 0), RotateBy::create(0.3f, -20, 0)}));
    }
}
