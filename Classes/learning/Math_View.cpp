/*
 * Draws one arithmetic question, shows it as a row of five labels over four answer buttons, and
 * handles the taps. init() reads Math_sign once and stores the drawn question before the row and
 * the buttons are built from it. The state of play is kept in opacities: one value marks the right
 * button, another a button already tried, and the backdrop's value says that the question is
 * answered. A right answer leads through the celebration to GoNext(), which replaces the whole
 * scene instead of resetting this one.
 */
#include "learning/Math_View.h"

#include <string>

#include "common/CommonBackdrop.h"
#include "common/CompletionRitual.h"
#include "common/ScreenText.h"
#include "common/TextFit.h"
#include "frame/Globals.h"

using namespace engine;

namespace {

constexpr float kRowY = 712.0f;
constexpr float kFirstX = 215.0f;
// the question row keeps this far from the screen's edges
constexpr float kRowMargin = 8.0f;
constexpr const Vec2 kOptionPos[4] = {{270, 501}, {500, 501}, {270, 331}, {500, 331}};
constexpr Color3B kNumberTint{182, 43, 130};

// operands always show two digits ("07"); the options never do
std::string operandText(int value) {
    return value <= 9 ? "0" + std::to_string(value) : std::to_string(value);
}

// drawQuestion() has already turned an unknown sign into 1, so for a drawn question the default
// case means addition.
const char* signText(int sign) {
    switch (sign) {
        case 2: return "-";
        case 3: return "x";
        case 4: return "/";
        default: return "+";
    }
}

}  // namespace

Math_View::Question Math_View::drawQuestion(int sign) {
    Question q;
    if (sign < 1 || sign > 4) {
        log::warn("Math_View: unknown operation " + std::to_string(sign) + ", asking an addition");
        sign = 1;
    }
    q.sign = sign;
    // Both operands lie in 1..15 and serve addition and subtraction; the other two operations draw
    // their own numbers from 1..10.
    int a = int(random::next() % 15) + 1;
    int b = int(random::next() % 15) + 1;
    switch (sign) {
        case 1:
            q.first = a;
            q.second = b;
            q.answer = a + b;
            break;
        case 2:
            // never a negative result
            if (b > a) std::swap(a, b);
            q.first = a;
            q.second = b;
            q.answer = a - b;
            break;
        case 3:
            q.first = int(random::next() % 10) + 1;
            q.second = int(random::next() % 10) + 1;
            q.answer = q.first * q.second;
            break;
        case 4: {
            // a product divided by one of its factors always comes out even
            const int p = int(random::next() % 10) + 1;
            const int d = int(random::next() % 10) + 1;
            // With p = 7 and d = 4 the question is 28 / 4 and the answer 7.
            q.first = p * d;
            q.second = d;
            q.answer = p;
            break;
        }
    }

    // Ten consecutive numbers that include the answer and never go below 0: an answer of 12 gives
    // 7..16, an answer of 3 gives 3..12.
    const int base = q.answer < 5 ? q.answer : q.answer - 5;
    for (int i = 0; i < 10; ++i) q.candidates[i] = base + i;
    // The limit is drawn anew in each round. It is at most 7, so the loop ends after eight
    // shuffles at the latest.
    for (std::uint32_t k = 1;; ++k) {
        random::shuffle(q.candidates.begin(), q.candidates.end());
        if (k > random::next() % 8) break;
    }

    // The candidates are all different, so at most one of the four shown can match.
    for (int k = 1; k <= 4 && q.correct == 0; ++k) {
        if (q.option(k) == q.answer) q.correct = k;
    }
    if (q.correct == 0) {
        // the answer was shuffled away from the four shown: put it in one of their places
        q.correct = int(random::next() % 4) + 1;
        // The answer was not among the four shown, so they stay different from each other. Its
        // second copy sits among the last six candidates, which are not shown.
        q.candidates[q.correct - 1] = q.answer;
    }
    return q;
}

RefPtr<Scene> Math_View::createScene() {
    return makeScreenScene<Math_View>();
}

bool Math_View::init() {
    if (!initActivity()) return false;
    backdrop_ = addCommonBackdrop(this);
    addPhoneBoard(this, "pinkscreen.png", 0);

    // The question must be drawn first, because both build methods read question_.
    question_ = drawQuestion(Math_sign);
    buildQuestionRow();
    buildOptions();

    registerListeners();
    return true;
}

