/*
 * Turns the time fed in by step into progress for actions that last a while or fire at once.
 * startWithTarget binds the node and resets the run, step advances it and passes update a progress
 * that ends at exactly 1, and stop unbinds the node.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>

#include "Internal.h"

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

RefPtr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const {
    RefPtr<Action> c = clone();
    return RefPtr<FiniteTimeAction>(dynamic_cast<FiniteTimeAction*>(c.get()));
}

// A NaN or negative duration is refused and leaves duration_ as it was; zero is accepted.
bool ActionInterval::initWithDuration(float durationSec) {
    if (std::isnan(durationSec) || durationSec < 0) return false;
    duration_ = durationSec;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
}

// isDone is tested before the division, so a zero duration yields 1 and not 0 / 0.
void ActionInterval::step(float dt) {
    elapsed_ += dt;
    // a step that reaches the end (within float error) lands exactly on it
    float t = isDone() ? 1.f : std::clamp(elapsed_ / duration_, 0.f, 1.f);
    update(t);
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeEpsilon >= duration_; }

// Time past the end, which containers pass on: 1.25 s elapsed of 1 s gives 0.25.
float ActionInterval::overshoot() const { return std::max(0.f, elapsed_ - duration_); }

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace engine
