/*
 * Builds the scene tree out of nodes that own their children and know their parent. Adding a child
 * to a running node calls onEnter() on it, removing a running one calls onExit() and, if asked,
 * cleanup(), and both travel down the subtree. Each frame visit() multiplies the transforms from
 * parent to child and draws the children in order of z, then arrival. Actions, timers and
 * listeners live in the managers of the Director, registered under the node as target, so
 * cleanup() and the destructor must take them out again.
 */
#include "engine/Node.h"

#include "DrawUtil.h"

#include <algorithm>

#include "Internal.h"
#include "engine/Action.h"
#include "engine/ActionManager.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"

namespace engine {

namespace {
// One counter serves all nodes. A higher number means a later arrival, which breaks ties between
// siblings of equal z in sortedChildren().
std::uint64_t g_arrival = 0;
}

Node::Node() = default;

Node::~Node() {
    // a node that dies without a cleanup (never added, or removed without one) still takes its
    // actions, timers and listeners with it
    if (Director* d = liveDirector()) {
        d->getActionManager().removeAllActionsFromTarget(this);
        d->getScheduler().unscheduleAllForTarget(this);
        d->getEventDispatcher().removeEventListenersForTarget(this);
    }
    // A child held by someone else outlives this node, so its parent pointer must not be left
    // pointing here.
    for (auto& c : children_) c->setParent(nullptr);
}

RefPtr<Node> Node::create() { return make<Node>(); }

// ---- geometry ------------------------------------------------------------------------------

void Node::markTransformDirty() {}

void Node::setPosition(Vec2 p) { position_ = p; markTransformDirty(); }
void Node::setAnchorPoint(Vec2 a) { anchor_ = a; markTransformDirty(); }
void Node::setContentSize(Size s) { contentSize_ = s; markTransformDirty(); }
void Node::setScaleX(float s) { scaleX_ = s; markTransformDirty(); }
void Node::setScaleY(float s) { scaleY_ = s; markTransformDirty(); }
void Node::setRotation(float deg) { rotationX_ = rotationY_ = deg; markTransformDirty(); }
void Node::setRotationSkewX(float deg) { rotationX_ = deg; markTransformDirty(); }
void Node::setRotationSkewY(float deg) { rotationY_ = deg; markTransformDirty(); }
void Node::setSkewX(float deg) { skewX_ = deg; markTransformDirty(); }
void Node::setSkewY(float deg) { skewY_ = deg; markTransformDirty(); }

// Setting the z a node already has returns early, so it keeps its place among its equals instead
// of jumping to the top.
void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    // a node moved to another layer of z goes on top of the nodes already there
    if (parent_) arrival_ = ++g_arrival;
}

