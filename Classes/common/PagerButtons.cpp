/*
 * Shows a pair of button sprites and tells which one a point presses, with no flags of its own:
 * opacity holds the enabled state and a running action means busy. hitTest only answers, so the
 * caller starts the squeeze itself. build has to come first; until then hitTest gives None and the
 * setters do nothing.
 */
#include "common/PagerButtons.h"

using namespace engine;

void PagerButtons::build(Node* parent, Vec2 nextAt, Vec2 previousAt, std::uint8_t dimOpacity, float pressScale) {
    dimOpacity_ = dimOpacity;
    pressScale_ = pressScale;
    auto next = Sprite::create("nextbtn.png");
    next->setPosition(nextAt);
    parent->addChild(next.get(), 0);
    next_ = next.get();
    auto previous = Sprite::create("prevbtn.png");
    previous->setPosition(previousAt);
    parent->addChild(previous.get(), 0);
    previous_ = previous.get();
}

bool PagerButtons::busy() const {
    return (next_ && next_->getNumberOfRunningActions() > 0) ||
           (previous_ && previous_->getNumberOfRunningActions() > 0);
}

PagerButtons::Hit PagerButtons::hitTest(Vec2 point) const {
    if (next_ && next_->getBoundingBox().containsPoint(point)) {
        // Next settles the answer alone: where the boxes overlap, a dim next button still hides
        // the previous one.
        return (!busy() && isEnabled(next_)) ? Hit::Next : Hit::None;
    }
    if (previous_ && previous_->getBoundingBox().containsPoint(point)) {
        return (!busy() && isEnabled(previous_)) ? Hit::Previous : Hit::None;
    }
    return Hit::None;
}

void PagerButtons::squeeze(Sprite* button) const {
    if (!button) return;
    button->runAction(Sequence::create({ScaleTo::create(0.2f, pressScale_), ScaleTo::create(0.2f, 1.0f)}));
}

void PagerButtons::setEnabled(Sprite* button, bool on) const {
    // A dimOpacity_ of 255 would leave the button enabled, since isEnabled looks at opacity alone.
    if (button) button->setOpacity(on ? kEnabledOpacity : dimOpacity_);
}
