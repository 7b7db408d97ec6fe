#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace engine {

class ScrollView;

/// Phases of a widget touch.
enum class TouchEventType { Began, Moved, Ended, Canceled };

/// A push button of one image (no zoom on press). Its touch callback hears every phase with the
/// sender; Ended only when the touch is released on the button.
class Button : public Node {
public:
    static RefPtr<Button> create(const std::string& normalImage);
    using Callback = std::function<void(Node* sender, TouchEventType type)>;
    void addTouchEventListener(Callback cb) { callback_ = std::move(cb); }
    void setEnabled(bool on) { enabled_ = on; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }
    void setZoomScale(float) {}
    void setPressedActionEnabled(bool) {}
    /// Whether a touch is being held on the button right now.
    [[nodiscard]] bool isHighlighted() const { return highlighted_; }
    [[nodiscard]] Sprite* getRendererNormal() const { return image_.get(); }
    void loadTextureNormal(const std::string& file);

    void onEnter() override;
    /// Drops a press in progress (and its hold on the scroll view around it): a touch that began
    /// on the button may never end there when the scene is replaced meanwhile.
    void onExit() override;
    /// Called by a scroll view when a drag takes over the touch.
    void cancelPress();
    [[nodiscard]] const char* typeName() const override { return "Button"; }

    /// Whether a point in world space lies on the button (and on every clipping ancestor).
    [[nodiscard]] bool hitTest(Vec2 world) const;
    /// Draws the button's image (tinted by the button's colour) under its children.
    void draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;
    [[nodiscard]] bool wouldDraw(const Rect& area, const AffineTransform& nodeToWorld,
                                 std::uint8_t displayedOpacity) const override;

private:
    void registerListener();
    RefPtr<Sprite> image_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    Callback callback_;
    bool enabled_ = true, touchEnabled_ = true, highlighted_ = false;
    /// A touch is held on the button and was not taken over by a scroll.
    bool pressed_ = false;
    /// The scroll view that hears this touch too (kept alive while the touch lasts).
    RefPtr<ScrollView> scrollOwner_;
};

enum class ScrollDirection { Vertical, Horizontal };
/// How a scroll view places the children of its inner container: where they are put (None), or
/// one after another in order of addition, left to right from the left edge (Horizontal, tops
/// aligned) or top to bottom from the top edge (Vertical, left edges aligned).
enum class ScrollLayout { None, Horizontal, Vertical };

/// A scrolling window onto an inner container. A drag past a few units turns into scrolling and
/// cancels the press of a child button. Clips its children when asked.
class ScrollView : public Layer {
public:
    static RefPtr<ScrollView> create();
    bool init() override;

    void setDirection(ScrollDirection d) { direction_ = d; }
    [[nodiscard]] ScrollDirection getDirection() const { return direction_; }
    /// The visible window (the node's content size).
    void setViewSize(Size s) { setContentSize(s); }
    [[nodiscard]] Size getViewSize() const { return getContentSize(); }
    void setInnerContainerSize(Size s);
    [[nodiscard]] Size getInnerContainerSize() const;
    [[nodiscard]] Node* getInnerContainer() const { return inner_.get(); }
    /// Position of the inner container relative to the window.
    [[nodiscard]] Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(Vec2 p);
    void setClippingEnabled(bool on) { clipping_ = on; }
    [[nodiscard]] bool isClippingEnabled() const { return clipping_; }
    void setScrollBarEnabled(bool) {}
    void setBounceEnabled(bool on) { bounce_ = on; }
    /// Places the inner children by a linear layout (now and whenever a child is added).
    void setLayoutType(ScrollLayout l);
    [[nodiscard]] ScrollLayout getLayoutType() const { return layout_; }
    /// Whether the view reacts to dragging (its children's touches work either way).
    void setTouchEnabled(bool on) { touchEnabled_ = on; }
    [[nodiscard]] bool isTouchEnabled() const { return touchEnabled_; }

