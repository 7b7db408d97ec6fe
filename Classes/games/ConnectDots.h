#pragma once

#include <vector>

#include "common/PagerButtons.h"
#include "engine/Engine.h"
#include "frame/ActivityLayer.h"

/// Menu entry 20, connect the dots: numbered dots on the phone's screen; the child drags from
/// dot to dot in order and back to dot 1, a red line joining each reached dot to the one
/// before. Then the hidden picture shows and wobbles, the dots and lines fade, a celebration
/// plays and the next of ten pictures is laid out. "Next" and "previous" change the picture.
class ConnectDots : public ActivityLayer {
public:
    /// A new scene showing picture 1.
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// Lays out the dots of the current picture number.
    void SetPath();
    /// The celebration 3 s after a solve: the next picture number, and its layout 3 s later.
    void complete();

    /// Picture `n`'s path (1..10): its dots in order, then dot 1's position again to close
    /// it. Empty for any other number.
    static std::vector<engine::Vec2> pathOf(int n);

    [[nodiscard]] int pictureNumber() const { return pictureNumber_; }
    /// The last dot reached (0-based; 0 at the start).
    [[nodiscard]] int currentDot() const { return current_; }
    [[nodiscard]] bool isDragging() const { return dragging_; }
    [[nodiscard]] bool isSolved() const { return marker_ && marker_->getTag() == kSolvedTag; }
    [[nodiscard]] bool isLocked() const { return backdrop_ && backdrop_->getOpacity() == kLocked; }
    [[nodiscard]] const std::vector<engine::Sprite*>& dots() const { return dots_; }
    [[nodiscard]] const std::vector<engine::Vec2>& path() const { return path_; }
    [[nodiscard]] engine::Sprite* backdrop() const { return backdrop_; }
    [[nodiscard]] engine::Layer* board() const { return board_; }
    [[nodiscard]] engine::Sprite* marker() const { return marker_; }
    [[nodiscard]] engine::Sprite* picture() const { return picture_; }
    [[nodiscard]] engine::DrawNode* fingerLine() const { return fingerLine_; }
    [[nodiscard]] engine::DrawNode* finishedLines() const { return finishedLines_; }
    [[nodiscard]] const PagerButtons& pager() const { return pager_; }
    /// Carries the spoken numbers and the picture's name.
    [[nodiscard]] engine::Node* voice() const { return voice_; }

    /// The backdrop's opacity from the solve until the next layout: no touch is taken.
    static constexpr std::uint8_t kLocked = 254;
    /// The finger marker's tag once the picture is solved.
    static constexpr int kSolvedTag = 5;
    /// Tag of a dot's number label.
    static constexpr int kLabelTag = 5;
    /// How far beside the current dot's box a stroke may still start (design units): a
    /// 48-unit dot is a small target for a small finger.
    static constexpr float kStartMargin = 16;
    /// A reached dot says its number this long after the chime; the picture's name comes this
    /// long after it shows.
    static constexpr float kNumberDelaySec = 0.15f;
    static constexpr float kNameDelaySec = 0.6f;

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void reachNext();
    /// Ends a stroke in progress: the finger line goes and the marker waits on the current dot.
    void endStroke();
    void solve();
    void pressPager(engine::Sprite* button, int nextPicture);

    engine::Sprite* backdrop_ = nullptr;
    engine::Layer* board_ = nullptr;
    engine::Sprite* marker_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    engine::DrawNode* fingerLine_ = nullptr;
    engine::DrawNode* finishedLines_ = nullptr;
    engine::Node* voice_ = nullptr;
    PagerButtons pager_;
    std::vector<engine::Sprite*> dots_;
    std::vector<engine::Vec2> path_;
    int pictureNumber_ = 1;
    int current_ = 0;
    bool dragging_ = false;
    // whether the touch now down began a stroke: its end never presses a button
    bool touchIsStroke_ = false;
};