// Scale is applied first, then skew, then rotation, and the translation is chosen last so that the
// anchor point lands on the position. For a 100x50 node with anchor (0.5, 0.5), scale 2 and
// position (200, 100), the anchor is (50, 25), off becomes (-100, -50) and the node's origin lands
// at (100, 50).
AffineTransform Node::nodeToParentTransform() const {
    Vec2 anchorPts{anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    // Rotation is clockwise on screen (y up). The x rotation angle turns the node's y axis and
    // the y rotation angle its x axis, so unequal angles shear the node.
    float rx = degToRad(rotationX_), ry = degToRad(rotationY_);
    AffineTransform rot{std::cos(ry), -std::sin(ry), std::sin(rx), std::cos(rx), 0, 0};
    AffineTransform skew{1, std::tan(degToRad(skewY_)), std::tan(degToRad(skewX_)), 1, 0, 0};
    AffineTransform scale{scaleX_, 0, 0, scaleY_, 0, 0};
    // With the anchor ignored for placement, an unscaled, unrotated node has its lower left corner
    // at the position; scale and rotation still pivot about the anchor.
    Vec2 pos = ignoreAnchor_ ? position_ + anchorPts : position_;
    AffineTransform t = rot * skew * scale;
    Vec2 off = t.apply(-anchorPts);
    t.tx = pos.x + off.x;
    t.ty = pos.y + off.y;
    return t;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, so a point passes through the nearest parent first and the
    // root last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::getBoundingBox() const {
    // The box is in the parent's space and covers only the content size; children that stick out
    // are not counted.
    Rect box = nodeToParentTransform().applyToRect(Rect{0, 0, contentSize_.width, contentSize_.height});
    return box;
}

// ---- hierarchy -----------------------------------------------------------------------------

void Node::insertChild(Node* child, int z) {
    // The list keeps the order of insertion and holds a reference to the child. Drawing order is
    // worked out separately in sortedChildren().
    children_.emplace_back(child);
    child->localZ_ = z;
    child->arrival_ = ++g_arrival;
    child->setParent(this);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        log::warn("addChild: no child given");
        return;
    }
    if (child == this) {
        log::error("addChild: a node cannot be its own child");
        return;
    }
    // A cycle would make the loops that climb parent_ run forever, so the whole chain of ancestors
    // is checked before anything is changed.
    for (const Node* p = this; p; p = p->parent_) {
        if (p == child) {
            log::error("addChild: a node cannot become a child of its own subtree");
            return;
        }
    }
    if (child->parent_) {
        if (child->parent_ == this) {
            log::warn("addChild: the node is already a child here");
            return;
        }
        // The old parent's list may hold the last reference. Removal without cleanup lets the node
        // carry its actions and timers to the new parent.
        RefPtr<Node> keep(child);
        child->removeFromParent(false);
    }
    child->tag_ = tag;
    insertChild(child, z);
    // Under a parent that is not running the child waits; the parent's own onEnter() will reach
    // it.
    if (running_) child->onEnter();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find_if(children_.begin(), children_.end(), [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it == children_.end()) return;
    // keep it alive through onExit and cleanup; it may be released right after
    RefPtr<Node> keep(child);
    // onExit and cleanup run while the parent is still set, so handlers can still reach it.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have rearranged the children; look again
    it = std::find_if(children_.begin(), children_.end(), [&](const RefPtr<Node>& c) { return c.get() == child; });
    if (it != children_.end()) children_.erase(it);
    child->setParent(nullptr);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    auto old = children_;  // handlers may touch the list while children leave
    for (auto& c : old) {
        if (c->running_) c->onExit();
        if (cleanup) c->cleanup();
        c->setParent(nullptr);
    }
    // Only the children that were let go are erased. One added by a handler during the loop has
    // this node as parent and stays.
    children_.erase(std::remove_if(children_.begin(), children_.end(),
                                   [&](const RefPtr<Node>& c) { return c->parent_ != this; }),
                    children_.end());
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

// Looks at direct children only; with duplicate tags the one inserted first wins, whatever its z.
Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

std::vector<Node*> Node::sortedChildren() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    // Children with (z, arrival) of (0, 5), (0, 9) and (-1, 12) come out as 12, 5, 9: z decides
    // first, arrival only among equals.
    std::stable_sort(out.begin(), out.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    return out;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The result is null when the topmost node is not a Scene, as in a tree that is not attached
    // to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// ---- lifecycle -----------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children enter, so that a child added by a handler is entered at once by
    // addChild(). The running_ test below then keeps a child that was taken out and put back from
    // entering twice.
    running_ = true;
    auto kids = children_;  // a child's onEnter may add or remove siblings
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
    // Children leave before their parent, the reverse of onEnter(), and the copy lets handlers
    // change the list.
    auto kids = children_;
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (Director* d = liveDirector()) d->getEventDispatcher().removeEventListenersForTarget(this);
    auto kids = children_;
    for (auto& c : kids) c->cleanup();
}

// ---- actions -------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log::warn("runAction: no action given");
        return nullptr;
    }
    // Starting an action falls back to Director::instance(), while the stop and query calls below
    // do nothing or report none when no director is live.
    Director* d = liveDirector();
    if (!d) d = &Director::instance();
    return d->getActionManager().addAction(action, this);
}

