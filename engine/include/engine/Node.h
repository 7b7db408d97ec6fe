#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

/// Default tag of a node that has none.
inline constexpr int kInvalidTag = -1;

class Action;
class Renderer;
class Scene;

/// A node of the scene graph. A parent holds its children; a running action holds its target.
/// Geometry: the node's content rectangle (0,0)-(contentSize) is placed so that the point
/// anchorPoint * contentSize sits at `position` in the parent's space, then scaled, skewed and
/// rotated about that point.
class Node : public Ref {
public:
    Node();
    ~Node() override;

    /// A plain node.
    static RefPtr<Node> create();
    /// Second-stage initialisation; false means the node must be dropped.
    virtual bool init() { return true; }

    // ---- geometry -------------------------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2{x, y}); }
    [[nodiscard]] Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }
    [[nodiscard]] float getPositionX() const { return position_.x; }
    [[nodiscard]] float getPositionY() const { return position_.y; }

    /// Anchor in content units 0..1; (0.5, 0.5) for sprites and labels, (0, 0) for plain nodes.
    void setAnchorPoint(Vec2 a);
    [[nodiscard]] Vec2 getAnchorPoint() const { return anchor_; }
    void setContentSize(Size s);
    [[nodiscard]] Size getContentSize() const { return contentSize_; }
    /// When set, `position` is the bottom-left corner of the content (layers); scale and
    /// rotation still pivot about the anchor point.
    void setIgnoreAnchorPointForPosition(bool on) { ignoreAnchor_ = on; }
    [[nodiscard]] bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    void setScale(float s) { setScaleX(s); setScaleY(s); }
    void setScale(float sx, float sy) { setScaleX(sx); setScaleY(sy); }
    void setScaleX(float s);
    void setScaleY(float s);
    /// The x scale (the uniform scale when both are equal).
    [[nodiscard]] float getScale() const { return scaleX_; }
    [[nodiscard]] float getScaleX() const { return scaleX_; }
    [[nodiscard]] float getScaleY() const { return scaleY_; }

    /// Clockwise rotation in degrees (sets both the x and the y rotation angle).
    void setRotation(float deg);
    [[nodiscard]] float getRotation() const { return rotationX_; }
    /// Separate x and y rotation angles in degrees; when they differ the node is skewed.
    void setRotationSkewX(float deg);
    void setRotationSkewY(float deg);
    [[nodiscard]] float getRotationSkewX() const { return rotationX_; }
    [[nodiscard]] float getRotationSkewY() const { return rotationY_; }
    /// Skew angles in degrees.
    void setSkewX(float deg);
    void setSkewY(float deg);
    [[nodiscard]] float getSkewX() const { return skewX_; }
    [[nodiscard]] float getSkewY() const { return skewY_; }

    // ---- look -----------------------------------------------------------------------------
    void setVisible(bool v) { visible_ = v; }
    [[nodiscard]] bool isVisible() const { return visible_; }
    /// 0..255; multiplied into this node and (for cascading nodes) its children.
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    [[nodiscard]] std::uint8_t getOpacity() const { return opacity_; }
    /// Tint multiplied into the node's colours.
    virtual void setColor(Color3B c) { color_ = c; }
    [[nodiscard]] Color3B getColor() const { return color_; }
    /// Whether children are drawn with this node's opacity multiplied in (off by default: the
    /// game sets opacity per sprite and uses odd values as state marks).
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    [[nodiscard]] bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }

    void setTag(int tag) { tag_ = tag; }
    [[nodiscard]] int getTag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& getName() const { return name_; }

    /// Draw order among siblings; equal z: later added draws on top (and gets touches first).
    void setLocalZOrder(int z);
    [[nodiscard]] int getLocalZOrder() const { return localZ_; }

    // ---- hierarchy ------------------------------------------------------------------------
    void addChild(Node* child) { addChild(child, child ? child->getLocalZOrder() : 0); }
    void addChild(Node* child, int z) { addChild(child, z, child ? child->getTag() : kInvalidTag); }
    /// Adds a child at a z-order with a tag (containers such as ScrollView redirect it).
    virtual void addChild(Node* child, int z, int tag);
    /// Removes a child; with cleanup its actions and scheduled callbacks stop (and those of its
    /// subtree).
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    [[nodiscard]] Node* getChildByTag(int tag) const;
    [[nodiscard]] Node* getChildByName(const std::string& name) const;
    template <class T>
    [[nodiscard]] T* getChildByTag(int tag) const { return dynamic_cast<T*>(getChildByTag(tag)); }
    /// Children in the order they were added (sortedChildren() gives draw order).
    [[nodiscard]] const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    [[nodiscard]] std::size_t getChildrenCount() const { return children_.size(); }
    /// Children by z, then order of addition (draw order: first drawn first).
    [[nodiscard]] std::vector<Node*> sortedChildren() const;
    [[nodiscard]] Node* getParent() const { return parent_; }
    /// The scene this node belongs to, or nullptr.
    [[nodiscard]] Scene* getScene() const;
    /// Order of addition among all nodes, used to break z ties.
    [[nodiscard]] std::uint64_t arrivalOrder() const { return arrival_; }

    // ---- transforms -----------------------------------------------------------------------
    /// Node space -> parent space.
    [[nodiscard]] AffineTransform nodeToParentTransform() const;
    [[nodiscard]] AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    /// Node space -> world (scene) space.
    [[nodiscard]] AffineTransform nodeToWorldTransform() const;
    [[nodiscard]] AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    [[nodiscard]] Vec2 convertToNodeSpace(Vec2 world) const { return worldToNodeTransform().apply(world); }
    [[nodiscard]] Vec2 convertToWorldSpace(Vec2 local) const { return nodeToWorldTransform().apply(local); }
    /// The content rectangle transformed into the parent's space, as an axis-aligned box.
    /// Empty at scale 0.
    [[nodiscard]] Rect getBoundingBox() const;

    // ---- lifecycle ------------------------------------------------------------------------
    /// Called when the node (or an ancestor) joins the running scene.
    virtual void onEnter();
    /// Called when the node (or an ancestor) leaves the running scene.
    virtual void onExit();
    [[nodiscard]] bool isRunning() const { return running_; }
    /// Stops all actions and scheduled callbacks of this node and its subtree.
    virtual void cleanup();

    // ---- actions --------------------------------------------------------------------------
    /// Runs an action on this node; returns it. The action starts now and first advances on
    /// the next step.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    [[nodiscard]] Action* getActionByTag(int tag) const;
    [[nodiscard]] std::size_t getNumberOfRunningActions() const;
    /// Pauses this node's actions and scheduled callbacks (not its children's).
    void pause();
    void resume();
    /// Whether pause() holds this node's actions and timers.
    [[nodiscard]] bool isPaused() const { return paused_; }

    // ---- scheduling (keyed; a key replaces an earlier callback of the same key) ------------
    using Callback = std::function<void(float dt)>;
    /// Once after `delaySec` seconds (0: on the next step).
    void scheduleOnce(Callback cb, float delaySec, const std::string& key);
    /// Every `intervalSec` (0: every step), `repeat` + 1 times (kRepeatForever: endlessly),
    /// the first after `delaySec`.
    void schedule(Callback cb, float intervalSec, unsigned repeat, float delaySec, const std::string& key);
    void schedule(Callback cb, float intervalSec, const std::string& key);
    /// Calls update(dt) on every step.
    void scheduleUpdate();
    void unscheduleUpdate();
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    [[nodiscard]] bool isScheduled(const std::string& key) const;
    /// Per-step hook enabled by scheduleUpdate().
    virtual void update(float /*dt*/) {}
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    // ---- drawing --------------------------------------------------------------------------
    /// Draws this node and its subtree in draw order (negative z children, self, the rest).
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld, std::uint8_t parentOpacity);
    /// Draws this node alone; `nodeToWorld` is its full transform. Nothing by default.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity);
    /// Whether draw() would put anything on a target covering `area` (world units): the culling
    /// each draw does first, also asked by state dumps. A node that draws nothing itself answers
    /// whether its content box reaches the area.
    [[nodiscard]] virtual bool wouldDraw(const Rect& area, const AffineTransform& nodeToWorld,
                                         std::uint8_t displayedOpacity) const;
    /// Whether visit() draws this node and its subtree at all (visible, not shrunk to nothing).
    [[nodiscard]] bool isDrawnWithChildren() const { return visible_ && scaleX_ != 0 && scaleY_ != 0; }
    /// The opacity this node is drawn with under a parent's displayed opacity.
    [[nodiscard]] std::uint8_t displayedOpacity(std::uint8_t parentOpacity) const {
        return static_cast<std::uint8_t>((unsigned(opacity_) * parentOpacity + 127) / 255);
    }

    /// Type name used by state dumps ("Node", "Sprite", "Label", …).
    [[nodiscard]] virtual const char* typeName() const { return "Node"; }

protected:
    void markTransformDirty();

private:
    void setParent(Node* p) { parent_ = p; }
    void insertChild(Node* child, int z);

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotationX_ = 0, rotationY_ = 0;
    float skewX_ = 0, skewY_ = 0;
    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = false;
    bool paused_ = false;
    bool ignoreAnchor_ = false;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    int tag_ = -1;
    std::string name_;
    int localZ_ = 0;
    std::uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<RefPtr<Node>> children_;
};

}  // namespace engine
