#pragma once

#include "engine/Ref.h"

namespace engine {

class Node;

/// An action changes a node over time. A running action is held by the action manager and
/// holds its target. Subclass ActionInterval (timed) or ActionInstant to make new ones.
class Action : public Ref {
public:
    /// Called once when the action starts on `target`. Overrides call the base first.
    virtual void startWithTarget(Node* target);
    /// Called once when the action ends, is stopped, or its target leaves. Overrides call the
    /// base. Stopping a composite action stops every running action nested in it.
    virtual void stop();
    /// Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    /// Applies progress `t` in 0..1.
    virtual void update(float /*t*/) {}
    [[nodiscard]] virtual bool isDone() const = 0;
    /// A fresh copy that has not started.
    [[nodiscard]] virtual RefPtr<Action> clone() const = 0;
    /// The opposite action (a fresh one).
    [[nodiscard]] virtual RefPtr<Action> reverse() const = 0;

    [[nodiscard]] Node* getTarget() const { return target_; }
    [[nodiscard]] Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }
    /// Whether startWithTarget ran and stop did not yet.
    [[nodiscard]] bool isRunningOnTarget() const { return target_ != nullptr; }
    [[nodiscard]] virtual const char* typeName() const { return "Action"; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = -1;
};

/// An action with a duration in seconds.
class FiniteTimeAction : public Action {
public:
    [[nodiscard]] float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    [[nodiscard]] RefPtr<FiniteTimeAction> cloneFinite() const;

protected:
    float duration_ = 0;
};

/// A timed action whose progress runs from 0 to 1 over its duration.
class ActionInterval : public FiniteTimeAction {
public:
    /// Sets the duration; false when it is negative or not a number (the action is unusable).
    bool initWithDuration(float durationSec);
    void startWithTarget(Node* target) override;
    /// Adds dt to the elapsed time and calls update(min(1, elapsed / duration)).
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] float getElapsed() const { return elapsed_; }
    /// Time beyond the duration consumed by the last step (a sequence hands it on).
    [[nodiscard]] float overshoot() const;

protected:
    float elapsed_ = 0;
};

/// An action that happens at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;

protected:
    bool done_ = false;
};

}  // namespace engine
