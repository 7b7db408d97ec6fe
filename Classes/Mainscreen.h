#pragma once

#include "engine/Engine.h"

/// The title screen: title, play button, princess and the sound and music toggles.
class Mainscreen : public engine::Layer {
public:
    /// A scene holding one new main screen.
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// Opens the activity menu in a 0.2 s tiled fade.
    void redirect();
    /// Makes the title touchable again.
    void playtital();
    void setTouchOn();
    void setTouchOff();

    [[nodiscard]] engine::Sprite* title() const { return title_.get(); }
    [[nodiscard]] engine::Sprite* musicToggle() const { return musicToggle_.get(); }
    [[nodiscard]] engine::Sprite* soundToggle() const { return soundToggle_.get(); }
    [[nodiscard]] engine::Sprite* playButton() const { return playButton_.get(); }
    [[nodiscard]] engine::Sprite* princess() const { return princess_.get(); }
    [[nodiscard]] engine::Vec2 lastTouchPoint() const { return lastTouch_; }

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onKeyReleased(engine::KeyCode key, engine::Event* event);

private:
    void recordTouch(engine::Touch* touch);
    void toggleSound();
    void toggleMusic();

    engine::Vec2 lastTouch_;
    engine::RefPtr<engine::Sprite> background_, title_, musicToggle_, soundToggle_, playButton_,
        playDecoration_, princess_;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
};
