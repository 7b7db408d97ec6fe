#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

/// Menu entry 11, find the gift: three cups on a table in front of the princess (dressed as the
/// dress-up left her); one cup lifts to show a gift, the cups change places four to seven times,
/// and the child taps the cup with the gift. Right, the princess beams; wrong, she pulls a face
/// and the other cups lift to show it. Two seconds later the next game starts, without end.
///
/// A guess is allowed while the backdrop's opacity is 254 (255 otherwise).
class Find_gift : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// One shuffle step: every cup (and its gift) goes round through the middle to a new place.
    void Arrange_Cup();
    /// Stops the looping sound of the shuffle.
    void Stop_sound();
    /// The next game: new gifts under the cups where they stand, one shown, a new shuffle.
    void ResetCup();

    [[nodiscard]] int giftCup() const { return giftCup_; }
    [[nodiscard]] int stepsDone() const { return steps_; }
    [[nodiscard]] int stepLimit() const { return limit_; }
    [[nodiscard]] bool guessAllowed() const { return backdrop_->getOpacity() == kGuessAllowed; }
    [[nodiscard]] engine::Sprite* cup(int k) const { return cups_[std::size_t(k)]; }
    [[nodiscard]] engine::Sprite* gift(int k) const { return gifts_[std::size_t(k)]; }
    [[nodiscard]] engine::Sprite* cupShadow(int k) const { return shadows_[std::size_t(k)]; }
    [[nodiscard]] engine::Sprite* mouth() const { return mouth_; }
    [[nodiscard]] engine::Sprite* dress() const { return dress_; }
    [[nodiscard]] engine::Sprite* wand() const { return wand_; }
    [[nodiscard]] engine::Sprite* crown() const { return crown_; }
    [[nodiscard]] engine::Layer* princess() const { return princess_; }
    [[nodiscard]] engine::Vec2 target(int k) const { return targets_[std::size_t(k)]; }
    [[nodiscard]] std::uint32_t shuffleSoundId() const { return loopId_; }

    /// Its own pictures (screen, table, cups, gifts), dropped from the texture cache on the way out.
    static std::vector<std::string> pictureFiles();

    static constexpr std::uint8_t kGuessAllowed = 254;
    static constexpr float kLift = 100;
    /// How long the cup-lift sound takes to fade out once its cue ends.
    static constexpr int kLiftSoundFadeMs = 280;
    /// What she does when the child touches her: a giggle and a hop (its action's tag).
    static constexpr const char* kGiggleSound = "Giggle.mp3";
    static constexpr int kGiggleTag = 71;

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

private:
    void buildPrincess();
    void showGift(bool again);
    void guess(int k);
    void lift(int k, float delay, float hold, float shadowDelay, float shadowHold);
    void setMouth(int n);
    void giggle();

    engine::Sprite* backdrop_ = nullptr;
    engine::Layer* board_ = nullptr;
    engine::Layer* princess_ = nullptr;
    engine::Sprite* body_ = nullptr;
    engine::Sprite* mouth_ = nullptr;
    engine::Sprite* dress_ = nullptr;
    engine::Sprite* wand_ = nullptr;
    engine::Sprite* crown_ = nullptr;
    std::array<engine::Sprite*, 3> cups_{};
    std::array<engine::Sprite*, 3> gifts_{};
    std::array<engine::Sprite*, 3> shadows_{};
    std::array<engine::Vec2, 3> targets_{};
    std::array<engine::Vec2, 3> waypoints_{};
    int giftCup_ = 0;   // 0..2
    int steps_ = 0;
    int limit_ = 0;
    std::uint32_t loopId_ = 0;
};
