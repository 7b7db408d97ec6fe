#pragma once

#include <cstddef>

#include "engine/Engine.h"

/// The answer to a tap the game refuses because something is busy: what was touched gives a
/// quick, small squash and springs back, silently, so a child sees the tap was heard and
/// nothing else changes. The bounce is one tagged action that scales its node about the scale it
/// had when the bounce began and puts that scale back when it ends or is stopped; a bounce
/// already running is left to finish, so taps in a row never make a node grow or shrink.
class SoftBounce : public engine::ActionInterval {
public:
    /// Tag of the bounce action on its node.
    static constexpr int kTag = 0x50B0;
    static constexpr float kDurationSec = 0.24f;
    /// How far the node squashes (a share of its scale) at the bounce's deepest point.
    static constexpr float kDepth = 0.08f;

    /// Bounces `node` unless it is already bouncing (a null node is ignored).
    static void play(engine::Node* node);
    /// Bounces `node` about `restScale` and leaves it there: for a node still growing to its
    /// size, whose scale at the tap is not the one it must end at.
    static void play(engine::Node* node, float restScale);
    /// Whether `node` is bouncing now.
    [[nodiscard]] static bool isBouncing(const engine::Node* node);
    /// Ends a running bounce at once, back at the resting scale: for code about to scale the
    /// node itself.
    static void settle(engine::Node* node);
    /// The node's running actions other than a bounce: a bounce never makes a node count as busy.
    [[nodiscard]] static std::size_t otherActions(const engine::Node* node);

    void startWithTarget(engine::Node* target) override;
    void update(float t) override;
    void stop() override;
    [[nodiscard]] engine::RefPtr<engine::Action> clone() const override;
    [[nodiscard]] engine::RefPtr<engine::Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "SoftBounce"; }

private:
    static engine::RefPtr<SoftBounce> create();

    float restX_ = 1, restY_ = 1;
    // a bounce given its resting scale keeps it instead of taking the node's scale at the start
    bool restGiven_ = false;
};
