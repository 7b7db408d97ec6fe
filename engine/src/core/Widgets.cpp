/*
 * Implements the touch widgets: a button, a scrolling container and a menu of image items. Buttons
 * and menu items keep their pictures as sprites outside the node tree and draw them through shared
 * helpers, which add the owner's transform and tint. Button, ScrollView and Menu register a touch
 * listener on entering the scene and carry their press or drag state from the start of a touch to
 * its end. A button inside a scroll view passes its touches on to that view, so a long enough drag
 * cancels the press and scrolls instead. Drags, jumps and glides all move the content through
 * setInnerContainerPosition, which clamps it and reports the change.
 */
#include "engine/Widgets.h"

#include "engine/Actions.h"
#include "engine/Director.h"

namespace engine {
namespace {

EventDispatcher& dispatcher() { return Director::instance().getEventDispatcher(); }

// Hiding a node hides its whole subtree, so the node's own flag is not enough: one hidden ancestor
// makes the answer false. A null node gives true.
bool visibleUpTheTree(const Node* n) {
    for (; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

// The search starts at the parent, so a scroll view never finds itself, and the nearest enclosing
// one wins.
ScrollView* scrollAncestor(const Node* n) {
    for (Node* p = n ? n->getParent() : nullptr; p; p = p->getParent()) {
        if (auto* sv = dynamic_cast<ScrollView*>(p)) return sv;
    }
    return nullptr;
}

// Treats each channel as a fraction of 255 and rounds down: 200 times 128 gives 25600 / 255 = 100.
// White leaves the other colour unchanged.
Color3B multiply(Color3B a, Color3B b) {
    return {std::uint8_t(a.r * b.r / 255), std::uint8_t(a.g * b.g / 255), std::uint8_t(a.b * b.b / 255)};
}

// Whether a helper sprite drawn by drawInside() would show anything.
bool wouldDrawInside(const Sprite* s, const Rect& area, const AffineTransform& ownerToWorld, std::uint8_t opacity) {
    // Covers a missing sprite as well, so callers may pass null. The transform and opacity below
    // are the ones drawInside() draws with; change both together or visible sprites may be
    // skipped.
    if (!s || !s->isVisible() || !s->getTexture() || opacity == 0) return false;
    return s->wouldDraw(area, ownerToWorld * s->nodeToParentTransform(), s->displayedOpacity(opacity));
}

// Draws a helper sprite that is not in the tree, centred in its owner, tinted by the owner.
void drawInside(Sprite* s, const Node& owner, Renderer& r, const AffineTransform& ownerToWorld,
                std::uint8_t opacity) {
    if (!wouldDrawInside(s, r.currentTargetRect(), ownerToWorld, opacity)) return;
    const Color3B own = s->getColor();
    const bool tinted = owner.getColor() != Color3B::WHITE;
    // The tint is written into the sprite only for this draw and taken back afterwards. Without
    // the restore it would build up frame after frame: a grey owner of 128 would turn white into
    // 128, then 64, and so on.
    if (tinted) s->setColor(multiply(own, owner.getColor()));
    // The sprite has no parent to supply a transform, so the owner's is combined with the sprite's
    // own here.
    s->draw(r, ownerToWorld * s->nodeToParentTransform(), s->displayedOpacity(opacity));
    if (tinted) s->setColor(own);
}

// The position depends on the owner's size, so this has to run again whenever that size changes.
// An owner of 100 x 40 puts the sprite at (50, 20).
void centreIn(Sprite* s, const Node& owner) {
    if (!s) return;
    const Size cs = owner.getContentSize();
    s->setPosition(cs.width / 2, cs.height / 2);
}

}  // namespace

// ---- Button ------------------------------------------------------------------------------------

RefPtr<Button> Button::create(const std::string& normalImage) {
    auto b = make<Button>();
    b->init();
    b->setAnchorPoint({0.5f, 0.5f});
    b->image_ = Sprite::create();
    b->loadTextureNormal(normalImage);
    return b;
}

// The button takes over the image's size, which is also the area hitTest() accepts. The size must
// be set before centring, because centreIn() reads it.
void Button::loadTextureNormal(const std::string& file) {
    if (!image_) image_ = Sprite::create();
    image_->setTexture(file);
    setContentSize(image_->getContentSize());
    centreIn(image_.get(), *this);
}

void Button::onEnter() {
    Node::onEnter();
    registerListener();
}

void Button::onExit() {
    // without this the button and its scroll view would hold each other for good
    scrollOwner_ = nullptr;
    // The press is dropped without a Canceled callback. A move or end that still arrives finds
    // pressed_ false and reports nothing.
    pressed_ = false;
    highlighted_ = false;
    Node::onExit();
}

void Button::registerListener() {
    // Entering the scene again must not register a second listener; one that has been removed is
    // replaced by a new one.
    if (listener_ && !listener_->isRemoved()) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        if (!hitTest(t->getLocation())) return false;
        RefPtr<Button> hold(this);
        pressed_ = true;
        highlighted_ = true;
        // a scroll view around the button hears the touch too, so a drag can turn into scrolling
        scrollOwner_ = scrollAncestor(this);
        // The view needs the starting point now, since it measures its drag threshold from there.
        if (scrollOwner_) scrollOwner_->childTouchBegan(t);
        if (callback_) callback_(this, TouchEventType::Began);
        return true;
    };
    listener_->onTouchMoved = [this](Touch* t, Event*) {
        // The callbacks run below may release the last outside reference to this button, while its
        // members are still read afterwards.
        RefPtr<Button> hold(this);
        // The view returns true once the touch has become a scroll, and the press is then
        // cancelled. scrollOwner_ stays set, so later moves keep scrolling although the button
        // itself reports nothing more.
        if (scrollOwner_ && scrollOwner_->childTouchMoved(t) && pressed_) cancelPress();
        if (!pressed_) return;
        // Only the highlight follows the finger. The press stays alive outside the button, so the
        // finger can slide back on.
        highlighted_ = hitTest(t->getLocation());
        if (callback_) callback_(this, TouchEventType::Moved);
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        RefPtr<Button> hold(this);
        // This comes before the pressed_ test because a press cancelled by scrolling still has a
        // drag to end. The member is cleared first, and the local reference lasts through the
        // call.
        if (auto sv = std::exchange(scrollOwner_, nullptr)) sv->childTouchEnded(t);
        if (!pressed_) return;
        pressed_ = false;
        highlighted_ = false;
        // The state is reset before the callback, which therefore sees a released button. Lifting
        // the finger outside, or over a button disabled meanwhile, counts as Canceled.
        const bool on = hitTest(t->getLocation());
        if (callback_) callback_(this, on ? TouchEventType::Ended : TouchEventType::Canceled);
    };
    listener_->onTouchCancelled = [this](Touch* t, Event*) {
        RefPtr<Button> hold(this);
        if (auto sv = std::exchange(scrollOwner_, nullptr)) sv->childTouchEnded(t);
        cancelPress();
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

void Button::cancelPress() {
    // Makes sure that one press reports Canceled at most once.
    if (!pressed_) return;
    RefPtr<Button> hold(this);
    pressed_ = false;
    highlighted_ = false;
    if (callback_) callback_(this, TouchEventType::Canceled);
}

bool Button::hitTest(Vec2 world) const {
    if (!enabled_ || !touchEnabled_ || !visibleUpTheTree(this)) return false;
    const Size cs = getContentSize();
    // The point is brought into the button's own space, so the plain content rectangle can be
    // tested whatever the node's position or scale.
    if (!Rect({0, 0}, cs).containsPoint(convertToNodeSpace(world))) return false;
    // Parts scrolled out of sight must not react, so the point has to lie in the window of every
    // clipping scroll view above, not just the nearest.
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* sv = dynamic_cast<ScrollView*>(p);
        if (sv && sv->isClippingEnabled() && !sv->worldViewRect().containsPoint(world)) return false;
    }
    return true;
}

bool Button::wouldDraw(const Rect& area, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) const {
    return wouldDrawInside(image_.get(), area, nodeToWorld, displayedOpacity);
}

void Button::draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    drawInside(image_.get(), *this, r, nodeToWorld, displayedOpacity);
}

// ---- ScrollView --------------------------------------------------------------------------------

RefPtr<ScrollView> ScrollView::create() {
    auto s = make<ScrollView>();
    return s->init() ? s : nullptr;
}

bool ScrollView::init() {
    if (!Layer::init()) return false;
    inner_ = Layer::create();
    inner_->setContentSize(getContentSize());
    inner_->setPosition(0, 0);
    // The qualified call attaches the inner layer to the view itself, bypassing the override that
    // hands children to the inner layer.
    Node::addChild(inner_.get(), 0, kInvalidTag);
    return true;
}

void ScrollView::addChild(Node* child, int z, int tag) {
    if (!inner_ || child == inner_.get()) {
        Node::addChild(child, z, tag);
        return;
    }
    inner_->addChild(child, z, tag);
    if (layout_ != ScrollLayout::None) doLayout();
}

void ScrollView::setLayoutType(ScrollLayout l) {
    layout_ = l;
    doLayout();
}

// Lines the children up in the order of getChildren(), downwards from the top edge or rightwards
// from the left. With an inner height of 300 and two centre-anchored children 100 high, the first
// stands at y = 250 and the second at 150. Hidden children keep their slot, and the container is
// not enlarged to fit.
void ScrollView::doLayout() {
    if (layout_ == ScrollLayout::None || !inner_) return;
    const Size in = getInnerContainerSize();
    float cursor = layout_ == ScrollLayout::Horizontal ? 0.f : in.height;
    for (const auto& c : inner_->getChildren()) {
        const Size cs = c->getContentSize();
        // A mirrored child has a negative scale but still takes up positive room.
        const float w = cs.width * std::abs(c->getScaleX()), h = cs.height * std::abs(c->getScaleY());
        // A node that ignores its anchor is positioned by its bottom left corner, which equals an
        // anchor of (0, 0).
        const Vec2 a = c->isIgnoreAnchorPointForPosition() ? Vec2{0, 0} : c->getAnchorPoint();
        if (layout_ == ScrollLayout::Horizontal) {
            c->setPosition(cursor + a.x * w, in.height - (1 - a.y) * h);
            cursor += w;
        } else {
            c->setPosition(a.x * w, cursor - (1 - a.y) * h);
            cursor -= h;
        }
    }
}

void ScrollView::setInnerContainerSize(Size s) {
    const Size view = getViewSize();
    inner_->setContentSize(s);
    // Read back because the effective size may be larger than the one asked for. The layout has to
    // follow, as it counts from this height.
    s = getInnerContainerSize();
    doLayout();
    // a new list starts at its beginning: the top for a vertical list, the left for a horizontal one
    setInnerContainerPosition(direction_ == ScrollDirection::Vertical ? Vec2{0, view.height - s.height} : Vec2{0, 0});
}

Size ScrollView::getInnerContainerSize() const {
    // the inner area is never smaller than the window (whichever of the two was set first)
    const Size in = inner_->getContentSize(), view = getViewSize();
    return {std::max(in.width, view.width), std::max(in.height, view.height)};
}

Vec2 ScrollView::getInnerContainerPosition() const { return inner_->getPosition(); }

void ScrollView::setInnerContainerPosition(Vec2 p) {
    p = clampInner(p);
    // A move that clamping cancels out, such as dragging on at the edge, does not call
    // onScrolled_.
    if (p == inner_->getPosition()) return;
    inner_->setPosition(p);
    if (onScrolled_) onScrolled_();
}

// Finds the nearest whole step within reach. Vertical example: view 200, inner 500, step 80 and y
// = -170 give start -300 and along 130; 130 / 80 rounds to 2, so the result is -300 + 160 = -140.
Vec2 ScrollView::snappedPosition(Vec2 p) const {
    p = clampInner(p);
    if (snapStep_ <= 0) return p;
    const Size view = getViewSize();
    const Size in = getInnerContainerSize();
    const bool vertical = direction_ == ScrollDirection::Vertical;
    // positions are counted from the start edge: the left of a horizontal list, the top of a
    // vertical one (whose inner container stands at view - inner there)
    const float start = vertical ? view.height - in.height : 0.f;
    const float along = vertical ? p.y - start : -p.x;
    const float farthest = vertical ? in.height - view.height : in.width - view.width;
    // The small addition keeps an exact multiple from losing a step when the division lands just
    // below it. With farthest 300 and step 80 the last step is 3, so a list let go at its very end
    // glides back to 240.
    const float lastStep = std::floor(std::max(0.f, farthest) / snapStep_ + 1e-4f);
    const float step = std::clamp(std::round(along / snapStep_), 0.f, lastStep);
    return vertical ? Vec2{p.x, start + step * snapStep_} : Vec2{-step * snapStep_, p.y};
}

// The container is at least as large as the window, so its position runs from view - inner up to
// 0. The std::min calls keep the lower bound from exceeding the upper one, which std::clamp
// requires.
Vec2 ScrollView::clampInner(Vec2 p) const {
    const Size view = getViewSize();
    const Size in = getInnerContainerSize();
    const float minX = std::min(0.f, view.width - in.width);
    const float minY = std::min(0.f, view.height - in.height);
    return {std::clamp(p.x, minX, 0.f), std::clamp(p.y, minY, 0.f)};
}

// The jumps stop a running glide first, or its next step would overwrite the new position. The
// other axis keeps its value.
void ScrollView::jumpToTop() {
    autoScroll_ = false;
    setInnerContainerPosition({getInnerContainerPosition().x, getViewSize().height - getInnerContainerSize().height});
}
void ScrollView::jumpToBottom() {
    autoScroll_ = false;
    setInnerContainerPosition({getInnerContainerPosition().x, 0});
}
void ScrollView::jumpToLeft() {
    autoScroll_ = false;
    setInnerContainerPosition({0, getInnerContainerPosition().y});
}
void ScrollView::jumpToRight() {
    autoScroll_ = false;
    setInnerContainerPosition({getViewSize().width - getInnerContainerSize().width, getInnerContainerPosition().y});
}

void ScrollView::scrollToTop(float timeSec, bool attenuated) {
    startAutoScroll({getInnerContainerPosition().x, getViewSize().height - getInnerContainerSize().height}, timeSec,
                    attenuated);
}
void ScrollView::scrollToBottom(float timeSec, bool attenuated) {
    startAutoScroll({getInnerContainerPosition().x, 0}, timeSec, attenuated);
}
void ScrollView::scrollToLeft(float timeSec, bool attenuated) {
    startAutoScroll({0, getInnerContainerPosition().y}, timeSec, attenuated);
}
void ScrollView::scrollToRight(float timeSec, bool attenuated) {
    startAutoScroll({getViewSize().width - getInnerContainerSize().width, getInnerContainerPosition().y}, timeSec,
                    attenuated);
}

void ScrollView::startAutoScroll(Vec2 target, float timeSec, bool attenuated) {
    // Starting from the current position lets a new glide take over smoothly from one still under
    // way.
    autoStart_ = getInnerContainerPosition();
    // Clamped now rather than at each step, so the glide spends its full time moving instead of
    // standing at the edge for the last part.
    autoTarget_ = clampInner(target);
    if (timeSec <= 0) {
        autoScroll_ = false;
        setInnerContainerPosition(autoTarget_);
        return;
    }
    autoScroll_ = true;
    autoAttenuated_ = attenuated;
    autoElapsed_ = 0;
    autoDuration_ = timeSec;
    // the glide advances in update(); make sure it runs even before onEnter
    if (isRunning()) scheduleUpdate();
}

void ScrollView::onEnter() {
    Layer::onEnter();
    // the glide's steps run only while it glides: a list at rest asks for no drawing
    if (autoScroll_) scheduleUpdate();
    registerListener();
}

void ScrollView::update(float dt) {
    // Jumps, drags and the end of a glide merely clear the flag; the next step sees that and
    // unschedules itself.
    if (!autoScroll_) {
        unscheduleUpdate();
        return;
    }
    autoElapsed_ += dt;
    float t = autoDuration_ > 0 ? autoElapsed_ / autoDuration_ : 1.f;
    // finish on the first step at or after the duration, as actions do
    if (t >= 1.f - 1e-5f) t = 1.f;
    const float e = autoAttenuated_ ? ease::scrollOut(t) : t;
    // Computed from the fixed start and target rather than added up step by step, so errors do not
    // accumulate and the frame rate does not change the path.
    setInnerContainerPosition(autoStart_ + (autoTarget_ - autoStart_) * e);
    if (t >= 1.f) autoScroll_ = false;
}

void ScrollView::registerListener() {
    if (listener_ && !listener_->isRemoved()) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        if (!touchEnabled_ || !visibleUpTheTree(this)) return false;
        // The window is tested, not the inner container, so content scrolled out of view takes no
        // touches.
        if (!worldViewRect().containsPoint(t->getLocation())) return false;
        dragBegan(t->getLocation());
        return true;
    };
    listener_->onTouchMoved = [this](Touch* t, Event*) { dragMoved(t); };
    listener_->onTouchEnded = [this](Touch*, Event*) { dragEnded(); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { dragEnded(); };
    dispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

// Touching alone does not stop a glide; that happens in dragMoved() once the threshold is passed.
void ScrollView::dragBegan(Vec2 location) {
    touchStart_ = location;
    dragging_ = false;
}

// Returns whether the touch counts as scrolling, which a button inside uses to cancel its press.
// If touch is switched off during a drag, the content stops but the answer stays as it was.
bool ScrollView::dragMoved(Touch* touch) {
    if (!touchEnabled_) return dragging_;
    const Vec2 loc = touch->getLocation();
    const bool vertical = direction_ == ScrollDirection::Vertical;
    if (!dragging_) {
        // Only movement along the scroll direction counts, so a sideways swipe over a vertical
        // list never starts a drag.
        const float along = vertical ? loc.y - touchStart_.y : loc.x - touchStart_.x;
        if (std::abs(along) <= kDragThreshold) return false;
        dragging_ = true;
        autoScroll_ = false;
    }
    // Moves by the latest delta, not by the distance from the start, so the content does not leap
    // by the threshold when the drag begins.
    const Vec2 d = touch->getDelta();
    const Vec2 p = getInnerContainerPosition();
    setInnerContainerPosition(vertical ? Vec2{p.x, p.y + d.y} : Vec2{p.x + d.x, p.y});
    return true;
}

void ScrollView::dragEnded() {
    dragging_ = false;
    // A glide that is still running here was not interrupted by a drag, so it keeps its own target
    // instead of being snapped.
    if (snapStep_ <= 0 || autoScroll_) return;
    const Vec2 rest = snappedPosition(getInnerContainerPosition());
    if (rest != getInnerContainerPosition()) startAutoScroll(rest, kSnapGlideSec, true);
}

void ScrollView::childTouchBegan(Touch* touch) {
    if (touchEnabled_) dragBegan(touch->getLocation());
}

bool ScrollView::childTouchMoved(Touch* touch) { return dragMoved(touch); }

void ScrollView::childTouchEnded(Touch*) { dragEnded(); }

Rect ScrollView::worldViewRect() const {
    return nodeToWorldTransform().applyToRect(Rect({0, 0}, getViewSize()));
}

void ScrollView::visit(Renderer& r, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) {
    if (!isVisible()) return;
    if (!clipping_) {
        Layer::visit(r, parentToWorld, parentOpacity);
        return;
    }
    // the clip follows the transform we are drawn with (a render texture has its own)
    const Rect window = (parentToWorld * nodeToParentTransform()).applyToRect(Rect({0, 0}, getViewSize()));
    // Push and pop must stay paired around the visit, or the clip would also cut off whatever is
    // drawn after this view.
    r.pushClip(window);
    Layer::visit(r, parentToWorld, parentOpacity);
    r.popClip();
}

// ---- MenuItemImage -----------------------------------------------------------------------------

RefPtr<MenuItemImage> MenuItemImage::create(const std::string& normalImage, const std::string& selectedImage,
                                            Callback cb) {
    auto m = make<MenuItemImage>();
    m->init();
    m->setAnchorPoint({0.5f, 0.5f});
    m->callback_ = std::move(cb);
    m->setNormalImage(normalImage);
    m->setSelectedImage(selectedImage);
    return m;
}

void MenuItemImage::setNormalImage(const std::string& file) {
    if (!normal_) normal_ = Sprite::create();
    normal_->setTexture(file);
    // Only the normal image sets the item's size and touch area. Both pictures are centred again
    // because the size may have changed.
    setContentSize(normal_->getContentSize());
    centreIn(normal_.get(), *this);
    centreIn(selected_.get(), *this);
}

void MenuItemImage::setSelectedImage(const std::string& file) {
    // An empty name removes the selected picture, and shownImage() then falls back to the normal
    // one.
    if (file.empty()) {
        selected_.reset();
        return;
    }
    if (!selected_) selected_ = Sprite::create();
    selected_->setTexture(file);
    centreIn(selected_.get(), *this);
}

void MenuItemImage::selected() { selectedState_ = true; }
void MenuItemImage::unselected() { selectedState_ = false; }

void MenuItemImage::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item from its menu, so it is kept alive until the call returns.
    RefPtr<MenuItemImage> hold(this);
    auto cb = callback_;  // the callback may replace itself
    cb(this);
}

Rect MenuItemImage::worldRect() const {
    return nodeToWorldTransform().applyToRect(Rect({0, 0}, getContentSize()));
}

// Drawing and the visibility test both ask here, so they agree on the picture. A selected image
// without a texture gives way to the normal one.
Sprite* MenuItemImage::shownImage() const {
    return (selectedState_ && selected_ && selected_->getTexture()) ? selected_.get() : normal_.get();
}

bool MenuItemImage::wouldDraw(const Rect& area, const AffineTransform& nodeToWorld,
                              std::uint8_t displayedOpacity) const {
    return wouldDrawInside(shownImage(), area, nodeToWorld, displayedOpacity);
}

void MenuItemImage::draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    drawInside(shownImage(), *this, r, nodeToWorld, displayedOpacity);
}

// ---- Menu --------------------------------------------------------------------------------------

RefPtr<Menu> Menu::create(std::vector<RefPtr<MenuItemImage>> items) {
    auto m = make<Menu>();
    if (!m->init()) return nullptr;
    for (auto& it : items) {
        if (it) m->addChild(it.get());
    }
    return m;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    // items are placed relative to the centre of the design area
    const Size win = Director::instance().getWinSize();
    // An item at (0, 0) therefore appears in the middle: a design area of 960 x 640 puts the menu
    // at (480, 320).
    setPosition(win.width / 2, win.height / 2);
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    registerListener();
}

void Menu::registerListener() {
    if (listener_ && !listener_->isRemoved()) return;
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) {
        if (!enabled_ || !visibleUpTheTree(this)) return false;
        MenuItemImage* item = itemAt(t->getLocation());
        // Refusing a touch that hits no item leaves it to other listeners, so the menu does not
        // block the area around its items.
        if (!item) return false;
        active_ = item;
        item->selected();
        return true;
    };
    listener_->onTouchMoved = [this](Touch* t, Event*) {
        if (!active_) return;
        // the item looks pressed only while the finger is on it
        if (itemAt(t->getLocation()) == active_.get()) active_->selected();
        else active_->unselected();
    };
    listener_->onTouchEnded = [this](Touch* t, Event*) {
        RefPtr<Menu> hold(this);
        // active_ is emptied before any callback runs, while the local reference keeps the item
        // alive to the end.
        RefPtr<MenuItemImage> item = std::exchange(active_, nullptr);
        if (!item) return;
        item->unselected();
        // The finger must be lifted on the item it first touched; sliding onto another one
        // activates neither.
        if (enabled_ && itemAt(t->getLocation()) == item.get()) item->activate();
    };
    listener_->onTouchCancelled = [this](Touch*, Event*) {
        // A cancelled touch only restores the item's look and activates nothing.
        if (auto item = std::exchange(active_, nullptr)) item->unselected();
    };
    dispatcher().addEventListenerWithSceneGraphPriority(listener_.get(), this);
}

MenuItemImage* Menu::itemAt(Vec2 world) const {
    const auto order = sortedChildren();
    // what is drawn on top is asked first
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* item = dynamic_cast<MenuItemImage*>(*it);
        // Hidden and disabled items are passed over, so they do not shield an enabled item lying
        // beneath them.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->worldRect().containsPoint(world)) return item;
    }
    return nullptr;
}

}  // namespace engine
