#pragma once

#include <functional>
#include <new>

#include "engine/Engine.h"

class Setting_panel;

/// The four handlers a screen binds to its listeners.
struct ScreenHandlers {
    std::function<bool(engine::Touch*, engine::Event*)> began;
    std::function<void(engine::Touch*, engine::Event*)> moved;
    std::function<void(engine::Touch*, engine::Event*)> ended;
    std::function<void(engine::KeyCode, engine::Event*)> keyReleased;
};

/// Registers a swallowing single-touch listener and a key-released listener at `screen`'s
/// scene-graph priority (they live and die with it) and hands both back for later toggling.
void registerScreenListeners(engine::Node* screen, ScreenHandlers handlers,
                             engine::RefPtr<engine::EventListenerTouchOneByOne>& touchOut,
                             engine::RefPtr<engine::EventListenerKeyboard>& keyOut);

/// The touch converted as every screen does: the touch's design location in `screen`'s space.
engine::Vec2 touchInNodeSpace(engine::Touch* touch, const engine::Node* screen);

/// The skeleton every activity screen shares: the settings overlay on top at z 5000, a swallowing
/// single-touch listener and a key listener bound to the handlers below, the last touch point in
/// design coordinates, and the back key leading to Loading_Screen.
///
/// An activity derives from it, and its init() does:
///     if (!initActivity()) return false;   // layer + settings overlay
///     ... build its own content ...
///     registerListeners();                 // touch + key listeners
///     return true;
class ActivityLayer : public engine::Layer {
public:
    /// Enables / disables this screen's touch listener (the overlay's buttons keep working).
    void setTouchOn();
    void setTouchOff();

    /// The settings overlay child (owned by the scene graph).
    [[nodiscard]] Setting_panel* settingPanel() const { return settingPanel_; }
    /// The last touch point in this layer's space (design units).
    [[nodiscard]] engine::Vec2 lastTouchPoint() const { return lastTouch_; }

protected:
    /// Initialises the layer part and adds the settings overlay at z 5000.
    bool initActivity();
    /// Creates and registers the touch listener (swallowing) and the key listener.
    void registerListeners();

    // Handlers; each touch handler should begin with `recordTouch(touch)`.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// Default: the back key stops all effects, plays "Tap_Sound.mp3" and opens Loading_Screen.
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

    /// Converts the touch into this layer's node space, stores and returns it.
    engine::Vec2 recordTouch(engine::Touch* touch);
    /// The default back-key behaviour, for activities that override onKeyReleased.
    void goBackToMenu();

    engine::Vec2 lastTouch_;
    Setting_panel* settingPanel_ = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
};

/// Builds a scene holding one new, initialised `T` at z 0; an instance whose init() fails is
/// dropped and the scene is returned empty.
template <class T>
engine::RefPtr<engine::Scene> makeScreenScene() {
    auto scene = engine::Scene::create();
    engine::RefPtr<T> layer(new (std::nothrow) T());
    if (layer && layer->init()) scene->addChild(layer.get(), 0);
    return scene;
}
