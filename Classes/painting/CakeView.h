#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "frame/ActivityLayer.h"

/// Menu entry 14, cake making: the child drags flavours and creams over a two-tier cake and the
/// new one is painted on, stroke by stroke, on the tier or cream the finger is over (a
/// pixel-accurate test). Done turns the cake into a treat: each tap bites a hole out of it, and
/// once it is eaten up, applause and a fresh cake.
///
/// The cake the child sees is a snapshot (a render texture) over the four cake sprites. A change
/// gives the sprite underneath its new picture; then, along the finger's path, the snapshot
/// takes the new look of the cake (the four sprites as they are now) under the brush and keeps
/// its own pixels everywhere else: paint appears only where the slice or nozzle went, and as
/// every tier and cream picture shares one silhouette, the cake's soft edges stay as drawn
/// however many changes are made.
class CakeView : public ActivityLayer {
public:
    enum class Buttons { Waiting, Due, Shown };

    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;
    /// A fresh cake, through a 1 s tiled fade towards the top right.
    void GoNext();

    // ---- state, for tests and the dump --------------------------------------------------
    [[nodiscard]] int tool() const { return tool_; }
    [[nodiscard]] Buttons buttonsState() const { return buttons_; }
    [[nodiscard]] bool eatMode() const { return eatMode_; }
    [[nodiscard]] int biteCount() const { return biteCount_; }
    [[nodiscard]] engine::Sprite* backdrop() const { return backdrop_; }
    [[nodiscard]] engine::Layer* container() const { return container_; }
    [[nodiscard]] engine::RenderTexture* snapshot() const { return snapshot_; }
    [[nodiscard]] engine::Sprite* lowerTier() const { return lowerTier_; }
    [[nodiscard]] engine::Sprite* lowerCream() const { return lowerCream_; }
    [[nodiscard]] engine::Sprite* upperTier() const { return upperTier_; }
    [[nodiscard]] engine::Sprite* upperCream() const { return upperCream_; }
    [[nodiscard]] engine::Sprite* lowerMask() const { return lowerMask_; }
    [[nodiscard]] engine::Sprite* upperMask() const { return upperMask_; }
    [[nodiscard]] engine::Sprite* flavourThumbnail(int k) const { return flavours_[std::size_t(k - 1)]; }
    [[nodiscard]] engine::Sprite* creamThumbnail(int k) const { return creams_[std::size_t(k - 1)]; }
    [[nodiscard]] engine::Sprite* draggedFlavour() const { return draggedFlavour_; }
    [[nodiscard]] engine::Sprite* draggedCream() const { return draggedCream_; }
    [[nodiscard]] engine::Sprite* deleteButton() const { return delete_; }
    [[nodiscard]] engine::Sprite* doneButton() const { return done_; }
    [[nodiscard]] engine::Sprite* probe() const { return probe_; }
    [[nodiscard]] engine::Sprite* prompt() const { return prompt_; }
    [[nodiscard]] const std::vector<engine::Sprite*>& bitePoints() const { return bitePoints_; }

    static const std::array<engine::Vec2, 30> kBitePoints;
    static constexpr engine::Vec2 kCakeAt{386.5f, 380.0f};
    /// Where the hit test looks, from the finger, for a flavour and for a cream.
    static constexpr engine::Vec2 kFlavourReach{20, -40}, kCreamReach{-50, -40};
    static constexpr engine::Vec2 kParked{-400, -440};
    /// The backdrop's opacity once the cake is eaten up (touches refused until the fresh cake).
    static constexpr std::uint8_t kFinished = 254;
    static constexpr int kBitten = 2;
    static constexpr int kBitesToFinish = 30;
    static constexpr int kEatingBurstTag = 77;

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    /// Lays a held flavour or cream down (its thumbnail back); false when nothing was held.
    bool putToolBack();

private:
    void keepPixelsForHitTests();
    void resetCake();
    void redrawSnapshot();
    /// The four sprites as they are, drawn afresh into the new look.
    void redrawLook();
    void paintAlongPath(engine::Vec2 current, engine::Vec2 previous, engine::Vec2 reach);
    void markChange();
    void showButtonsIfDue();
    void moveFlavour(engine::Vec2 p, engine::Vec2 previous);
    void moveCream(engine::Vec2 p, engine::Vec2 previous);
    void bite(engine::Vec2 p);
    void finishCake();
    void deleteCake();
    void serveCake();
    [[nodiscard]] bool hits(engine::Sprite* sprite, engine::Vec2 containerPoint) const;
    [[nodiscard]] bool busy() const;

    engine::Sprite* backdrop_ = nullptr;
    engine::Layer* container_ = nullptr;
    std::array<engine::Sprite*, 3> flavours_{};
    std::array<engine::Sprite*, 3> creams_{};
    engine::Sprite* lowerTier_ = nullptr;
    engine::Sprite* lowerCream_ = nullptr;
    engine::Sprite* upperTier_ = nullptr;
    engine::Sprite* upperCream_ = nullptr;
    engine::Sprite* lowerMask_ = nullptr;
    engine::Sprite* upperMask_ = nullptr;
    engine::Sprite* draggedFlavour_ = nullptr;
    engine::Sprite* draggedCream_ = nullptr;
    engine::RenderTexture* snapshot_ = nullptr;
    engine::Sprite* delete_ = nullptr;
    engine::Sprite* done_ = nullptr;
    engine::Sprite* probe_ = nullptr;
    engine::Sprite* prompt_ = nullptr;
    std::vector<engine::Sprite*> bitePoints_;
    // the stamps' shape alone, for the scratch picture
    engine::RefPtr<engine::Sprite> maskBrush_;
    // the cake as the sprites show it now, and the part of it under this move's stamps
    engine::RefPtr<engine::RenderTexture> look_, scratch_;
    engine::RefPtr<engine::Sprite> lookUnderStamps_, scratchOutOfSnapshot_, scratchOntoSnapshot_;
    engine::RefPtr<engine::Sprite> biteShape_;
    // the pictures the hit test reads, kept decoded on the CPU for the scene's life
    std::vector<engine::RefPtr<engine::Texture>> testedPictures_;
    int tool_ = 0;
    Buttons buttons_ = Buttons::Waiting;
    bool eatMode_ = false;
    int biteCount_ = 1;
    std::uint32_t biteSound_ = 0;
};
