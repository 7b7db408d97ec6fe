#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

class Node;

/// One finger (or the mouse). Locations are in design units, origin bottom left.
class Touch : public Ref {
public:
    [[nodiscard]] int getId() const { return id_; }
    /// Current location in design units (GL space).
    [[nodiscard]] Vec2 getLocation() const { return location_; }
    [[nodiscard]] Vec2 getPreviousLocation() const { return previous_; }
    [[nodiscard]] Vec2 getStartLocation() const { return start_; }
    [[nodiscard]] Vec2 getDelta() const { return location_ - previous_; }
    /// Current location in view pixels, origin top left.
    [[nodiscard]] Vec2 getLocationInView() const { return locationInView_; }

    void setTouchInfo(int id, Vec2 locationInView, Vec2 location, bool isStart);

private:
    int id_ = 0;
    Vec2 location_, previous_, start_, locationInView_;
};

/// Key codes; the device back key is 6.
enum class KeyCode : int {
    None = 0,
    Back = 6,
    Enter = 35,
    Space = 59,
    Other = 999,
    /// Ctrl+Shift+Q held together: the parent's way out of kiosk mode (down while all three are
    /// held, up when any of them is let go).
    QuitChord = 1000,
};

/// The event being dispatched; handlers may stop its propagation.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    [[nodiscard]] bool isStopped() const { return stopped_; }
private:
    bool stopped_ = false;
};

/// Base of listeners. A listener registered with a node lives and dies with that node.
class EventListener : public Ref {
public:
    void setEnabled(bool on) { enabled_ = on; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }
    /// The node whose scene-graph position orders this listener (nullptr: fixed priority).
    [[nodiscard]] Node* node() const { return node_; }
    [[nodiscard]] int fixedPriority() const { return fixedPriority_; }
    /// Whether the listener was removed (it gets no more events).
    [[nodiscard]] bool isRemoved() const { return removed_; }

private:
    friend class EventDispatcher;
    bool enabled_ = true;
    bool removed_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
};

/// Single-touch listener. onTouchBegan returns whether it claims the touch; moves and the end
/// go only to the claiming listener. With swallowing, a claimed touch reaches no other listener.
class EventListenerTouchOneByOne : public EventListener {
public:
    static RefPtr<EventListenerTouchOneByOne> create();
    void setSwallowTouches(bool on) { swallow_ = on; }
    [[nodiscard]] bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    bool swallow_ = false;
};

/// Keyboard listener: key presses and releases with a key code.
class EventListenerKeyboard : public EventListener {
public:
    static RefPtr<EventListenerKeyboard> create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

/// Delivers touches and keys. Scene-graph listeners are asked in reverse draw order (what is drawn
/// on top first); a listener only hears while its node is running and visible up the tree.
/// Adding or removing listeners or nodes inside a handler is safe.
class EventDispatcher {
public:
    /// Registers a listener ordered by `node`'s place in the scene graph; it is removed when the
    /// node is cleaned up or destroyed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    /// Registers a listener at a fixed priority (lower first, asked before scene-graph ones when < 0,
    /// after them when > 0).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    void removeEventListener(EventListener* listener);
    /// Removes the listeners of a node (and, with `recursive`, of its subtree).
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    /// Turns input off (during a transition) or back on; while off nothing is delivered, though
    /// an ended touch is still closed.
    void setEnabled(bool on) { enabled_ = on; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }

    // Raw input from the window or the test harness, in design units.
    void dispatchTouchBegan(int id, Vec2 location, Vec2 locationInView = {});
    void dispatchTouchMoved(int id, Vec2 location, Vec2 locationInView = {});
    void dispatchTouchEnded(int id, Vec2 location, Vec2 locationInView = {});
    void dispatchTouchCancelled(int id, Vec2 location, Vec2 locationInView = {});
    void dispatchKeyPressed(KeyCode key);
    void dispatchKeyReleased(KeyCode key);

    /// Number of registered listeners (tests).
    [[nodiscard]] std::size_t listenerCount() const;

    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

private:
    struct Impl;
    Impl* impl_;
    bool enabled_ = true;
};

}  // namespace engine
