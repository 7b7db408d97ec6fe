#include "engine/Event.h"

#include <algorithm>
#include <map>
#include <utility>
#include <unordered_map>
#include <vector>

#include "Internal.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

struct EventDispatcher::Impl {
    struct Registered {
        RefPtr<EventListener> listener;
        std::uint64_t order = 0;  // registration order
    };
    std::vector<Registered> listeners;
    std::uint64_t nextOrder = 0;
    // touch id -> the touch and the listeners that claimed it
    struct TouchState {
        RefPtr<Touch> touch;
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
    };
    std::map<int, TouchState> touches;

    // A listener's handlers may hold the last reference to its node or to a whole scene, whose
    // destruction comes back here to remove more listeners: whatever leaves a list is destroyed
    // only once the list is whole again.
    void erase(EventListener* l) {
        l->removed_ = true;
        l->node_ = nullptr;
        auto it = std::find_if(listeners.begin(), listeners.end(),
                               [&](const Registered& r) { return r.listener.get() == l; });
        if (it == listeners.end()) return;
        RefPtr<EventListener> gone = std::move(it->listener);
        listeners.erase(it);
    }
    void forgetTouch(int id) {
        auto it = touches.find(id);
        if (it == touches.end()) return;
        TouchState gone = std::move(it->second);
        touches.erase(it);
    }

    // Listeners of one kind in the order they are asked: fixed priorities below zero, then the
    // scene graph from the top of the drawing down, then fixed priorities from zero up.
    template <class L>
    std::vector<RefPtr<L>> ordered(bool needVisible) {
        // draw index of every node that can hear: running, and visible all the way up when asked
        std::unordered_map<const Node*, std::size_t> drawIndex;
        std::size_t counter = 0;
        Director* d = liveDirector();
        Scene* scene = d ? d->getRunningScene() : nullptr;
        if (scene) {
            auto walk = [&](auto&& self, Node* n) -> void {
                if (needVisible && !n->isVisible()) return;
                auto kids = n->sortedChildren();
                std::size_t i = 0;
                for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) self(self, kids[i]);
                drawIndex[n] = counter++;
                for (; i < kids.size(); ++i) self(self, kids[i]);
            };
            walk(walk, scene);
        }
        struct Item {
            RefPtr<L> l;
            int group;          // 0 fixed < 0, 1 scene graph, 2 fixed >= 0
            long long key;      // within the group, ascending
            std::uint64_t order;
        };
        std::vector<Item> items;
        for (const auto& r : listeners) {
            auto* l = dynamic_cast<L*>(r.listener.get());
            if (!l || l->removed_) continue;
            if (Node* n = l->node_) {
                auto it = drawIndex.find(n);
                if (it == drawIndex.end() || !n->isRunning()) continue;
                // drawn later = asked first; on one node the later listener first
                items.push_back({RefPtr<L>(l), 1, -static_cast<long long>(it->second), ~r.order});
            } else {
                int p = l->fixedPriority_;
                items.push_back({RefPtr<L>(l), p < 0 ? 0 : 2, p, r.order});
            }
        }
        std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.group != b.group) return a.group < b.group;
            if (a.key != b.key) return a.key < b.key;
            return a.order < b.order;
        });
        std::vector<RefPtr<L>> out;
        out.reserve(items.size());
        for (auto& i : items) out.push_back(std::move(i.l));
        return out;
    }
};

EventDispatcher::EventDispatcher() : impl_(new Impl) {}

