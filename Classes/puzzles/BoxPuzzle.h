#pragma once

#include <array>
#include <string>
#include <vector>

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

/// Menu entry 16, sliding tiles: a picture cut into nine numbered tiles, the ninth left out as
/// the empty place, the other eight dealt in a solvable random order; the child slides a tile
/// that borders the empty place into it. Solved, the whole picture shows with a medal, a clap
/// and bursts, and 3 s later the next of thirty pictures (`BoxPuzzleNo`) is dealt.
///
/// Which tiles may move lives in the slot markers' opacities (SetEmpty_Index): 255 none,
/// 254 left, 253 right, 252 up, 251 down.
class BoxPuzzle : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// Cuts one tile out of `picture` through `mask`: the mask is drawn into a target of its
    /// size as it is, the picture over it kept only where the mask is opaque. The offsets move
    /// the picture under the mask (see init for the ones that put the picture's own part under
    /// each slot); the last two arguments are not used.
    engine::RefPtr<engine::Sprite> maskedSpriteWithSprite(engine::Sprite* picture, engine::Sprite* mask, float dx,
                                                          float dy, bool unusedFlag = false, int unusedNumber = 0);
    /// Finds the empty slot and marks which of its neighbours may move into it.
    void SetEmpty_Index();
    /// Whether every tile is home; if so, celebrates and moves on.
    void CheckComplet();
    /// The next picture (30 is followed by 1) in a new scene.
    void GoNext();

    /// The picture file of picture n (1..30).
    static std::string pictureFile(int n);
    /// Whether an arrangement (slot of tile k at [k - 1], slots 1..9, tile 9 in slot 9) can be
    /// solved by sliding: an even permutation of tiles 1..8.
    static bool isSolvable(const std::array<int, 9>& slotOfTile);

    [[nodiscard]] int picture() const { return picture_; }
    [[nodiscard]] bool isSolved() const { return solved_; }
    [[nodiscard]] int emptySlot() const { return empty_; }
    /// Tile k (1..9; 9 is the hidden empty place) and slot marker k.
    [[nodiscard]] engine::Sprite* tile(int k) const { return tiles_[std::size_t(k - 1)]; }
    [[nodiscard]] engine::Sprite* marker(int k) const { return markers_[std::size_t(k - 1)]; }
    [[nodiscard]] engine::Vec2 slot(int k) const { return slots_[std::size_t(k - 1)]; }
    [[nodiscard]] engine::Sprite* fullPicture() const { return full_; }
    [[nodiscard]] engine::Sprite* grid() const { return grid_; }
    /// The slot tile k stands on, 0 when between slots.
    [[nodiscard]] int slotOf(int k) const;
    [[nodiscard]] engine::Node* voice() const { return voice_; }

    /// The board stands 16 lower than at (382.5, 575.4) with slot 1 at (222, 793): its three rows
    /// of 218 then end at the screen's top edge instead of over the earpiece.
    static constexpr float kBoardDrop = 16;
    static constexpr engine::Vec2 kPictureAt{382.5f, 575.4f - kBoardDrop};
    static constexpr engine::Vec2 kFirstSlot{222, 793 - kBoardDrop};
    static constexpr float kSnapDistance = 42;
    static constexpr int kPictures = 30;
    static constexpr int kSourceTag = 5000;
    static constexpr int kMaskTag = 501;
    /// A touch whose finger moves less than this (design units) is a tap: a tap on a tile beside
    /// the empty place slides it there in kTapSlideSec.
    static constexpr float kTapSlop = 12;
    static constexpr float kTapSlideSec = 0.15f;
    /// The solved picture's name comes this long after the medal.
    static constexpr float kNameDelaySec = 0.8f;
    enum Direction : std::uint8_t { kNone = 255, kLeft = 254, kRight = 253, kUp = 252, kDown = 251 };

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

private:
    [[nodiscard]] std::array<int, 9> deal() const;
    void slideIntoEmpty(engine::Sprite* tile);

    std::array<engine::Sprite*, 9> markers_{};
    std::array<engine::Sprite*, 9> tiles_{};
    std::array<engine::Vec2, 9> slots_{};
    engine::Sprite* full_ = nullptr;
    engine::Sprite* grid_ = nullptr;
    int picture_ = 1;
    int empty_ = 9;
    int selected_ = 0;
    std::uint8_t direction_ = kNone;
    engine::Vec2 start_;
    engine::Vec2 touchStart_;
    engine::Node* voice_ = nullptr;
    bool solved_ = false;
};
