#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/PagerButtons.h"
#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

/// Menu entry 9, the jigsaw: four loose pieces wait on a tray below the picture's outline; a
/// piece dragged within reach of its place snaps in with a sparkle, and the fourth brings the
/// whole picture and a burst of stars. Next and previous step through ten pictures; the one
/// shown lives in `puzzle_number`.
class Puzzle : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// Where piece k (1..4) of picture n (1..10) lies in the finished picture.
    static engine::Vec2 target(int picture, int piece);
    /// The pieces' tray places (piece k starts in place k).
    static engine::Vec2 traySlot(int piece);
    /// Where loose piece k's sprite stands on the tray: the middle of what shows of it on its slot.
    [[nodiscard]] engine::Vec2 trayPosition(int k) const { return trayAt_[std::size_t(k - 1)]; }
    /// Loose piece k's size on the tray: at most kTrayScale, less where it would not fit its cell.
    [[nodiscard]] float trayScale(int k) const { return trayScale_[std::size_t(k - 1)]; }
    /// Every picture file of picture n (picture, outline, pieces).
    static std::vector<std::string> pictureFiles(int picture);

    [[nodiscard]] int picture() const { return picture_; }
    [[nodiscard]] int placedCount() const { return placed_; }
    [[nodiscard]] int selectedPiece() const { return selected_; }
    [[nodiscard]] engine::Sprite* loosePiece(int k) const { return loose_[std::size_t(k - 1)]; }
    [[nodiscard]] engine::Sprite* placedPiece(int k) const { return placedPieces_[std::size_t(k - 1)]; }
    [[nodiscard]] engine::Sprite* completePicture() const { return complete_; }
    [[nodiscard]] engine::Sprite* outline() const { return outline_; }
    [[nodiscard]] const PagerButtons& buttons() const { return buttons_; }
    [[nodiscard]] engine::Layer* board() const { return board_; }
    [[nodiscard]] engine::Node* voice() const { return voice_; }
    /// The finished picture's name comes this long after the clap.
    static constexpr float kNameDelaySec = 0.8f;

    static constexpr engine::Vec2 kPictureAt{392.49f, 603.85f};
    /// How near its place a dragged piece snaps in.
    static constexpr float kSnapDistance = 40;
    /// Pieces wait on the tray smaller, so that all four show; picked up they are full size.
    static constexpr float kTrayScale = 0.6f;
    /// The board's z while a piece is carried: above the next and previous buttons.
    static constexpr int kCarryingBoardZ = 1;
    static constexpr int kPictures = 10;

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

private:
    [[nodiscard]] int pieceUnder(engine::Vec2 boardPoint) const;
    void placeOnTray(int k, engine::Sprite* piece);
    void snap(int k);
    void complete();
    void turnPage(int step);

    engine::Layer* board_ = nullptr;
    // carries the finished picture's name
    engine::Node* voice_ = nullptr;
    engine::Sprite* outline_ = nullptr;
    engine::Sprite* complete_ = nullptr;
    std::array<engine::Sprite*, 4> loose_{};
    std::array<engine::Sprite*, 4> placedPieces_{};
    std::array<engine::Vec2, 4> trayAt_{};
    std::array<float, 4> trayScale_{};
    PagerButtons buttons_;
    int picture_ = 1;
    int placed_ = 0;
    int selected_ = 0;           // 1..4 while a piece is dragged
    bool touchHeldPiece_ = false;  // this touch picked a piece up: its end presses no button
    engine::Vec2 pickUpAt_;
};
