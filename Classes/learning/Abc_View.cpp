/*
 * Shows one letter at a time and keeps picture, word, strip and sounds in step through current_,
 * the letter's number from 1 to 26. init builds the board on A and starts the intro; two chained
 * timers then slide the strip back and allow dragging. A tile press goes through buttonPressed,
 * which changes the letter, while onTouchEnded handles taps on the word and the picture and leaves
 * the letter as it is.
 */
#include "learning/Abc_View.h"

#include "common/BoardWord.h"
#include "common/CommonBackdrop.h"
#include "common/LetterStrip.h"

using namespace engine;
using board::numberedFile;

namespace {
constexpr float kStripContentWidth = 2880;
constexpr Vec2 kCaptionOffset{-3, -5};
constexpr Color4B kWordOutline{135, 26, 79, 255};
constexpr Color3B kFirstLetterTint{209, 52, 132};
}  // namespace

RefPtr<Scene> Abc_View::createScene() {
    return makeScreenScene<Abc_View>();
}

bool Abc_View::init() {
    if (!initActivity()) return false;

    backdrop_ = addCommonBackdrop(this);
    board_ = addPhoneBoard(this, "bluescreen.png");

    std::vector<std::string> letters;
    for (int i = 0; i < kLetterCount; ++i) letters.push_back(std::string(1, char('A' + i)));
    // the backdrop's running actions are the press lock
    auto strip = LetterStrip::create(letters, kStripContentWidth, kCaptionOffset, backdrop_,
                                     [this](Node* sender, TouchEventType type) { buttonPressed(sender, type); });
    board_->addChild(strip.get(), 6);
    strip_ = strip.get();

    // The order must follow the alphabet: letter n takes words_[n - 1] and the picture and sound
    // files numbered n, so X, number 24, gives "Xray_fish" and Sound24.mp3.
    words_ = {"Apple", "Bat",    "Crab",  "Drum",  "Elephant", "Frog",   "Giraffe", "Horse",     "Iron",
              "Jelly", "Koala",  "Lamp",  "Mouse", "Nut",      "Octopus", "Panda",  "Quail",     "Rocket",
              "Sun",   "Turtle", "Ufo",   "Vase",  "Whale",    "Xray_fish", "Yacht", "Zebra"};

    // the first picture grows in while it settles 40 below its later place
    auto picture = Sprite::create(numberedFile("Alphabets_Object_%d.png", 1));
    picture->setPosition(kPictureHome);
    picture->setScale(0);
    board_->addChild(picture.get(), 0);
    picture_ = picture.get();
    picture_->runAction(Spawn::create({EaseBackOut(ScaleTo::create(0.3f, 1.0f)), MoveTo::create(0.3f, kPictureStart)}));

    current_ = 1;
    auto word = board::createWord(words_[0], Color4B::WHITE, kWordOutline);
    word->setLetterColor(0, kFirstLetterTint);
    board_->addChild(word.get(), 0);
    word_ = word.get();
    board::introduceWord(word_);

    strip_->startIntro(numberedFile("AlphaVocal%d.mp3", 1));
    scheduleOnce([this](float) { Scroll_Action(); }, 0.1f, "Scroll_Action");

    registerListeners();
    return true;
}

void Abc_View::Scroll_Action() {
    // Dragging opens 2 s after the slide begins, about 2.1 s after init set the first timer.
    scheduleOnce([this](float) { SetScroll(); }, 2.0f, "SetScroll");
    strip_->slideBack(1.5f);
}

void Abc_View::SetScroll() {
    strip_->allowDrag();
}

void Abc_View::buttonPressed(Node* sender, TouchEventType type) {
    const int n = strip_->acceptedPress(sender, type, current_);
    // 0 means there is nothing to act on; past this point n is a letter number and n - 1 can index
    // words_.
    if (n == 0) return;

    // The old tile has to be unmarked before current_ is overwritten.
    strip_->markTile(current_, false);
    current_ = n;
    // a tile press lets other sounds finish; only the word and picture taps cut them
    audio().playEffect(numberedFile("AlphaVocal%d.mp3", n));

    // The picture may still be jumping or skewing from a tap, so its actions are dropped and
    // position, scale and skew are reset before the new one pops in.
    picture_->stopAllActions();
    picture_->setTexture(numberedFile("Alphabets_Object_%d.png", n));
    picture_->setPosition(kPictureHome);
    picture_->setScale(0);
    picture_->setSkewX(0);
    picture_->setSkewY(0);
    picture_->runAction(EaseBackOut(ScaleTo::create(0.3f, 1.0f)));

    strip_->showPressed(n);
    board::popWord(word_, words_[std::size_t(n - 1)]);
}

void Abc_View::onTouchEnded(Touch* touch, Event* /*event*/) {
    recordTouch(touch);
    Vec2 p = board_->convertToNodeSpace(touch->getLocation());

    if (board::isWordTap(word_, p)) {
        audio().stopAllEffects();
        audio().playEffect(numberedFile("Sound%d.mp3", current_));
        word_->runAction(board::wordWobble());
        return;
    }
    // JumpBy starts from the current position, so a second tap in mid-jump would leave the picture
    // off its place. Waiting for the actions to end spaces the taps by the 1.2 s of the four
    // skews.
    if (picture_->getBoundingBox().containsPoint(p) && picture_->getNumberOfRunningActions() == 0) {
        audio().stopAllEffects();
        audio().playEffect(numberedFile("Sound%d.mp3", current_));
        picture_->stopAllActions();
        picture_->runAction(Sequence::create({SkewTo::create(0.3f, -15, -15), SkewTo::create(0.3f, 0, 0),
                                              SkewTo::create(0.3f, 15, 0), SkewTo::create(0.3f, 0, 0)}));
        picture_->runAction(JumpBy::create(0.3f, {0, 0}, 30, 1));
    }
}
