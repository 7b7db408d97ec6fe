/*
 * Sets up a layer with its settings overlay and answers the back key by changing scene.
 */
#include "frame/ActivityLayer.h"

#include "frame/Loading_Screen.h"
#include "frame/Setting_panel.h"

using namespace engine;

bool ActivityLayer::initActivity() {
    if (!Layer::init()) return false;
    auto panel = Setting_panel::create();
    // Without an overlay the activity still opens and settingPanel_ stays null, so users of
    // settingPanel() must check it.
    if (panel) {
        addChild(panel.get(), 5000);
        settingPanel_ = panel.get();
    }
    return true;
}

void ActivityLayer::onKeyReleased(KeyCode key, Event*) {
    if (key == KeyCode::Back) goBackToMenu();
}

void ActivityLayer::goBackToMenu() {
    // Effects stop first; the other way round the tap sound would be cut off too.
    audio().stopAllEffects();
    audio().playEffect("Tap_Sound.mp3", false, 1.0f, 0.0f, 1.0f);
    Director::instance().replaceScene(Loading_Screen::createScene().get());
}