    /// Children added to a scroll view go into its inner container.
    void addChild(Node* child, int z, int tag) override;
    using Node::addChild;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    /// Timed scrolls; with `attenuated` the scroll slows down at the end (ease::scrollOut).
    void scrollToTop(float timeSec, bool attenuated);
    void scrollToBottom(float timeSec, bool attenuated);
    void scrollToLeft(float timeSec, bool attenuated);
    void scrollToRight(float timeSec, bool attenuated);
    [[nodiscard]] bool isAutoScrolling() const { return autoScroll_; }
    /// A timed scroll that brings the inner container to `innerPosition` (kept within its limits).
    void scrollToPosition(Vec2 innerPosition, float timeSec, bool attenuated) {
        startAutoScroll(innerPosition, timeSec, attenuated);
    }
    /// With a step above 0, a drag that ends glides to the nearest whole step from the start
    /// edge (within the limits, never to a position that cuts the last step off), so a strip of
    /// equal items always rests on whole items.
    void setSnapStep(float units) { snapStep_ = units; }
    [[nodiscard]] float getSnapStep() const { return snapStep_; }
    /// The resting place nearest `innerPosition` under the snap step (the position, kept within
    /// the limits, when there is none).
    [[nodiscard]] Vec2 snappedPosition(Vec2 innerPosition) const;
    /// Called whenever the inner container has moved (drag, glide or jump).
    void setOnScrolled(std::function<void()> cb) { onScrolled_ = std::move(cb); }

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& r, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) override;
    [[nodiscard]] const char* typeName() const override { return "ScrollView"; }
    /// The window in world space.
    [[nodiscard]] Rect worldViewRect() const;
    /// Whether a drag is scrolling the view right now.
    [[nodiscard]] bool isDragging() const { return dragging_; }

    /// A child button's touch, forwarded so that a drag can take it over.
    void childTouchBegan(Touch* touch);
    /// Returns true once the touch has turned into scrolling (the button then cancels its press).
    bool childTouchMoved(Touch* touch);
    void childTouchEnded(Touch* touch);
    /// A drag past this many units in the scroll direction turns into scrolling.
    static constexpr float kDragThreshold = 8.0f;
    /// How long the glide to a resting step takes.
    static constexpr float kSnapGlideSec = 0.15f;

private:
    void dragBegan(Vec2 location);
    bool dragMoved(Touch* touch);
    void dragEnded();
    void registerListener();
    void doLayout();
    void startAutoScroll(Vec2 target, float timeSec, bool attenuated);
    Vec2 clampInner(Vec2 p) const;
    RefPtr<Layer> inner_;
    RefPtr<EventListenerTouchOneByOne> listener_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    ScrollLayout layout_ = ScrollLayout::None;
    bool clipping_ = false, bounce_ = false, touchEnabled_ = true;
    bool dragging_ = false, autoScroll_ = false, autoAttenuated_ = false;
    Vec2 autoStart_, autoTarget_;
    float autoElapsed_ = 0, autoDuration_ = 0;
    Vec2 touchStart_;
    float snapStep_ = 0;
    std::function<void()> onScrolled_;
};

/// An item of a Menu with a normal and a selected image.
class MenuItemImage : public Node {
public:
    using Callback = std::function<void(Node* sender)>;
    static RefPtr<MenuItemImage> create(const std::string& normalImage, const std::string& selectedImage, Callback cb);
    void setNormalImage(const std::string& file);
    void setSelectedImage(const std::string& file);
    [[nodiscard]] Sprite* getNormalImage() const { return normal_.get(); }
    [[nodiscard]] Sprite* getSelectedImage() const { return selected_.get(); }
    void setEnabled(bool on) { enabled_ = on; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    void setCallback(Callback cb) { callback_ = std::move(cb); }
    void selected();
    void unselected();
    void activate();
    [[nodiscard]] bool isSelected() const { return selectedState_; }
    /// The image drawn now: the selected one while selected (when there is one), else the normal.
    [[nodiscard]] Sprite* shownImage() const;
    /// The item's box in world space.
    [[nodiscard]] Rect worldRect() const;
    [[nodiscard]] const char* typeName() const override { return "MenuItemImage"; }
    /// Draws the selected image while selected (when there is one), else the normal image.
    void draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;
    [[nodiscard]] bool wouldDraw(const Rect& area, const AffineTransform& nodeToWorld,
                                 std::uint8_t displayedOpacity) const override;

private:
    RefPtr<Sprite> normal_, selected_;
    Callback callback_;
    bool enabled_ = true, selectedState_ = false;
};

/// A layer of menu items, placed at the centre of the design area; item positions are relative
/// to it. A touch that begins on a visible, enabled item is claimed; the item acts when the touch
/// ends on it.
class Menu : public Layer {
public:
    static RefPtr<Menu> create(std::vector<RefPtr<MenuItemImage>> items);
    bool init() override;
    void setEnabled(bool on) { enabled_ = on; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    void onEnter() override;
    [[nodiscard]] const char* typeName() const override { return "Menu"; }

private:
    void registerListener();
    MenuItemImage* itemAt(Vec2 world) const;
    RefPtr<EventListenerTouchOneByOne> listener_;
    RefPtr<MenuItemImage> active_;
    bool enabled_ = true;
};

}  // namespace engine
