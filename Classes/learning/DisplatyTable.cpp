#include "learning/DisplatyTable.h"

#include <cstdio>

#include "common/CommonBackdrop.h"

using namespace engine;

namespace {
constexpr const char* kLineFont = "PaytoneOne-Regular.ttf";
constexpr float kLineSize = 55;
constexpr Color4B kLineOutline{182, 43, 130, 255};
constexpr Vec2 kNextAt{699.98f, 509.0f};
constexpr Vec2 kPreviousAt{67.52f, 510.5f};
constexpr float kPressScale = 0.5f;
}  // namespace

RefPtr<Scene> DisplatyTable::createScene() {
    return makeScreenScene<DisplatyTable>();
}

bool DisplatyTable::init() {
    if (!initActivity()) return false;

    addCommonBackdrop(this);
    board_ = addPhoneBoard(this, "pinkscreen.png");
    // the two buttons stand on the layer, beside the phone
    buttons_.build(this, kNextAt, kPreviousAt, kDimOpacity, kPressScale);

    table_ = kFirstTable;
    buttons_.setPreviousEnabled(false);
    SetDisplay();

    registerListeners();
    return true;
}

Label* DisplatyTable::line(int i) const {
    return board_ ? board_->getChildByTag<Label>(kLineTagBase + i) : nullptr;
}

void DisplatyTable::SetDisplay() {
    for (int i = 1; i <= 10; ++i) {
        if (Node* old = board_->getChildByTag(kLineTagBase + i)) board_->removeChild(old, true);

        char text[32];
        std::snprintf(text, sizeof text, "%d x %d = %d", table_, i, table_ * i);
        auto label = Label::createWithTTF(text, kLineFont, kLineSize);
        label->setPosition(380, 895 - 65.0f * float(i));
        label->setTag(kLineTagBase + i);
        label->setScale(1, 0);
        label->setTextColor(Color4B::WHITE);
        label->enableOutline(kLineOutline, 3);
        // the lines unroll one after another, from the top
        label->runAction(Sequence::create({DelayTime::create(0.1f * float(i)), ScaleTo::create(0.11f, 1.0f)}));
        board_->addChild(label.get(), 0);
    }
}

void DisplatyTable::onTouchEnded(Touch* touch, Event* /*event*/) {
    recordTouch(touch);
    Vec2 p = board_->convertToNodeSpace(touch->getLocation());

    switch (buttons_.hitTest(p)) {
        case PagerButtons::Hit::Next:
            audio().stopAllEffects();
            audio().playEffect("Tap_Sound.mp3");
            buttons_.squeeze(buttons_.next());
            table_ += 1;
            SetDisplay();
            if (table_ >= kLastTable) buttons_.setNextEnabled(false);
            buttons_.setPreviousEnabled(true);
            break;
        case PagerButtons::Hit::Previous:
            audio().stopAllEffects();
            audio().playEffect("Tap_Sound.mp3");
            buttons_.squeeze(buttons_.previous());
            table_ -= 1;
            SetDisplay();
            if (table_ <= kFirstTable) buttons_.setPreviousEnabled(false);
            buttons_.setNextEnabled(true);
            break;
        case PagerButtons::Hit::None:
            break;
    }
}
