/*
 * Bridges an activity and the level menu: init shows the menu backdrop, restores the game music
 * and schedules back(), which fades into the level screen. A released back key leads to the main
 * screen at once instead. It shares the listener and touch helpers of ActivityLayer without
 * deriving from it, so it has no settings panel.
 */
#include "Loading_Screen.h"

#include "ActivityLayer.h"
#include "CommonBackdrop.h"
#include "Levelscreen.h"
#include "Mainscreen.h"

using namespace engine;

RefPtr<Scene> Loading_Screen::createScene() { return makeScreenScene<Loading_Screen>(); }

bool Loading_Screen::init() {
    if (!Layer::init()) return false;
    restoreGameMusic();
    addMenuBackdrop(this);
    // The timer belongs to this layer, so it goes with the screen if the back key replaces the
    // scene within the 0.4 s.
    scheduleOnce([this](float) { back(); }, 0.4f, "back");

    ScreenHandlers h;
    h.began = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    h.moved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    h.ended = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    h.keyReleased = [this](KeyCode k, Event* e) { onKeyReleased(k, e); };
    registerScreenListeners(this, std::move(h), touchListener_, keyListener_);
    return true;
}

void Loading_Screen::back() {
    Director::instance().replaceScene(TransitionFade::create(0.5f, Levelscreen::createScene().get()).get());
}

void Loading_Screen::setTouchOn() {
    if (touchListener_) touchListener_->setEnabled(true);
}

void Loading_Screen::setTouchOff() {
    if (touchListener_) touchListener_->setEnabled(false);
}

// Touches are only remembered here; none of the three touch handlers starts anything.
void Loading_Screen::recordTouch(Touch* touch) { lastTouch_ = touchInNodeSpace(touch, this); }

bool Loading_Screen::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    return true;
}

void Loading_Screen::onTouchMoved(Touch* touch, Event*) { recordTouch(touch); }

void Loading_Screen::onTouchEnded(Touch* touch, Event*) { recordTouch(touch); }

void Loading_Screen::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back) return;
    audio().stopAllEffects();
    // Played after the stop above, so the tap is the one effect that carries on into the next
    // screen.
    audio().playEffect("Tap_Sound.mp3", false, 1.0f, 0.0f, 1.0f);
    Director::instance().replaceScene(Mainscreen::createScene().get());
}
