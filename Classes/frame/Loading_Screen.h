#pragma once

#include "frame/ScreenLayer.h"

/// The short screen on the way back from an activity: the menu's backdrop for 0.4 s, then a
/// 0.5 s fade into a new Levelscreen.
class Loading_Screen : public ScreenLayer {
public:
    /// A scene holding one new transit screen.
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// Into a new Levelscreen in a 0.5 s fade.
    void back();

protected:
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;
};
