#pragma once

#include <array>

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

/// The dress-up (menu entry 2): the princess on the phone's screen is dressed in three steps, a
/// dress, a wand and a crown, each picked from a row of three thumbnails. Every choice puts the
/// item on her with a sparkle, a cheer and a moving mouth and is stored at once ("DressNo",
/// "StickNo", "CrowNo") for find the gift. After the crown a banner and a restart button show.
///
/// After a choice the screen is deaf for 0.7 s (its listener is off) and thumbnails are refused
/// for 1 s (the background runs a 1 s delay).
class DressUp : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    enum Kind { Dress, Wand, Crown };
    static constexpr int kSteps = 3;
    /// The wand's tag once its wiggle runs.
    static constexpr int kWigglingTag = 5;
    /// The chosen item's name comes after the cheer.
    static constexpr float kNameDelaySec = 1.05f;
    /// Touching her: a giggle, a smile and a swing of the skirt (its action's tag).
    static constexpr const char* kGiggleSound = "Giggle.mp3";
    static constexpr int kGiggleTag = 71;
    /// The size a thumbnail pops in to.
    static constexpr float kThumbScale = 1.0f;
    static constexpr float kThumbY = 260;
    static constexpr float kThumbX[3] = {240, 390, 540};

    /// Hides the row just used and pops in the next one (or, after the crown, the banner and the
    /// restart button); the listener comes back on 0.2 s later.
    void select_thum();

    // ---- for tests -------------------------------------------------------------------------
    [[nodiscard]] int step() const { return step_; }
    [[nodiscard]] engine::Layer* container() const { return container_; }
    [[nodiscard]] engine::Sprite* background() const { return background_; }
    [[nodiscard]] engine::Sprite* thumbnail(Kind kind, int n) const { return thumbs_[kind][std::size_t(n - 1)]; }
    [[nodiscard]] engine::Sprite* dress() const { return dress_; }
    [[nodiscard]] engine::Sprite* wand() const { return wand_; }
    [[nodiscard]] engine::Sprite* crown() const { return crown_; }
    [[nodiscard]] engine::Sprite* mouth() const { return mouth_; }
    [[nodiscard]] engine::Sprite* openEyes() const { return openEyes_; }
    [[nodiscard]] engine::Sprite* closedEyes() const { return closedEyes_; }
    [[nodiscard]] engine::Sprite* banner() const { return banner_; }
    [[nodiscard]] engine::Sprite* body() const { return body_; }
    /// Carries the spoken item names.
    [[nodiscard]] engine::Node* voice() const { return voice_; }
    [[nodiscard]] engine::Sprite* restartButton() const { return restart_; }
    [[nodiscard]] bool isBusy() const { return background_->getNumberOfRunningActions() > 0; }
    [[nodiscard]] bool isListening() const { return touchListener_ && touchListener_->isEnabled(); }

protected:
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void choose(Kind kind, int n);
    void sparkle(engine::Vec2 at);
    void talk();
    void sayName(const std::string& file);
    void giggle();
    void popRow(Kind kind, float firstScale, float firstSec);
    void hideRow(Kind kind);

    engine::Sprite* background_ = nullptr;
    engine::Layer* container_ = nullptr;
    engine::Sprite* body_ = nullptr;
    engine::Node* voice_ = nullptr;
    engine::Sprite* mouth_ = nullptr;
    engine::Sprite* openEyes_ = nullptr;
    engine::Sprite* closedEyes_ = nullptr;
    engine::Sprite* dress_ = nullptr;
    engine::Sprite* wand_ = nullptr;
    engine::Sprite* crown_ = nullptr;
    engine::Sprite* banner_ = nullptr;
    engine::Sprite* restart_ = nullptr;
    std::array<std::array<engine::Sprite*, 3>, 3> thumbs_{};
    int step_ = 0;
};