void Node::stopAllActions() {
    if (Director* d = liveDirector()) d->getActionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action started on another node is left alone.
    if (!action || action->getOriginalTarget() != this) return;
    if (Director* d = liveDirector()) d->getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
    if (Director* d = liveDirector()) d->getActionManager().removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    Director* d = liveDirector();
    return d ? d->getActionManager().getActionByTag(tag, this) : nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    Director* d = liveDirector();
    return d ? d->getActionManager().numberOfRunningActionsInTarget(this) : 0;
}

// Only the flag changes: nothing is taken out of the action manager or the scheduler, and the
// children's flags stay as they are.
void Node::pause() { paused_ = true; }
void Node::resume() { paused_ = false; }

// ---- scheduling ----------------------------------------------------------------------------

namespace {
// For calls that add timers. Those that remove or query them ask liveDirector() themselves and
// skip the work without one.
Scheduler& scheduler() {
    Director* d = liveDirector();
    return d ? d->getScheduler() : Director::instance().getScheduler();
}
}  // namespace

void Node::scheduleOnce(Callback cb, float delaySec, const std::string& key) {
    scheduler().scheduleOnce(std::move(cb), this, delaySec, key);
}

void Node::schedule(Callback cb, float intervalSec, unsigned repeat, float delaySec, const std::string& key) {
    scheduler().schedule(std::move(cb), this, intervalSec, repeat, delaySec, key);
}

void Node::schedule(Callback cb, float intervalSec, const std::string& key) {
    scheduler().schedule(std::move(cb), this, intervalSec, kRepeatForever, 0, key);
}

void Node::scheduleUpdate() { scheduler().scheduleUpdate(this); }

void Node::unscheduleUpdate() {
    if (Director* d = liveDirector()) d->getScheduler().unscheduleUpdate(this);
}

void Node::unschedule(const std::string& key) {
    if (Director* d = liveDirector()) d->getScheduler().unschedule(key, this);
}

void Node::unscheduleAllCallbacks() {
    if (Director* d = liveDirector()) d->getScheduler().unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const {
    Director* d = liveDirector();
    return d && d->getScheduler().isScheduled(key, this);
}

// ---- drawing -------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) {
    // a node shrunk to nothing shows nothing, and neither do its children (hidden pages are scale 0)
    if (!isDrawnWithChildren()) return;
    AffineTransform world = parentToWorld * nodeToParentTransform();
    const std::uint8_t displayed = displayedOpacity(parentOpacity);
    // Without cascading, the children start again from full opacity, even under a faded node.
    std::uint8_t childOpacity = cascadeOpacity_ ? displayed : 255;
    // hold the children: drawing code may not change the tree, but be safe if it does
    std::vector<RefPtr<Node>> order;
    order.reserve(children_.size());
    for (Node* c : sortedChildren()) order.emplace_back(c);
    std::size_t i = 0;
    // Children of negative z are drawn beneath the node's own content. The index carries on after
    // draw(): with z values -1, 0 and 2 this loop stops at 1, and the other two are drawn on top.
    for (; i < order.size() && order[i]->localZ_ < 0; ++i) order[i]->visit(renderer, world, childOpacity);
    draw(renderer, world, displayed);
    for (; i < order.size(); ++i) order[i]->visit(renderer, world, childOpacity);
}

void Node::draw(Renderer&, const AffineTransform&, std::uint8_t) {}

// Tests the node's content rectangle alone; children are visited whatever the answer here.
bool Node::wouldDraw(const Rect& area, const AffineTransform& nodeToWorld, std::uint8_t) const {
    return !detail::outsideArea(area, nodeToWorld, Rect({0, 0}, contentSize_));
}

}  // namespace engine
