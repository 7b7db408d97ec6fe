/*
 * Builds a horizontal row of captioned buttons inside a scroll view and decides which presses
 * count. Tiles are numbered from 1: creation puts the number into the tag, acceptedPress takes it
 * back out, and tile and caption turn it into an index. The lock is nothing but actions running on
 * a sprite lent by the owner, so an action started there by other code blocks presses too. The
 * owner drives the order: startIntro, slideBack, allowDrag, and for a press acceptedPress before
 * showPressed.
 */
#include "common/LetterStrip.h"

using namespace engine;

namespace {
constexpr float kTileFirstX = 60;
constexpr float kTileStep = 110;
constexpr float kTileY = 75;
constexpr const char* kTileImage = "Empty_Letter.png";
constexpr const char* kCaptionFont = "VogueBold.ttf";
constexpr float kCaptionSize = 60;
constexpr Color4B kCaptionColor{182, 43, 130, 255};
}  // namespace

RefPtr<LetterStrip> LetterStrip::create(const std::vector<std::string>& captions, float contentWidth,
                                        Vec2 captionOffset, Sprite* pressLock, Button::Callback onTile) {
    // This new gives null instead of throwing, so a failed allocation and a failed init both end
    // in nullptr.
    RefPtr<LetterStrip> strip(new (std::nothrow) LetterStrip());
    if (!strip || !strip->init()) return nullptr;

    strip->setDirection(ScrollDirection::Horizontal);
    strip->setViewSize({kWindowWidth, kWindowHeight});
    strip->setInnerContainerSize({contentWidth, kWindowHeight});
    strip->setClippingEnabled(true);
    strip->setScrollBarEnabled(false);
    strip->setAnchorPoint({0, 0});
    strip->setPosition(kBoardCorner);
    strip->lock_ = pressLock;

    for (std::size_t i = 0; i < captions.size(); ++i) {
        auto tile = Button::create(kTileImage);
        tile->setZoomScale(0);
        tile->setPressedActionEnabled(false);
        tile->setAnchorPoint({0.5f, 0.5f});
        // The third tile (i = 2) sits at x 60 + 110 * 2 = 280 and gets tag 103.
        tile->setPosition(kTileFirstX + kTileStep * float(i), kTileY);
        tile->setTag(kTileTagBase + int(i) + 1);
        tile->addTouchEventListener(onTile);

        auto label = Label::createWithTTF(captions[i], kCaptionFont, kCaptionSize);
        label->setTextColor(kCaptionColor);
        Size ts = tile->getContentSize();
        label->setPosition(ts.width / 2 + captionOffset.x, ts.height / 2 + captionOffset.y);
        tile->addChild(label.get(), 0);

        strip->addChild(tile.get(), 0);
        // These are plain pointers: the strip keeps its tiles alive as children and each tile its
        // label, so removing a child would leave a dangling entry here.
        strip->tiles_.push_back(tile.get());
        strip->captions_.push_back(label.get());
    }
    return strip;
}

Button* LetterStrip::tile(int k) const {
    if (k < 1 || k > tileCount()) return nullptr;
    return tiles_[std::size_t(k - 1)];
}

Label* LetterStrip::caption(int k) const {
    if (k < 1 || k > tileCount()) return nullptr;
    return captions_[std::size_t(k - 1)];
}

void LetterStrip::markTile(int k, bool current) {
    Button* b = tile(k);
    if (!b) return;
    // the button draws its picture with its own colour multiplied in
    b->setColor(current ? kCurrentTint : Color3B{255, 255, 255});
}

void LetterStrip::squeezeTile(int k) {
    Button* b = tile(k);
    if (!b) return;
    b->runAction(Sequence::create({ScaleTo::create(0.15f, 0.8f), ScaleTo::create(0.15f, 1.0f)}));
}

void LetterStrip::showEndForIntro() {
    // the strip ignores drags until the board says so; its tiles keep their own touches
    setTouchEnabled(false);
    jumpToRight();
}

bool LetterStrip::isLocked() const {
    return lock_ && lock_->getNumberOfRunningActions() > 0;
}

void LetterStrip::hold(float seconds) {
    // the lock's running delay is what keeps the tiles from answering
    if (lock_) lock_->runAction(DelayTime::create(seconds));
}

void LetterStrip::startIntro(const std::string& voice) {
    hold(0.73f);
    audio().playEffect(voice);
    markTile(1, true);
    showEndForIntro();
    hold(0.23f);
}

// The hold lasts as long as the scroll, so a tile does not answer while it is sliding past.
void LetterStrip::slideBack(float seconds) {
    hold(seconds);
    scrollToLeft(seconds, false);
}

// With 5 tiles and `current` 2, tag 104 gives 4, tag 102 gives 0 as already shown, and tag 106
// gives 0 as out of range.
int LetterStrip::acceptedPress(const Node* sender, TouchEventType type, int current) const {
    if (type != TouchEventType::Ended || !sender) return 0;
    const int k = sender->getTag() - kTileTagBase;
    if (isLocked() || k == current) return 0;
    return (k >= 1 && k <= tileCount()) ? k : 0;
}

// Tints the new tile only; the caller has to whiten the old one with markTile(old, false).
void LetterStrip::showPressed(int k) {
    markTile(k, true);
    hold(0.3f);
    squeezeTile(k);
}
