/*
 * Shows one letter of the alphabet at a time as a picture and a word, with a strip of letter tiles
 * to choose from. init shows letter 1 and starts a timed introduction in which the strip slides
 * from its end to its start before dragging is allowed. After that buttonPressed swaps the content
 * and onTouchEnded animates the word or picture that was tapped. Both rely on current_, the
 * 1-based number of the letter on show. Running actions on the backdrop serve as a lock that makes
 * tile presses do nothing.
 */
#include "Abc_View.h"

#include <cstdio>

#include "CommonBackdrop.h"
#include "LetterStrip.h"

using namespace engine;

namespace {
constexpr float kStripContentWidth = 2880;
constexpr Vec2 kCaptionOffset{-3, -5};
constexpr const char* kWordFont = "PaytoneOne-Regular.ttf";
constexpr float kWordSize = 70;
constexpr Color3B kFirstLetterTint{209, 52, 132};

// The pattern must hold exactly one %d. snprintf cuts a result longer than 63 characters instead
// of writing past the buffer.
std::string numbered(const char* pattern, int n) {
    char buf[64];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

RefPtr<FiniteTimeAction> wordWobble() {
    return Sequence::create({SkewTo::create(0.3f, -40, 25), SkewTo::create(0.3f, 40, -20), SkewTo::create(0.3f, 0, 0)});
}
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
    auto strip = LetterStrip::create(letters, kStripContentWidth, kCaptionOffset,
                                     [this](Node* sender, TouchEventType type) { buttonPressed(sender, type); });
    board_->addChild(strip.get(), 6);
    // The board keeps the strip alive once it is a child, so the raw pointer stays usable after
    // the local reference goes.
    strip_ = strip.get();

    // The order must follow the alphabet and the picture numbers, because letter n reads entry n -
    // 1: 3 gives Crab.
    words_ = {"Apple", "Bat",    "Crab",  "Drum",  "Elephant", "Frog",   "Giraffe", "Horse",     "Iron",
              "Jelly", "Koala",  "Lamp",  "Mouse", "Nut",      "Octopus", "Panda",  "Quail",     "Rocket",
              "Sun",   "Turtle", "Ufo",   "Vase",  "Whale",    "Xray_fish", "Yacht", "Zebra"};

    // the first picture grows in while it settles 40 below its later place
    auto picture = Sprite::create(numbered("Alphabets_Object_%d.png", 1));
    picture->setPosition(kPictureHome);
    picture->setScale(0);
    board_->addChild(picture.get(), 0);
    picture_ = picture.get();
    picture_->runAction(Spawn::create({EaseBackOut(ScaleTo::create(0.3f, 1.0f)), MoveTo::create(0.3f, kPictureStart)}));

    current_ = 1;
    auto word = Label::createWithTTF(words_[0], kWordFont, kWordSize);
    word->setAnchorPoint({0.5f, 0.1f});
    word->setPosition(kWordAt);
    word->setTextColor(Color4B::WHITE);
    word->enableOutline(Color4B{135, 26, 79, 255}, 3);
    word->setLetterColor(0, kFirstLetterTint);
    word->setScale(0);
    board_->addChild(word.get(), 0);
    word_ = word.get();
    word_->runAction(Spawn::create({wordWobble(), JumpBy::create(0.4f, {0, 0}, 40, 1), ScaleTo::create(0.4f, 1.0f)}));

    // the backdrop's running delay is the press lock
    backdrop_->runAction(DelayTime::create(0.73f));
    audio().playEffect(numbered("AlphaVocal%d.mp3", 1));
    strip_->markTile(1, true);
    strip_->showEndForIntro();
    backdrop_->runAction(DelayTime::create(0.23f));
    // Scroll_Action runs at 0.1 s and adds a 1.5 s delay to the lock, so presses are ignored until
    // about 1.6 s. SetScroll follows 2 s after it, at about 2.1 s, when the slide is over.
    scheduleOnce([this](float) { Scroll_Action(); }, 0.1f, "Scroll_Action");

    registerListeners();
    return true;
}

void Abc_View::Scroll_Action() {
    scheduleOnce([this](float) { SetScroll(); }, 2.0f, "SetScroll");
    backdrop_->runAction(DelayTime::create(1.5f));
    strip_->slideToStart(1.5f);
}

void Abc_View::SetScroll() {
    strip_->allowDrag();
}

void Abc_View::buttonPressed(Node* sender, TouchEventType type) {
    if (type != TouchEventType::Ended || !sender) return;
    int n = sender->getTag() - LetterStrip::kTileTagBase;
    // The lock is tested together with the letter already on show, so pressing that tile again
    // neither replays its sound nor restarts its picture.
    if (backdrop_->getNumberOfRunningActions() > 0 || n == current_) return;
    if (n < 1 || n > kLetterCount) return;

    // The old tile must be unmarked before current_ changes, as its number is known only from
    // there.
    strip_->markTile(current_, false);
    current_ = n;
    // a tile press lets other sounds finish; only the word and picture taps cut them
    audio().playEffect(numbered("AlphaVocal%d.mp3", n));

    // Actions are stopped first, since a wobble still running would overwrite the scale and skew
    // set below. The skew is cleared because a wobble cut halfway leaves the picture slanted.
    picture_->stopAllActions();
    picture_->setTexture(numbered("Alphabets_Object_%d.png", n));
    picture_->setPosition(kPictureHome);
    picture_->setScale(0);
    picture_->setSkewX(0);
    picture_->setSkewY(0);
    picture_->runAction(EaseBackOut(ScaleTo::create(0.3f, 1.0f)));

    strip_->markTile(n, true);
    // The lock lasts as long as the picture's growth, 0.3 s, so the next tile press is taken only
    // when the picture is at full size.
    backdrop_->runAction(DelayTime::create(0.3f));
    strip_->squeezeTile(n);

    word_->setScale(0);
    word_->setString(words_[std::size_t(n - 1)]);
    word_->runAction(Spawn::create({JumpBy::create(0.2f, {0, 0}, 40, 1), ScaleTo::create(0.2f, 1.0f)}));
}

void Abc_View::wobbleWord() {
    word_->runAction(wordWobble());
}

void Abc_View::onTouchEnded(Touch* touch, Event* /*event*/) {
    recordTouch(touch);
    // The word and picture are children of the board, and their bounding boxes are in its space,
    // so the touch is converted to that space and not to the layer's.
    Vec2 p = board_->convertToNodeSpace(touch->getLocation());

    // The word is tested first and returns, so a tap where both boxes overlap plays one sound.
    // Taps during an animation are ignored, which keeps wobbles from piling up.
    if (word_->getBoundingBox().containsPoint(p) && word_->getNumberOfRunningActions() == 0) {
        audio().stopAllEffects();
        audio().playEffect(numbered("Sound%d.mp3", current_));
        wobbleWord();
        return;
    }
    if (picture_->getBoundingBox().containsPoint(p) && picture_->getNumberOfRunningActions() == 0) {
        audio().stopAllEffects();
        audio().playEffect(numbered("Sound%d.mp3", current_));
        picture_->stopAllActions();
        picture_->runAction(Sequence::create({SkewTo::create(0.3f, -15, -15), SkewTo::create(0.3f, 0, 0),
                                              SkewTo::create(0.3f, 15, 0), SkewTo::create(0.3f, 0, 0)}));
        // The jump runs beside the wobble and ends where it began. The wobble takes 1.2 s in all,
        // and until then the picture does not answer another tap.
        picture_->runAction(JumpBy::create(0.3f, {0, 0}, 30, 1));
    }
}
