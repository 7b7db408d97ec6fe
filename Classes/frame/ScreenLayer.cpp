/*
 * Gives a screen its touch and key input. registerListeners() routes events to the virtual
 * handlers, so a subclass overrides only what it needs, and the default touch handlers just store
 * the point.
 */
#include "frame/ScreenLayer.h"

using namespace engine;

// Meant to be called once: each call makes new listeners, and the members keep only the latest.
void ScreenLayer::registerListeners() {
    auto& dispatcher = Director::instance().getEventDispatcher();
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher.addEventListenerWithSceneGraphPriority(touchListener_.get(), this);

    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    dispatcher.addEventListenerWithSceneGraphPriority(keyListener_.get(), this);
}

void ScreenLayer::setTouchOn() {
    // Before registerListeners() there is no listener and the call has no effect.
    if (touchListener_) touchListener_->setEnabled(true);
}

void ScreenLayer::setTouchOff() {
    if (touchListener_) touchListener_->setEnabled(false);
}

// A null touch leaves the earlier point, which is then returned.
Vec2 ScreenLayer::recordTouch(Touch* touch) {
    // the touch already carries its view position converted to design units (origin bottom
    // left); what is left is the screen's own space
    if (touch) lastTouch_ = convertToNodeSpace(touch->getLocation());
    return lastTouch_;
}

bool ScreenLayer::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    // Claiming the touch is what brings its later moves and its end here.
    return true;
}

void ScreenLayer::onTouchMoved(Touch* touch, Event*) { recordTouch(touch); }

void ScreenLayer::onTouchEnded(Touch* touch, Event*) { recordTouch(touch); }

void ScreenLayer::onKeyReleased(KeyCode, Event*) {}
