#pragma once

#include <string>
#include <vector>

#include "frame/ScreenLayer.h"

/// The title screen: title, play button, princess and the sound and music toggles.
class Mainscreen : public ScreenLayer {
public:
    /// A scene holding one new main screen.
    static engine::RefPtr<engine::Scene> createScene();
    /// Every picture the screen's first frame shows (the largest first).
    static std::vector<std::string> firstFramePictures();
    bool init() override;

    /// Opens the activity menu in a 0.2 s tiled fade.
    void redirect();
    /// Makes the title touchable again.
    void playtital();

    [[nodiscard]] engine::Sprite* title() const { return title_.get(); }
    [[nodiscard]] engine::Sprite* musicToggle() const { return musicToggle_.get(); }
    [[nodiscard]] engine::Sprite* soundToggle() const { return soundToggle_.get(); }
    [[nodiscard]] engine::Sprite* playButton() const { return playButton_.get(); }
    [[nodiscard]] engine::Sprite* princess() const { return princess_.get(); }

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

private:
    void toggleSound();
    void toggleMusic();

    engine::RefPtr<engine::Sprite> background_, title_, musicToggle_, soundToggle_, playButton_,
        playDecoration_, princess_;
};
