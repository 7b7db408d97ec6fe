#pragma once

#include <string>
#include <vector>

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

class LetterStrip;

/// The number board (menu entry 18): a toy phone showing one number, 1 to 10, as a big digit
/// picture (ten as "1" and "0" side by side) with its word above, and a sliding strip of the ten
/// numbers under it. The backdrop's running actions lock tile presses.
class Number_View : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// Every tile's touch callback; acts on the end of a touch on the tile.
    void buttonPressed(engine::Node* sender, engine::TouchEventType type);
    /// Slides the strip back to 1 after the intro (and schedules SetScroll).
    void Scroll_Action();
    /// Lets the child drag the strip.
    void SetScroll();

    static constexpr int kNumberCount = 10;
    /// Digit picture A for 1 to 9, and the two digits of ten.
    static constexpr engine::Vec2 kSingleDigitAt{384, 420};
    static constexpr engine::Vec2 kTensDigitAt{254, 450};
    static constexpr engine::Vec2 kUnitsDigitAt{484, 450};
    static constexpr float kSingleDigitScale = 0.9f;
    static constexpr float kTwoDigitScale = 0.8f;

    [[nodiscard]] int currentNumber() const { return current_; }
    [[nodiscard]] const std::vector<std::string>& words() const { return words_; }
    [[nodiscard]] engine::Sprite* backdrop() const { return backdrop_; }
    [[nodiscard]] engine::Layer* board() const { return board_; }
    [[nodiscard]] LetterStrip* strip() const { return strip_; }
    [[nodiscard]] engine::Sprite* digitA() const { return digitA_; }
    [[nodiscard]] engine::Sprite* digitB() const { return digitB_; }
    [[nodiscard]] engine::Label* word() const { return word_; }

protected:
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    static void resetPose(engine::Sprite* digit);

    int current_ = 1;
    std::vector<std::string> words_;
    engine::Sprite* backdrop_ = nullptr;
    engine::Layer* board_ = nullptr;
    LetterStrip* strip_ = nullptr;
    engine::Sprite* digitA_ = nullptr;
    engine::Sprite* digitB_ = nullptr;
    engine::Label* word_ = nullptr;
};
