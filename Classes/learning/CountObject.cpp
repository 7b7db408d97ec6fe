/*
 * Builds a random counting question and judges the taps, keeping much of its state in sprite
 * opacities. init lays out the keypad, marks the right button and lets the objects pop up.
 * onTouchBegan counts objects, onTouchEnded checks the keypad, and answer tells right from wrong
 * by the button's opacity. The backdrop is the shared lock: running delays or its kAnswered
 * opacity make onTouchBegan refuse a touch. A right answer leads through the celebration to GoNext
 * and a new scene.
 */
#include "learning/CountObject.h"

#include <string>

#include "common/CommonBackdrop.h"
#include "common/CompletionRitual.h"

using namespace engine;

namespace {

constexpr Vec2 kFirstButton{245.0f, 495.0f};
constexpr float kButtonGapX = 36.0f;
constexpr float kButtonGapY = 15.0f;
constexpr Vec2 kPanelPos{382.5f, 700.0f};
constexpr Color3B kNumberTint{182, 43, 130};
constexpr Color3B kCountedGrey{166, 166, 166};

std::vector<Vec2> row(std::initializer_list<float> xs, float y) {
    std::vector<Vec2> out;
    for (float x : xs) out.push_back({x, y});
    return out;
}

std::vector<Vec2> rows(std::vector<Vec2> top, const std::vector<Vec2>& bottom) {
    top.insert(top.end(), bottom.begin(), bottom.end());
    return top;
}

}  // namespace

std::vector<Vec2> CountObject::objectLayout(int count) {
    // With two rows, an odd count puts the extra object on top: 7 gives 4 and 3. A count outside
    // 1..9 yields an empty list, which init could not index.
    switch (count) {
        case 1: return {{382.5f, 700}};
        case 2: return row({332.5f, 432.5f}, 700);
        case 3: return row({260, 380, 500}, 700);
        case 4: return row({240, 333, 426, 519}, 700);
        case 5: return rows(row({280, 385, 490}, 755), row({325, 430}, 640));
        case 6: return rows(row({280, 385, 490}, 755), row({280, 385, 490}, 640));
        case 7: return rows(row({230, 330, 430, 530}, 755), row({290, 390, 490}, 640));
        case 8: return rows(row({230, 330, 430, 530}, 755), row({230, 330, 430, 530}, 640));
        case 9: return rows(row({230, 307, 384, 461, 538}, 755), row({250, 336, 422, 508}, 640));
        default: return {};
    }
}

RefPtr<Scene> CountObject::createScene() {
    return makeScreenScene<CountObject>();
}

bool CountObject::init() {
    if (!initActivity()) return false;
    backdrop_ = addCommonBackdrop(this);
    board_ = addPhoneBoard(this, "bluescreen.png", 0);
    buildKeypad();

    auto panel = Sprite::create("Countobject_panel.png");
    panel->setPosition(kPanelPos);
    board_->addChild(panel.get(), 0);

    count_ = int(random::next() % 9) + 1;
    // The keypad must exist by now. An opacity of 254 looks like full opacity but sets this button
    // apart from the others, which stay at 255 until tried.
    buttons_[count_ - 1]->setOpacity(kRightButton);

    picture_ = int(random::next() % 10) + 1;
    const std::string file = "CountObject" + std::to_string(picture_) + ".png";
    // nine objects only fit in two rows when they are a little smaller
    const float finalScale = count_ == 9 ? 0.9f : 1.0f;
    const auto layout = objectLayout(count_);
    for (int i = 0; i < count_; ++i) {
        auto object = Sprite::create(file);
        object->setScale(0);
        object->setPosition(layout[i]);
        board_->addChild(object.get(), 0);
        objects_.push_back(object.get());

        // objects pop up one after another; the backdrop's delays hold the touch lock meanwhile
        object->runAction(Sequence::create({DelayTime::create(0.8f + 0.05f * float(i)),
                                            EaseBounceOut(ScaleTo::create(0.15f, finalScale))}));
        // Matches the end of object i's pop-up: for i = 8 both come to 1.35 s. The delays run side
        // by side, so the last object's delay decides when touches are accepted.
        backdrop_->runAction(DelayTime::create(0.95f + 0.05f * float(i)));
    }

    registerListeners();
    return true;
}

