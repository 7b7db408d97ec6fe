/*
 * Tracks a touch's start, previous and current points, and makes the touch and keyboard listeners.
 */
#include "engine/Event.h"

namespace engine {

void Touch::setTouchInfo(int id, Vec2 locationInView, Vec2 location, bool isStart) {
    id_ = id;
    locationInView_ = locationInView;
    if (isStart) {
        start_ = previous_ = location;
    } else {
        // Must run before location_ is overwritten below, or previous and current would be equal.
        previous_ = location_;
    }
    location_ = location;
}

RefPtr<EventListenerTouchOneByOne> EventListenerTouchOneByOne::create() { return make<EventListenerTouchOneByOne>(); }

RefPtr<EventListenerKeyboard> EventListenerKeyboard::create() { return make<EventListenerKeyboard>(); }

}  // namespace engine
