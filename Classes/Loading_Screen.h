#pragma once

#include "engine/Engine.h"

/// The short screen on the way back from an activity: the menu's backdrop for 0.4 s, then a
/// 0.5 s fade into a new Levelscreen.
class Loading_Screen : public engine::Layer {
public:
    /// A scene holding one new transit screen.
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// Into a new Levelscreen in a 0.5 s fade.
    void back();
    void setTouchOn();
    void setTouchOff();
    [[nodiscard]] engine::Vec2 lastTouchPoint() const { return lastTouch_; }

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

private:
    void recordTouch(engine::Touch* touch);

    engine::Vec2 lastTouch_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
};
