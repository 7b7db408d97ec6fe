/*
 * Shows one times table at a time as ten text lines on the phone board and steps through the
 * tables with two buttons. init() builds the board and the buttons, then SetDisplay() draws the
 * lines for table_. A touch that ends on a button changes table_ by one, calls SetDisplay() again
 * and enables or disables the buttons for the new position. The lines are not kept in a member:
 * they are found again by their tags on board_.
 */
#include "learning/DisplatyTable.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/CommonBackdrop.h"
#include "common/ScreenText.h"
#include "common/TextFit.h"

using namespace engine;

namespace {
constexpr const char* kLineFont = "PaytoneOne-Regular.ttf";
constexpr float kLineSize = 55;
constexpr float kLineX = 380;
constexpr float kLinePitch = 65;
constexpr float kScreenMargin = 6;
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
    std::vector<RefPtr<Label>> lines;
    float widest = 0, height = 0;
    for (int i = 1; i <= 10; ++i) {
        // On the first call there is nothing to remove. Later the old line must go before its tag
        // is reused, or line() could return the old label.
        if (Node* old = board_->getChildByTag(kLineTagBase + i)) board_->removeChild(old, true);

        char text[32];
        std::snprintf(text, sizeof text, "%d x %d = %d", table_, i, table_ * i);
        auto label = Label::createWithTTF(text, kLineFont, kLineSize);
        widest = std::max(widest, label->getContentSize().width);
        height = std::max(height, label->getContentSize().height);
        lines.push_back(label);
    }
    // ten rows 65 apart, as tall as the reading font makes them, would start on the phone's top
    // bezel and end on its home button: the column shrinks (evenly, keeping its rhythm) to the
    // screen, centred on it
    const Rect screen = phoneScreenArea();
    // Ten lines have nine gaps, so the column is 585 plus one line's height.
    const float scale = scaleToFit({widest, kLinePitch * 9 + height},
                                   {screen.size.width - 2 * kScreenMargin, screen.size.height - 2 * kScreenMargin});
    for (int i = 1; i <= 10; ++i) {
        Label* label = lines[std::size_t(i - 1)].get();
        label->setPosition(kLineX, screen.midY() + (5.5f - float(i)) * kLinePitch * scale);
        label->setTag(kLineTagBase + i);
        // The label starts at its final width with no height; the ScaleTo below then opens it
        // vertically.
        label->setScale(scale, 0);
        screen_text::style(label);
        // the lines unroll one after another, from the top
        label->runAction(Sequence::create({DelayTime::create(0.1f * float(i)), ScaleTo::create(0.11f, scale)}));
        board_->addChild(label, 0);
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
            // There is no clamp here: table_ stays within 1 to 10 as long as a disabled button
            // gives no hit.
            table_ += 1;
            SetDisplay();
            // Stepping from 9 to 10 disables "next", while "previous" is enabled after every
            // forward step.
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
