#pragma once

#include <cstdint>

#include "engine/Engine.h"

/// The "next" / "previous" pair on either side of the phone. A button's opacity is its state:
/// 255 answers, the dim value does not. The sprites belong to the node they were added to.
class PagerButtons {
public:
    enum class Hit { None, Next, Previous };

    /// Adds "nextbtn.png" and "prevbtn.png" to `parent` at z 0. A pressed button squeezes to
    /// `pressScale` in 0.2 s and back to 1 in 0.2 s; a disabled one shows `dimOpacity`.
    void build(engine::Node* parent, engine::Vec2 nextAt, engine::Vec2 previousAt, std::uint8_t dimOpacity,
               float pressScale);

    /// Which button a point (in the parent's space) presses: only an enabled button, and only
    /// while neither of the two is still squeezing.
    [[nodiscard]] Hit hitTest(engine::Vec2 point) const;
    /// Runs the squeeze on a button.
    void squeeze(engine::Sprite* button) const;
    void setNextEnabled(bool on) { setEnabled(next_, on); }
    void setPreviousEnabled(bool on) { setEnabled(previous_, on); }

    [[nodiscard]] engine::Sprite* next() const { return next_; }
    [[nodiscard]] engine::Sprite* previous() const { return previous_; }
    [[nodiscard]] static bool isEnabled(const engine::Sprite* button) {
        return button && button->getOpacity() == kEnabledOpacity;
    }

    static constexpr std::uint8_t kEnabledOpacity = 255;

private:
    void setEnabled(engine::Sprite* button, bool on) const;
    [[nodiscard]] bool busy() const;

    engine::Sprite* next_ = nullptr;
    engine::Sprite* previous_ = nullptr;
    std::uint8_t dimOpacity_ = 100;
    float pressScale_ = 0.5f;
};