void CountObject::buildKeypad() {
    Vec2 at = kFirstButton;
    for (int n = 1; n <= 9; ++n) {
        auto button = Sprite::create("CountBtn.png");
        button->setPosition(at);
        board_->addChild(button.get(), 0);
        buttons_.push_back(button.get());

        auto number = Label::createWithTTF(std::to_string(n), "VogueBold.ttf", 80);
        const Size s = button->getContentSize();
        number->setPosition(s.width / 2, s.height / 2);
        number->setColor(kNumberTint);
        number->setTag(kNumberTag);
        button->addChild(number.get(), 0);

        // After 3 and 6 the next button starts a new row at the left edge, lower by one button
        // height plus the gap; y grows upwards.
        if (n % 3 == 0) {
            at = {kFirstButton.x, at.y - (s.height + kButtonGapY)};
        } else {
            at.x += s.width + kButtonGapX;
        }
    }
}

// Refusing the touch has to cover the keypad as well, because onTouchEnded has no lock check of
// its own.
bool CountObject::onTouchBegan(Touch* touch, Event* /*event*/) {
    recordTouch(touch);
    // answered, or the objects are still popping up
    if (backdrop_->getOpacity() == kAnswered || backdrop_->getNumberOfRunningActions() > 0) return false;

    const Vec2 p = board_->parentToNodeTransform().apply(lastTouch_);
    for (Sprite* object : objects_) {
        // An object can be counted while it is at full opacity and at rest. Counting fades it to
        // 200, so it is not counted twice before Reset restores 255.
        if (!object->getBoundingBox().containsPoint(p) || object->getOpacity() != 255 ||
            object->getNumberOfRunningActions() > 0) {
            continue;
        }
        ++counted_;
        audio().playEffect("Number_" + std::to_string(counted_) + ".mp3");
        object->runAction(Spawn::create({FadeTo::create(0.35f, kCounted),
                                         TintTo::create(0.35f, kCountedGrey.r, kCountedGrey.g, kCountedGrey.b)}));
        // The last object's 0.35 s fade is over before Reset comes at 0.55 s, so the two do not
        // pull at the same opacity.
        if (counted_ == count_) scheduleOnce([this](float) { Reset(); }, 0.55f, "Reset");
    }
    return true;
}

void CountObject::onTouchMoved(Touch* touch, Event* /*event*/) {
    recordTouch(touch);
}

void CountObject::onTouchEnded(Touch* touch, Event* /*event*/) {
    recordTouch(touch);
    const Vec2 p = board_->parentToNodeTransform().apply(lastTouch_);
    for (int n = 1; n <= 9; ++n) {
        Sprite* button = buttons_[n - 1];
        if (!button->getBoundingBox().containsPoint(p) || button->getOpacity() == kTriedButton ||
            button->getNumberOfRunningActions() > 0) {
            continue;
        }
        answer(button, n);
    }
}

void CountObject::answer(Sprite* button, int number) {
    button->runAction(Sequence::create({ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.2f, 1.0f)}));
    // init gave kRightButton to buttons_[count_ - 1] alone, so no comparison with count_ is needed
    // here.
    if (button->getOpacity() != kRightButton) {
        audio().playEffect("wrong_answer.mp3");
        button->setColor({255, 0, 0});
        if (auto* label = button->getChildByTag(kNumberTag)) label->setColor(Color3B::WHITE);
        button->setOpacity(kTriedButton);
        return;
    }
    // Locks the board before the celebration starts; nothing lifts this lock, since GoNext
    // replaces the scene.
    backdrop_->setOpacity(kAnswered);
    button->setColor({0, 255, 0});
    playCompletionRitual(this, [this] { GoNext(); });
    audio().playEffect("Number_" + std::to_string(number) + ".mp3");
}

void CountObject::Reset() {
    counted_ = 0;
    for (Sprite* object : objects_) {
        // The 0.35 s tint outlasts the fade, and onTouchBegan skips objects with running actions,
        // so recounting can start once the colour is back.
        object->runAction(Spawn::create({FadeTo::create(0.1f, 255), TintTo::create(0.35f, 255, 255, 255)}));
    }
}

void CountObject::GoNext() {
    replaceWithTiledFade(createScene().get(), 1.0f);
}
