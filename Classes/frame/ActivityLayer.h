#pragma once

#include "frame/ScreenLayer.h"

class Setting_panel;

/// The skeleton every activity screen shares: the settings overlay on top at z 5000, the
/// screen's listeners (ScreenLayer), and the back key leading to Loading_Screen.
///
/// An activity derives from it, and its init() does:
///     if (!initActivity()) return false;   // layer + settings overlay
///     ... build its own content ...
///     registerListeners();                 // touch + key listeners
///     return true;
class ActivityLayer : public ScreenLayer {
public:
    /// The settings overlay child (owned by the scene graph).
    [[nodiscard]] Setting_panel* settingPanel() const { return settingPanel_; }

protected:
    /// Initialises the layer part and adds the settings overlay at z 5000.
    bool initActivity();

    /// The back key stops all effects, plays "Tap_Sound.mp3" and opens Loading_Screen.
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
    /// The back-key behaviour, for activities that override onKeyReleased.
    void goBackToMenu();

    Setting_panel* settingPanel_ = nullptr;
};
