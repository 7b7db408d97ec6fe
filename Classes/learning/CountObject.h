#pragma once

#include <vector>

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

/// Menu entry 19, counting: one to nine copies of a picture on the phone and a keypad of nine
/// number buttons. Tapped objects grey out while a voice counts them; the right button ends the
/// question with a celebration, a wrong one turns red and goes dead.
class CountObject : public ActivityLayer {
public:
    /// A new scene with one counting screen and a new random count and picture.
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// Makes every object countable again and sets the counted number to 0.
    void Reset();
    /// The next question, 1 s of tiled fade away.
    void GoNext();

    /// The number of objects, 1..9.
    [[nodiscard]] int objectCount() const { return count_; }
    /// The picture number, 1..10.
    [[nodiscard]] int pictureNumber() const { return picture_; }
    [[nodiscard]] int countedSoFar() const { return counted_; }
    [[nodiscard]] engine::Sprite* backdrop() const { return backdrop_; }
    [[nodiscard]] engine::Layer* board() const { return board_; }
    /// Number buttons 1..9 (index 0 is button 1).
    [[nodiscard]] const std::vector<engine::Sprite*>& numberButtons() const { return buttons_; }
    [[nodiscard]] const std::vector<engine::Sprite*>& objects() const { return objects_; }

    /// Opacity marks of the number buttons.
    static constexpr std::uint8_t kRightButton = 254;
    static constexpr std::uint8_t kTriedButton = 253;
    /// The backdrop's opacity once the question is answered.
    static constexpr std::uint8_t kAnswered = 254;
    /// Opacity of a counted object.
    static constexpr std::uint8_t kCounted = 200;
    /// Tag of a button's number label.
    static constexpr int kNumberTag = 5;

    /// Centres of `count` objects on the object panel (1..9).
    static std::vector<engine::Vec2> objectLayout(int count);

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void buildKeypad();
    void answer(engine::Sprite* button, int number);

    engine::Sprite* backdrop_ = nullptr;
    engine::Layer* board_ = nullptr;
    std::vector<engine::Sprite*> buttons_;
    std::vector<engine::Sprite*> objects_;
    int count_ = 0;
    int picture_ = 0;
    int counted_ = 0;
};
