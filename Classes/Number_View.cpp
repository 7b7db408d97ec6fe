/*
 * Shows the numbers one at a time as large digits with their word, chosen from a strip of number
 * tiles. init shows 1 and plays a timed introduction that ends with the strip free to drag;
 * buttonPressed then changes the number, and onTouchEnded animates what is on show. Two digit
 * sprites are kept for the whole life of the screen: digitA_ is always in use, digitB_ is visible
 * only for ten. current_ tells both handlers which layout applies, and running actions on the
 * backdrop lock the tiles.
 */
#include "Number_View.h"

#include <cstdio>

#include "CommonBackdrop.h"
#include "LetterStrip.h"

using namespace engine;

namespace {
constexpr float kStripContentWidth = 1120;
constexpr Vec2 kCaptionOffset{-2, -5};
constexpr const char* kWordFont = "PaytoneOne-Regular.ttf";
constexpr float kWordSize = 70;
constexpr Vec2 kWordAt{384, 755};
constexpr Vec2 kDigitAnchor{0.5f, 0.2f};

// Needs a pattern with exactly one %d; output beyond 63 characters is cut off.
std::string numbered(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

RefPtr<FiniteTimeAction> wordWobble() {
    return Sequence::create({SkewTo::create(0.3f, -40, 25), SkewTo::create(0.3f, 40, -20), SkewTo::create(0.3f, 0, 0)});
}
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
    auto strip = LetterStrip::create(numbers, kStripContentWidth, kCaptionOffset,
                                     [this](Node* sender, TouchEventType type) { buttonPressed(sender, type); });
    board_->addChild(strip.get(), 6);
    strip_ = strip.get();

    words_ = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"};

    current_ = 1;
    auto a = Sprite::create(numbered("Number_View_%d.png", 1));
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
    // It is created once and only shown or hidden later, so digitB_ is valid even when ten has
    // never been chosen.
    b->setVisible(false);
    board_->addChild(b.get(), 0);
    digitB_ = b.get();

    auto word = Label::createWithTTF(words_[0], kWordFont, kWordSize);
    word->setAnchorPoint({0.5f, 0.1f});
    word->setPosition(kWordAt);
    word->setTextColor(Color4B{0, 197, 225, 255});
    word->enableOutline(Color4B{0, 92, 225, 255}, 3);
    word->setScale(0);
    board_->addChild(word.get(), 0);
    word_ = word.get();
    word_->runAction(Spawn::create({wordWobble(), JumpBy::create(0.4f, {0, 0}, 40, 1), ScaleTo::create(0.4f, 1.0f)}));

    // the backdrop's running delay is the press lock
    backdrop_->runAction(DelayTime::create(0.73f));
    audio().playEffect(numbered("Number_%d.mp3", 1));
    strip_->markTile(1, true);
    strip_->showEndForIntro();
    // This delay runs at the same time as the 0.73 s one and does not lengthen it, because
    // separate actions on a node run side by side.
    backdrop_->runAction(DelayTime::create(0.23f));
    // Scroll_Action starts at 0.1 s and locks the tiles for another second, so the first press
    // counts at about 1.1 s. Dragging is allowed at about the same moment, when the strip has
    // reached its start.
    scheduleOnce([this](float) { Scroll_Action(); }, 0.1f, "Scroll_Action");

    registerListeners();
    return true;
}

void Number_View::Scroll_Action() {
    scheduleOnce([this](float) { SetScroll(); }, 1.0f, "SetScroll");
    backdrop_->runAction(DelayTime::create(1.0f));
    strip_->slideToStart(1.0f);
}

void Number_View::SetScroll() {
    strip_->allowDrag();
}

// Brings a digit to a known state before it grows in. Stopping comes first, since an action still
// running would write its own values over the zeros. Position and visibility are left alone, so
// callers set those themselves.
void Number_View::resetPose(Sprite* digit) {
    digit->stopAllActions();
    digit->setRotation(0);
    digit->setScale(0);
    digit->setSkewX(0);
    digit->setSkewY(0);
}

void Number_View::buttonPressed(Node* sender, TouchEventType type) {
    if (type != TouchEventType::Ended || !sender) return;
    int n = sender->getTag() - LetterStrip::kTileTagBase;
    // A press on the number already shown is dropped as well, so its sound and growth do not
    // restart.
    if (backdrop_->getNumberOfRunningActions() > 0 || n == current_) return;
    if (n < 1 || n > kNumberCount) return;

    // Uses the old value of current_, so it has to come before the assignment.
    strip_->markTile(current_, false);
    current_ = n;
    audio().stopAllEffects();
    audio().playEffect(numbered("Number_%d.mp3", n));

    if (n == 10) {
        // ten is a "1" and a "0" side by side, both a little smaller
        digitA_->setPosition(kTensDigitAt);
        // The tilt and wobble taps may have left a rotation behind if a press interrupts them;
        // resetting clears it before the digit grows to its smaller size.
        resetPose(digitA_);
        digitA_->runAction(EaseBackOut(ScaleTo::create(0.3f, kTwoDigitScale)));
        digitA_->setTexture("Number_View_1.png");
        resetPose(digitB_);
        digitB_->setVisible(true);
        digitB_->runAction(EaseBackOut(ScaleTo::create(0.3f, kTwoDigitScale)));
    } else {
        // Hiding is enough here, because the pose of digitB_ is reset the next time ten is chosen.
        digitB_->setVisible(false);
        resetPose(digitA_);
        digitA_->setPosition(kSingleDigitAt);
        digitA_->runAction(EaseBackOut(ScaleTo::create(0.3f, kSingleDigitScale)));
        digitA_->setTexture(numbered("Number_View_%d.png", n));
    }

    strip_->markTile(n, true);
    // The lock covers the 0.3 s growth, so a second press cannot replace a digit that is still
    // growing.
    backdrop_->runAction(DelayTime::create(0.3f));
    strip_->squeezeTile(n);

    word_->setScale(0);
    // Number n reads entry n - 1, so 10 takes the last of the ten words.
    word_->setString(words_[std::size_t(n - 1)]);
    word_->runAction(Spawn::create({JumpBy::create(0.2f, {0, 0}, 40, 1), ScaleTo::create(0.2f, 1.0f)}));
}

void Number_View::onTouchEnded(Touch* touch, Event* /*event*/) {
    Vec2 p = recordTouch(touch);

    // The word comes before the digits and returns, so one tap never starts both. A word still
    // moving ignores the tap.
    if (word_->getBoundingBox().containsPoint(p) && word_->getNumberOfRunningActions() == 0) {
        audio().stopAllEffects();
        audio().playEffect(numbered("Number_%d.mp3", current_));
        word_->runAction(wordWobble());
        return;
    }

    if (current_ == 10) {
        // Either digit answers for the pair, provided the one under the finger is at rest.
        bool onA = digitA_->getBoundingBox().containsPoint(p) && digitA_->getNumberOfRunningActions() == 0;
        bool onB = digitB_->getBoundingBox().containsPoint(p) && digitB_->getNumberOfRunningActions() == 0;
        if (!onA && !onB) return;
        // a digit tap keeps the number's name playing
        audio().playEffect("Tap_Sound.mp3");
        // The digits start 5 degrees off in opposite directions and turn back to level in 0.3 s,
        // while the scale dips to 0.7 and returns to the two-digit size in 0.4 s. Ending on that
        // size matters, as later taps start from it.
        digitA_->setRotation(5);
        digitB_->setRotation(-5);
        for (Sprite* d : {digitA_, digitB_}) {
            d->runAction(RotateTo::create(0.3f, 0));
            d->runAction(Sequence::create({ScaleTo::create(0.2f, 0.7f), ScaleTo::create(0.2f, kTwoDigitScale)}));
        }
        return;
    }

    // Turning by steps adds to the current angle, so the digit must be at rest first. The steps
    // -20, 20, 20 and -20 sum to 0 and take 1.2 s.
    if (digitA_->getBoundingBox().containsPoint(p) && digitA_->getNumberOfRunningActions() == 0) {
        audio().playEffect("Tap_Sound.mp3");
        // a wobble of the horizontal axis only, ending level
        digitA_->runAction(Sequence::create({RotateBy::create(0.3f, -20, 0), RotateBy::create(0.3f, 20, 0),
                                             RotateBy::create(0.3f, 20, 0), RotateBy::create(0.3f, -20, 0)}));
    }
}
