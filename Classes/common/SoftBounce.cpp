/*
 * Squashes a node and brings it back with one tagged interval action. The static calls find a
 * running bounce by its tag, so repeated taps do not stack. The resting scale is settled before
 * the first update, by the caller or from the node, and later scales are worked out from it.
 */
#include "common/SoftBounce.h"

#include <cmath>
#include <new>

using namespace engine;

RefPtr<SoftBounce> SoftBounce::create() {
    RefPtr<SoftBounce> bounce(new (std::nothrow) SoftBounce());
    if (!bounce || !bounce->initWithDuration(kDurationSec)) return nullptr;
    bounce->setTag(kTag);
    return bounce;
}

void SoftBounce::play(Node* node) {
    if (!node || isBouncing(node)) return;
    if (auto bounce = create()) node->runAction(bounce.get());
}

void SoftBounce::play(Node* node, float restScale) {
    if (!node || isBouncing(node)) return;
    auto bounce = create();
    if (!bounce) return;
    bounce->restX_ = bounce->restY_ = restScale;
    bounce->restGiven_ = true;
    node->runAction(bounce.get());
}

bool SoftBounce::isBouncing(const Node* node) { return node && node->getActionByTag(kTag) != nullptr; }

void SoftBounce::settle(Node* node) {
    if (node) node->stopActionByTag(kTag);
}

std::size_t SoftBounce::otherActions(const Node* node) {
    if (!node) return 0;
    const std::size_t all = node->getNumberOfRunningActions();
    // The bounce is itself a running action, so three actions with a bounce among them count as
    // two.
    return isBouncing(node) && all > 0 ? all - 1 : all;
}

void SoftBounce::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (restGiven_) return;
    restX_ = target->getScaleX();
    restY_ = target->getScaleY();
}

void SoftBounce::update(float t) {
    if (!target_) return;
    // down and up once: a squash that is wider than it is tall reads as a jelly being poked
    const float dip = kDepth * std::sin(3.14159265f * t);
    // At t = 0.5 the sine is 1 and dip is 0.08, so a node resting at 1 is 1.04 wide and 0.92 tall.
    target_->setScaleX(restX_ * (1 + dip * 0.5f));
    target_->setScaleY(restY_ * (1 - dip));
}

void SoftBounce::stop() {
    if (target_) {
        target_->setScaleX(restX_);
        target_->setScaleY(restY_);
    }
    ActionInterval::stop();
}

// Only a given scale is carried over; otherwise the copy measures its own node when it starts.
RefPtr<Action> SoftBounce::clone() const {
    auto copy = create();
    if (copy && restGiven_) {
        copy->restX_ = restX_;
        copy->restY_ = restY_;
        copy->restGiven_ = true;
    }
    return copy;
}

RefPtr<Action> SoftBounce::reverse() const { return create(); }
