#pragma once

#include <array>

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

/// Menu entry 13, castle building: six sets of three parts, three thumbnails at a time, paged by
/// next and previous. Faint shadows on the building site show where the current set's parts
/// may go; a thumbnail dragged onto a lit shadow places its part there with a sparkle. Delete
/// crumbles the castle and starts again; done celebrates and starts a new castle.
///
/// Slots: lower 1..3 (left, middle, right), upper 4..6 standing on them, roofs A and B on the
/// upper slots 4 and 6, and one door per lower slot. The backdrop sprite's running action is
/// the busy marker the buttons wait for.
class CastleMakingView : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    static constexpr int kSets = 6;
    static constexpr int kParts = 18;
    static constexpr int kDraggedZ = 20;
    static constexpr int kBurstZ = 40;
    static constexpr std::uint8_t kShadowOpacity = 20;
    static constexpr std::uint8_t kTargetOpacity = 100;
    static constexpr std::uint8_t kRoofTargetOpacity = 180;
    static constexpr float kPageLockSec = 0.4f;
    static constexpr float kDeleteRestartSec = 1.5f;
    static constexpr float kDoneRestartSec = 3.0f;

    /// Shows the current set's shadows (those the castle below allows), hides all others, and
    /// stacks every upper part and roof on what stands below it.
    void SetShadow();
    /// A fresh castle through a 1 s tiled fade towards the top right.
    void GoNext();
    /// A fresh castle through a 0.2 s fade through white.
    void DeletePress();

    [[nodiscard]] int currentSet() const { return set_; }
    [[nodiscard]] int heldPart() const { return held_; }
    [[nodiscard]] int target() const { return target_; }
    [[nodiscard]] bool buttonsShown() const { return buttonsShown_; }
    [[nodiscard]] engine::Layer* container() const { return container_; }
    [[nodiscard]] engine::Sprite* backdrop() const { return backdrop_; }
    [[nodiscard]] engine::Sprite* thumbnail(int k) const { return thumbs_[std::size_t(k - 1)]; }
    /// Shadow entry 1..6 of set 0..4.
    [[nodiscard]] engine::Sprite* shadow(int set, int entry) const { return shadows_[std::size_t(set)][std::size_t(entry - 1)]; }
    /// Roof shadow 1 (A, over slot 4) or 2 (B, over slot 6).
    [[nodiscard]] engine::Sprite* roofShadow(int r) const { return roofShadows_[std::size_t(r - 1)]; }
    /// The part standing on slot 1..6, or nullptr.
    [[nodiscard]] engine::Sprite* slotPart(int slot) const { return parts_[std::size_t(slot - 1)]; }
    /// The number of the part last placed on slot 1..6 (0: none).
    [[nodiscard]] int slotRecord(int slot) const { return records_[std::size_t(slot - 1)]; }
    /// The door on lower slot 1..3, or nullptr.
    [[nodiscard]] engine::Sprite* door(int slot) const { return doors_[std::size_t(slot - 1)]; }
    /// Roof 1 (A) or 2 (B), or nullptr.
    [[nodiscard]] engine::Sprite* roof(int r) const { return roofs_[std::size_t(r - 1)]; }
    [[nodiscard]] engine::Sprite* dragged() const { return dragged_; }
    [[nodiscard]] engine::Sprite* nextButton() const { return next_; }
    [[nodiscard]] engine::Sprite* previousButton() const { return previous_; }
    [[nodiscard]] engine::Sprite* deleteButton() const { return delete_; }
    [[nodiscard]] engine::Sprite* doneButton() const { return done_; }
    [[nodiscard]] bool finished() const { return finished_; }

    /// Where shadow entry 1..3 of set 0..4 stands (the lower slots).
    static engine::Vec2 lowerEntryAt(int set, int entry);
    static engine::Vec2 thumbnailAt(int k);

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

private:
    void buildShadows();
    void pickUp(engine::Vec2 p);
    void dragTo(engine::Vec2 p);
    void drop();
    void place();
    void placeRoof(int roofSlot);
    void placeDoor(int slot);
    void placePart(int slot);
    void removeSlot(int slot);
    void removeDoor(int slot);
    void removeRoof(int r);
    void pressButton(engine::Vec2 p);
    void turnPage(int step, engine::Sprite* button);
    void crumble();
    void celebrate();
    [[nodiscard]] bool busy() const;
    [[nodiscard]] engine::Sprite* targetShadow() const;
    void showShadow(engine::Sprite* s, float scale = 1.0f);
    static void hideShadow(engine::Sprite* s);
    void stackUpperParts();

    engine::Sprite* backdrop_ = nullptr;
    engine::Layer* container_ = nullptr;
    engine::Sprite* next_ = nullptr;
    engine::Sprite* previous_ = nullptr;
    engine::Sprite* delete_ = nullptr;
    engine::Sprite* done_ = nullptr;
    std::array<engine::Sprite*, kParts> thumbs_{};
    std::array<std::array<engine::Sprite*, 6>, 5> shadows_{};
    std::array<engine::Sprite*, 2> roofShadows_{};
    std::array<engine::Sprite*, 6> parts_{};
    std::array<int, 6> records_{};
    std::array<engine::Sprite*, 3> doors_{};
    std::array<engine::Sprite*, 2> roofs_{};
    engine::Sprite* dragged_ = nullptr;
    int set_ = 0;
    int held_ = 0;
    int target_ = 0;
    bool buttonsShown_ = false;
    bool finished_ = false;
};
