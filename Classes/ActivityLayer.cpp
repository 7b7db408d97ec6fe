/*
 * Gives activity screens their settings panel, touch and key listeners, last touch point and way
 * back to the menu. initActivity comes first and registerListeners last in a derived init, so that
 * handlers cannot run before the content they use exists. The two free functions hold the parts
 * that a screen with another base class can share.
 */
#include "ActivityLayer.h"

#include "Loading_Screen.h"
#include "Setting_panel.h"

using namespace engine;

void registerScreenListeners(Node* screen, ScreenHandlers h, RefPtr<EventListenerTouchOneByOne>& touchOut,
                             RefPtr<EventListenerKeyboard>& keyOut) {
    auto& dispatcher = Director::instance().getEventDispatcher();
    auto touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    // The handlers are moved out of the by-value struct, so h is empty afterwards and cannot serve
    // a second registration.
    touch->onTouchBegan = std::move(h.began);
    touch->onTouchMoved = std::move(h.moved);
    touch->onTouchEnded = std::move(h.ended);
    dispatcher.addEventListenerWithSceneGraphPriority(touch.get(), screen);
    touchOut = touch;

    auto key = EventListenerKeyboard::create();
    key->onKeyReleased = std::move(h.keyReleased);
    dispatcher.addEventListenerWithSceneGraphPriority(key.get(), screen);
    keyOut = key;
}

Vec2 touchInNodeSpace(Touch* touch, const Node* screen) {
    if (!touch || !screen) return {};
    // the touch already carries its view position converted to design units (origin bottom
    // left); what is left is the screen's own space
    return screen->convertToNodeSpace(touch->getLocation());
}

bool ActivityLayer::initActivity() {
    if (!Layer::init()) return false;
    auto panel = Setting_panel::create();
    // A panel that cannot be created does not fail the screen: settingPanel_ stays null, and users
    // of settingPanel() have to allow for that.
    if (panel) {
        addChild(panel.get(), 5000);
        settingPanel_ = panel.get();
    }
    return true;
}

// The lambdas call virtual methods, so overrides in a derived activity are reached. Call this once
// per layer: a second call registers another pair, and setTouchOff would then reach only the newer
// touch listener.
void ActivityLayer::registerListeners() {
    ScreenHandlers h;
    h.began = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    h.moved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    h.ended = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    h.keyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    registerScreenListeners(this, std::move(h), touchListener_, keyListener_);
}

void ActivityLayer::setTouchOn() {
    if (touchListener_) touchListener_->setEnabled(true);
}

void ActivityLayer::setTouchOff() {
    // Only the touch listener is switched, so the back key still works while touches are off. The
    // null test covers calls made before registerListeners.
    if (touchListener_) touchListener_->setEnabled(false);
}

Vec2 ActivityLayer::recordTouch(Touch* touch) {
    lastTouch_ = touchInNodeSpace(touch, this);
    return lastTouch_;
}

bool ActivityLayer::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    return true;
}

void ActivityLayer::onTouchMoved(Touch* touch, Event*) { recordTouch(touch); }

void ActivityLayer::onTouchEnded(Touch* touch, Event*) { recordTouch(touch); }

void ActivityLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::Back) goBackToMenu();
}

void ActivityLayer::goBackToMenu() {
    // Stopping comes before playing, or the tap sound would be cut off with the others.
    audio().stopAllEffects();
    audio().playEffect("Tap_Sound.mp3", false, 1.0f, 0.0f, 1.0f);
    Director::instance().replaceScene(Loading_Screen::createScene().get());
}
