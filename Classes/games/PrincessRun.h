#pragma once

#include <array>
#include <cstdint>
#include <deque>

#include "engine/Engine.h"
#include "frame/ActivityLayer.h"

/// Menu entry 15, the princess run: an endless runner without failure. The princess runs on
/// the spot while three scenery strips scroll past; things float in from the right at random
/// heights; a tap jumps, a second tap during the jump jumps higher, and whatever she touches is
/// collected with a sparkle and a medal sound. No score, no end.
class PrincessRun : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// One new object at the right edge (at once on start, then every second).
    void GenerateObject();
    /// The per-frame scrolling of the strips and the objects.
    void scrollBackground(float dt);
    /// The per-frame collection check: only the oldest live object can be collected.
    void update(float dt) override;
    /// Ends the jump pose: the shadow shows and the legs run again.
    void ShowShadow();

    [[nodiscard]] engine::Layer* runLayer() const { return runLayer_; }
    [[nodiscard]] const std::array<engine::Sprite*, 3>& strips() const { return strips_; }
    /// The live objects, oldest first (tags 501, 502, … in creation order).
    [[nodiscard]] const std::deque<engine::Sprite*>& liveObjects() const { return objects_; }
    [[nodiscard]] int nextTag() const { return nextTag_; }
    [[nodiscard]] engine::Sprite* frame() const { return frame_; }
    [[nodiscard]] engine::Sprite* body() const { return body_; }
    [[nodiscard]] engine::Sprite* hitBox() const { return hitBox_; }
    [[nodiscard]] engine::Sprite* shadow() const { return shadow_; }
    [[nodiscard]] engine::Sprite* rightLeg() const { return rightLeg_; }
    [[nodiscard]] engine::Sprite* leftLeg() const { return leftLeg_; }

    /// Jump state, held as the frame's opacity.
    static constexpr std::uint8_t kOnGround = 255;
    static constexpr std::uint8_t kJumping = 254;
    static constexpr std::uint8_t kJumpingHigher = 253;
    static constexpr engine::Vec2 kPrincessAt{230, 340};
    static constexpr int kFirstObjectTag = 501;
    /// Scroll speed in design units per frame.
    static constexpr int kSpeed = 7;

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

private:
    void buildScenery();
    void buildPrincess();
    void addObject(int picture, engine::Vec2 at);
    void startJumpPose();
    void jump(float height);

    engine::Layer* runLayer_ = nullptr;
    std::array<engine::Sprite*, 3> strips_{};
    engine::Sprite* frame_ = nullptr;
    engine::Sprite* hitBox_ = nullptr;
    engine::Sprite* body_ = nullptr;
    engine::Sprite* shadow_ = nullptr;
    engine::Sprite* rightLeg_ = nullptr;
    engine::Sprite* leftLeg_ = nullptr;
    // live objects in creation order: a frame's work is bounded by how many are on screen,
    // not by how long the child has played
    std::deque<engine::Sprite*> objects_;
    int speed_ = 0;
    int nextTag_ = kFirstObjectTag;
    std::uint32_t jumpSoundId_ = 0;
};
