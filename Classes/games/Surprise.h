#pragma once

#include "engine/Engine.h"
#include "frame/ActivityLayer.h"

/// Menu entry 5, surprise eggs: a wrapped chocolate egg rocks on the phone. Three taps tear
/// the wrapper off, five crack the egg, and a random toy jumps out while a voice cheers and
/// names it; after a celebration a new egg comes (a new scene, no transition).
class Surprise : public ActivityLayer {
public:
    /// A new scene with a new egg, toy and wrapper.
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// The celebration after the toy's words; the next egg 3 s later.
    void Complet();
    /// Replaces the running scene by a new egg, without a transition.
    static void Replace();

    [[nodiscard]] int toyNumber() const { return toyNumber_; }
    [[nodiscard]] int wrapperNumber() const { return wrapperNumber_; }
    [[nodiscard]] int stage() const { return stage_; }
    [[nodiscard]] engine::Sprite* toy() const { return toy_; }
    [[nodiscard]] engine::Sprite* egg() const { return egg_; }
    [[nodiscard]] engine::Sprite* wrapper() const { return wrapper_; }
    [[nodiscard]] engine::Layer* board() const { return board_; }

    /// The egg's tag while it can be cracked (the wrapper is off).
    static constexpr int kCrackableTag = 5;
    static constexpr engine::Vec2 kCentre{384, 512};

protected:
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    /// The back key also starts the game's music again (its volume stays as it was).
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

private:
    void tapWrapper();
    void tapEgg();
    void toyComesOut();

    engine::Layer* board_ = nullptr;
    engine::Sprite* toy_ = nullptr;
    engine::Sprite* egg_ = nullptr;
    engine::Sprite* wrapper_ = nullptr;
    int toyNumber_ = 0;
    int wrapperNumber_ = 0;
    int stage_ = 0;
};
