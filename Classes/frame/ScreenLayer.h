#pragma once

#include <new>

#include "engine/Engine.h"

/// What every screen shares: a swallowing single-touch listener and a key-released listener at
/// this layer's scene-graph priority (they live and die with it), bound to the handlers below,
/// and the last touch point in design coordinates.
///
/// A screen's init() builds its content, then calls registerListeners().
class ScreenLayer : public engine::Layer {
public:
    /// Enables / disables this screen's touch listener (widgets with their own touch handling,
    /// such as the settings overlay's buttons, keep working).
    void setTouchOn();
    void setTouchOff();

    /// The last touch point in this layer's space (design units).
    [[nodiscard]] engine::Vec2 lastTouchPoint() const { return lastTouch_; }

protected:
    /// Creates and registers the touch listener (swallowing) and the key listener.
    void registerListeners();

    // Handlers; each touch handler should begin with `recordTouch(touch)`. By default the touch
    // handlers only record the point and the began handler claims the touch.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    /// A touch the window lost (its end never came): nothing by default; a screen that holds
    /// something while a finger is down puts it back here.
    virtual void onTouchCancelled(engine::Touch* /*touch*/, engine::Event* /*event*/) {}
    /// By default a key does nothing.
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

    /// Converts the touch into this layer's node space, stores and returns it.
    engine::Vec2 recordTouch(engine::Touch* touch);

    engine::Vec2 lastTouch_;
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
