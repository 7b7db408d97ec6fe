#pragma once

#include <array>
#include <vector>

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

/// Menu entries 23 to 26, the arithmetic quiz: one question of the operation in `Math_sign`
/// (1 +, 2 -, 3 x, 4 /) and four numbered answer buttons. A wrong button turns red and goes dead;
/// the right one turns green, a celebration plays and a fresh question follows.
class Math_View : public ActivityLayer {
public:
    /// A new scene with one quiz screen and a new question for the operation in Math_sign.
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// The next question, 1 s of tiled fade away.
    void GoNext();

    /// One drawn question: operands, answer, the four options and which of them (1..4) is right.
    struct Question {
        int sign = 1;
        int first = 0, second = 0, answer = 0;
        std::array<int, 10> candidates{};
        int correct = 0;
        [[nodiscard]] int option(int k) const { return candidates[k - 1]; }
    };
    /// Draws a question for an operation (1..4; anything else is taken as addition) from the
    /// random sources.
    static Question drawQuestion(int sign);

    [[nodiscard]] const Question& question() const { return question_; }
    [[nodiscard]] engine::Sprite* backdrop() const { return backdrop_; }
    /// Option buttons 1..4 (index 0 is option 1).
    [[nodiscard]] const std::array<engine::Sprite*, 4>& optionButtons() const { return buttons_; }
    /// The question labels, left to right: first operand, sign, second operand, "=", "?".
    [[nodiscard]] const std::array<engine::Label*, 5>& questionLabels() const { return labels_; }

    static constexpr std::uint8_t kRightButton = 254;
    static constexpr std::uint8_t kTriedButton = 253;
    static constexpr std::uint8_t kAnswered = 254;
    /// Tag of a button's number label.
    static constexpr int kNumberTag = 5;

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void buildQuestionRow();
    void buildOptions();

    Question question_;
    engine::Sprite* backdrop_ = nullptr;
    std::array<engine::Sprite*, 4> buttons_{};
    std::array<engine::Label*, 5> labels_{};
};
