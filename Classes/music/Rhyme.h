#pragma once

#include "frame/ActivityLayer.h"
#include "common/PagerButtons.h"
#include "engine/Engine.h"

/// The rhymes (menu entry 6): the phone shows one of ten rhyme pictures while its song plays as
/// the background music, and a small princess sings along at the lower right. "Next" and
/// "previous" step through the songs; a tap on the picture bursts a sparkle at the finger.
/// Opening it sets IsBgChange, so the menu brings the game music back.
class Rhyme : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    static constexpr int kFirstRhyme = 1;
    static constexpr int kLastRhyme = 10;
    static constexpr std::uint8_t kDimOpacity = 150;
    static constexpr engine::Vec2 kPictureAt{382.5f, 540.95f};
    /// The singing princess stands 7.5 higher than at (542, 236.5) and a little smaller than
    /// 0.58, so that all of her, breathing included, stays on the phone's screen.
    static constexpr engine::Vec2 kPrincessAt{542, 244};
    static constexpr float kPrincessScale = 0.53f;
    static constexpr float kBreathStretch = 0.6f / 0.58f;
    /// z of the sparkles on the board.
    static constexpr int kSparkleZ = 10;

    [[nodiscard]] int rhymeNumber() const { return rhyme_; }
    [[nodiscard]] engine::Layer* board() const { return board_; }
    [[nodiscard]] engine::Sprite* picture() const { return picture_; }
    [[nodiscard]] engine::Sprite* nextButton() const { return buttons_.next(); }
    [[nodiscard]] engine::Sprite* previousButton() const { return buttons_.previous(); }
    [[nodiscard]] engine::Sprite* princess() const { return princess_; }
    [[nodiscard]] engine::Sprite* mouth() const { return mouth_; }
    [[nodiscard]] engine::Sprite* closedEyes() const { return eyes_; }
    /// The mouth's rest between two verses, drawn once per scene (0.3 to 0.7 s).
    [[nodiscard]] float mouthPauseSec() const { return mouthPause_; }

protected:
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void addSingingPrincess();
    void showRhyme(int n, bool loop);

    int rhyme_ = kFirstRhyme;
    float mouthPause_ = 0;
    engine::Layer* board_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    engine::Sprite* princess_ = nullptr;
    engine::Sprite* mouth_ = nullptr;
    engine::Sprite* eyes_ = nullptr;
    PagerButtons buttons_;
};
