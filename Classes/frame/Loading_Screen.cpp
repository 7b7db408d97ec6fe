/*
 * Covers the step from an activity back to the menu. init() restores the game's music, shows the
 * backdrop and schedules back(), which fades to the menu after 0.4 s; the Back key goes straight
 * to the main screen instead, without a fade.
 */
#include "frame/Loading_Screen.h"

#include "frame/ScreenLayer.h"
#include "common/CommonBackdrop.h"
#include "frame/Levelscreen.h"
#include "frame/Mainscreen.h"

using namespace engine;

RefPtr<Scene> Loading_Screen::createScene() { return makeScreenScene<Loading_Screen>(); }

bool Loading_Screen::init() {
    if (!Layer::init()) return false;
    restoreGameMusic();
    addMenuBackdrop(this);
    scheduleOnce([this](float) { back(); }, 0.4f, "back");

    registerListeners();
    return true;
}

void Loading_Screen::back() {
    Director::instance().replaceScene(TransitionFade::create(0.5f, Levelscreen::createScene().get()).get());
}

void Loading_Screen::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::Back) return;
    audio().stopAllEffects();
    audio().playEffect("Tap_Sound.mp3", false, 1.0f, 0.0f, 1.0f);
    Director::instance().replaceScene(Mainscreen::createScene().get());
}