void Math_View::buildQuestionRow() {
    const std::string texts[5] = {operandText(question_.first), signText(question_.sign),
                                  operandText(question_.second), "=", "?"};
    // each label is placed from the one before it: its x plus its width, nudged
    const float nudges[5] = {0, -10, 50, -5, 10};
    float centres[5], widths[5];
    float x = kFirstX;
    for (int j = 0; j < 5; ++j) {
        auto label = Label::createWithTTF(texts[j], "PaytoneOne-Regular.ttf", 90);
        screen_text::style(label.get());
        label->setOpacity(255);
        // With a first label 100 wide, the sign stands at 215 + 100 - 10 = 305. The previous label
        // is already at scale 0 here, so this needs its unscaled content size.
        if (j > 0) x += labels_[j - 1]->getContentSize().width + nudges[j];
        centres[j] = x;
        widths[j] = label->getContentSize().width;
        label->setScale(0);
        addChild(label.get(), 0);
        labels_[j] = label.get();
    }
    // the widest questions ("100 / 10", "15 + 10 = ?") would run over the phone's bezel
    const Rect screen = phoneScreenArea();
    // All five labels share one scale, so the row keeps an even letter size.
    const float scale = fitRow(centres, widths, screen.minX() + kRowMargin, screen.maxX() - kRowMargin);
    for (int j = 0; j < 5; ++j) {
        labels_[j]->setPosition(centres[j], kRowY);
        const float t = 0.1f * float(j + 1);
        labels_[j]->runAction(Sequence::create(
            {DelayTime::create(t),
             Spawn::create({ScaleTo::create(0.15f, scale), JumpBy::create(0.15f, Vec2{0, 0}, 30, 1)})}));
    }
}

void Math_View::buildOptions() {
    for (int k = 1; k <= 4; ++k) {
        auto button = Sprite::create("Option_btn.png");
        button->setScale(0);
        addChild(button.get(), 0);
        buttons_[k - 1] = button.get();

        auto number = Label::createWithTTF(std::to_string(question_.option(k)), "VogueBold.ttf", 80);
        const Size s = button->getContentSize();
        number->setPosition(s.width / 2, s.height / 2);
        number->setColor(kNumberTint);
        number->setTag(kNumberTag);
        button->addChild(number.get(), 0);

        // The buttons pop up in turn, after 0.2, 0.35, 0.5 and 0.65 s. Until its own action ends,
        // a button ignores taps.
        button->runAction(Sequence::create(
            {DelayTime::create(0.2f + 0.15f * float(k - 1)),
             Spawn::create({ScaleTo::create(0.2f, 1.0f), JumpBy::create(0.2f, Vec2{0, 0}, 30, 1)})}));
    }
    // onTouchEnded() recognises the right button by this exact opacity, so a fade or another
    // opacity change on the buttons would lose the answer.
    buttons_[question_.correct - 1]->setOpacity(kRightButton);
    for (int k = 0; k < 4; ++k) buttons_[k]->setPosition(kOptionPos[k]);
}

bool Math_View::onTouchBegan(Touch* touch, Event* /*event*/) {
    recordTouch(touch);
    // Once the question is answered, new touches are refused while the celebration leads to the
    // next scene.
    return backdrop_->getOpacity() != kAnswered;
}

void Math_View::onTouchMoved(Touch* touch, Event* /*event*/) {
    recordTouch(touch);
}

void Math_View::onTouchEnded(Touch* touch, Event* /*event*/) {
    recordTouch(touch);
    for (Sprite* button : buttons_) {
        // A button is skipped when the finger lifts outside it, when it was already tried, or
        // while it still pops up or squeezes.
        if (!button->getBoundingBox().containsPoint(lastTouch_) || button->getOpacity() == kTriedButton ||
            button->getNumberOfRunningActions() > 0) {
            continue;
        }
        button->runAction(Sequence::create({ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.2f, 1.0f)}));
        if (button->getOpacity() == kRightButton) {
            backdrop_->setOpacity(kAnswered);
            button->setColor({0, 255, 0});
            playCompletionRitual(this, [this] { GoNext(); });
        } else {
            audio().playEffect("wrong_answer.mp3");
            button->setColor({255, 0, 0});
            if (auto* label = button->getChildByTag(kNumberTag)) label->setColor(Color3B::WHITE);
            button->setOpacity(kTriedButton);
        }
    }
}

void Math_View::GoNext() {
    replaceWithTiledFade(createScene().get(), 1.0f);
}