EventDispatcher::~EventDispatcher() {
    removeAllEventListeners();
    delete impl_;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) {
        log::warn("addEventListenerWithSceneGraphPriority: no listener or no node");
        return;
    }
    if (listener->node_ || (!listener->removed_ && std::any_of(impl_->listeners.begin(), impl_->listeners.end(),
                                                               [&](const auto& r) { return r.listener.get() == listener; }))) {
        log::warn("addEventListener: the listener is registered already");
        return;
    }
    listener->node_ = node;
    listener->removed_ = false;
    impl_->listeners.push_back({RefPtr<EventListener>(listener), impl_->nextOrder++});
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    if (std::any_of(impl_->listeners.begin(), impl_->listeners.end(),
                    [&](const auto& r) { return r.listener.get() == listener; })) {
        log::warn("addEventListener: the listener is registered already");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->removed_ = false;
    impl_->listeners.push_back({RefPtr<EventListener>(listener), impl_->nextOrder++});
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    RefPtr<EventListener> keep(listener);
    impl_->erase(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    std::vector<RefPtr<EventListener>> gone;
    for (auto& r : impl_->listeners)
        if (r.listener->node_ == node) gone.push_back(r.listener);
    for (auto& l : gone) impl_->erase(l.get());
    if (recursive)
        for (auto& c : node->getChildren()) removeEventListenersForTarget(c.get(), true);
}

void EventDispatcher::removeAllEventListeners() {
    // emptied before anything in them is destroyed (see Impl::erase)
    auto all = std::exchange(impl_->listeners, {});
    auto touches = std::exchange(impl_->touches, {});
    for (auto& r : all) {
        r.listener->removed_ = true;
        r.listener->node_ = nullptr;
    }
}

std::size_t EventDispatcher::listenerCount() const { return impl_->listeners.size(); }

namespace {
bool canHear(const EventListener* l) { return !l->isRemoved() && l->isEnabled(); }
}  // namespace

void EventDispatcher::dispatchTouchBegan(int id, Vec2 location, Vec2 locationInView) {
    if (!enabled_) return;
    // a finger that starts again without having ended (an end lost by the window) first ends
    // as cancelled, so nothing stays pressed
    if (auto it = impl_->touches.find(id); it != impl_->touches.end())
        dispatchTouchCancelled(id, it->second.touch->getLocation(), it->second.touch->getLocationInView());
    auto& state = impl_->touches[id];
    state.touch = make<Touch>();
    state.touch->setTouchInfo(id, locationInView, location, true);
    state.claimers.clear();
    RefPtr<Touch> touch = state.touch;
    Event event;
    for (auto& l : impl_->ordered<EventListenerTouchOneByOne>(true)) {
        if (!canHear(l.get()) || !l->onTouchBegan) continue;
        KeepAlive hold(l->node());
        if (!l->onTouchBegan(touch.get(), &event)) {
            if (event.isStopped()) break;
            continue;
        }
        // the handler may have ended this touch (a reset, a scene change); then stop here
        auto it = impl_->touches.find(id);
        if (it == impl_->touches.end() || it->second.touch != touch) break;
        it->second.claimers.push_back(l);
        if (l->isSwallowTouches() || event.isStopped()) break;
    }
}

template <class Fn>
static void deliver(std::vector<RefPtr<EventListenerTouchOneByOne>> claimers, Fn&& fn) {
    for (auto& l : claimers) {
        if (!canHear(l.get())) continue;
        KeepAlive hold(l->node());
        if (fn(l.get())) break;
    }
}

void EventDispatcher::dispatchTouchMoved(int id, Vec2 location, Vec2 locationInView) {
    if (!enabled_) return;
    auto it = impl_->touches.find(id);
    if (it == impl_->touches.end()) return;
    RefPtr<Touch> touch = it->second.touch;
    touch->setTouchInfo(id, locationInView, location, false);
    Event event;
    deliver(it->second.claimers, [&](EventListenerTouchOneByOne* l) {
        if (l->onTouchMoved) l->onTouchMoved(touch.get(), &event);
        return event.isStopped();
    });
}

// An end and a cancel both close the touch: it leaves the table before its claimers hear of it,
// so a handler that begins a touch with the same id begins afresh.
template <class Touches>
static void closeTouch(Touches& touches, int id, Vec2 location, Vec2 locationInView,
                       std::function<void(Touch*, Event*)> EventListenerTouchOneByOne::*handler) {
    auto it = touches.find(id);
    if (it == touches.end()) return;
    RefPtr<Touch> touch = it->second.touch;
    auto claimers = std::move(it->second.claimers);
    touches.erase(it);
    touch->setTouchInfo(id, locationInView, location, false);
    Event event;
    deliver(std::move(claimers), [&](EventListenerTouchOneByOne* l) {
        if (l->*handler) (l->*handler)(touch.get(), &event);
        return event.isStopped();
    });
}

// While input is off, an end still closes its touch (heard by nobody): the claimers it holds, and
// whatever their handlers hold, must not wait for the next touch to be let go.
void EventDispatcher::dispatchTouchEnded(int id, Vec2 location, Vec2 locationInView) {
    if (enabled_) closeTouch(impl_->touches, id, location, locationInView, &EventListenerTouchOneByOne::onTouchEnded);
    else impl_->forgetTouch(id);
}

void EventDispatcher::dispatchTouchCancelled(int id, Vec2 location, Vec2 locationInView) {
    if (enabled_)
        closeTouch(impl_->touches, id, location, locationInView, &EventListenerTouchOneByOne::onTouchCancelled);
    else impl_->forgetTouch(id);
}

void EventDispatcher::dispatchKeyPressed(KeyCode key) {
    if (!enabled_) return;
    Event event;
    for (auto& l : impl_->ordered<EventListenerKeyboard>(false)) {
        if (!canHear(l.get()) || !l->onKeyPressed) continue;
        KeepAlive hold(l->node());
        l->onKeyPressed(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchKeyReleased(KeyCode key) {
    if (!enabled_) return;
    Event event;
    for (auto& l : impl_->ordered<EventListenerKeyboard>(false)) {
        if (!canHear(l.get()) || !l->onKeyReleased) continue;
        KeepAlive hold(l->node());
        l->onKeyReleased(key, &event);
        if (event.isStopped()) break;
    }
}

}  // namespace engine
