#pragma once

#include <string>
#include <vector>

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

class LetterStrip;

/// The alphabet board (menu entry 17): a toy phone showing one letter's picture and word, and a
/// sliding strip of the 26 letters under it. A tile speaks its letter and shows its picture; the
/// picture and the word speak the word. The backdrop's running actions lock tile presses.
class Abc_View : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// Every tile's touch callback; acts on the end of a touch on the tile.
    void buttonPressed(engine::Node* sender, engine::TouchEventType type);
    /// Slides the strip back to A after the intro (and schedules SetScroll).
    void Scroll_Action();
    /// Lets the child drag the strip.
    void SetScroll();

    static constexpr int kLetterCount = 26;
    /// Where the picture sits before the first tile press, and after it.
    static constexpr engine::Vec2 kPictureStart{384, 570};
    static constexpr engine::Vec2 kPictureHome{384, 610};

    [[nodiscard]] int currentLetter() const { return current_; }
    [[nodiscard]] const std::vector<std::string>& words() const { return words_; }
    [[nodiscard]] engine::Sprite* backdrop() const { return backdrop_; }
    [[nodiscard]] engine::Layer* board() const { return board_; }
    [[nodiscard]] LetterStrip* strip() const { return strip_; }
    [[nodiscard]] engine::Sprite* picture() const { return picture_; }
    [[nodiscard]] engine::Label* word() const { return word_; }

protected:
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    int current_ = 1;
    std::vector<std::string> words_;
    engine::Sprite* backdrop_ = nullptr;
    engine::Layer* board_ = nullptr;
    LetterStrip* strip_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    engine::Label* word_ = nullptr;
};
