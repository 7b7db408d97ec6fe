#pragma once

#include <vector>

#include "engine/Engine.h"
#include "frame/ActivityLayer.h"

/// Menu entry 5, surprise eggs: a wrapped chocolate egg rocks on the phone. Three taps tear
/// the wrapper off, five crack the egg, and a random toy jumps out while a voice cheers and
/// names it; after a celebration a new egg comes (a new scene, no transition). A shelf along the
/// screen's foot keeps the toys found this visit, and no toy comes twice before all have come out.
/// Once out, the toy twirls when touched (and says its name again).
class Surprise : public ActivityLayer {
public:
    /// A new visit: a new scene with a new egg, toy and wrapper, and an empty shelf.
    static engine::RefPtr<engine::Scene> createScene();
    /// The toys found this visit, in the order found.
    [[nodiscard]] static std::vector<int> shelf();
    [[nodiscard]] const std::vector<engine::Sprite*>& shelfSprites() const { return shelfSprites_; }
    /// Where the shelf's toy i (from 0) stands on the board.
    [[nodiscard]] static engine::Vec2 shelfSlot(int i);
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
    static constexpr int kToys = 13;
    /// The shelf: thirteen small toys in a row at the screen's foot, below the egg.
    static constexpr engine::Vec2 kShelfFirst{178, 300};
    static constexpr float kShelfPitch = 34;
    static constexpr float kShelfToySide = 32;
    /// A touched toy's twirl (its action's tag).
    static constexpr int kTwirlTag = 72;
    static constexpr float kTwirlSec = 0.6f;
    static constexpr engine::Vec2 kCentre{384, 512};

protected:
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    /// The back key also starts the game's music again (its volume stays as it was).
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

private:
    void tapWrapper();
    void tapEgg();
    void toyComesOut();
    void twirlToy();
    /// A toy not out yet in this round (the round starts again once all have come out).
    static int pickToy();
    engine::Sprite* addToShelf(int toy, int index);

    engine::Layer* board_ = nullptr;
    engine::Sprite* toy_ = nullptr;
    engine::Sprite* egg_ = nullptr;
    engine::Sprite* wrapper_ = nullptr;
    int toyNumber_ = 0;
    int wrapperNumber_ = 0;
    int stage_ = 0;
    engine::Node* voice_ = nullptr;
    std::vector<engine::Sprite*> shelfSprites_;
    bool toyOut_ = false;
    // the toy's own words are over
    bool named_ = false;
};
