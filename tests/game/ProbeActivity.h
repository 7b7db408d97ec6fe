#pragma once

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

/// A test-only activity: a plain fill of one colour under the settings overlay, counting the
/// touches that reach it. Built with the same skeleton as every real activity.
class ProbeActivity : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene() { return makeScreenScene<ProbeActivity>(); }

    bool init() override {
        if (!initActivity()) return false;
        auto fill = engine::LayerColor::create(kFill);
        addChild(fill.get(), 0);
        registerListeners();
        return true;
    }

    static constexpr engine::Color4B kFill{20, 160, 90, 255};
    int touchesBegan = 0;

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override {
        ActivityLayer::onTouchBegan(touch, event);
        ++touchesBegan;
        return true;
    }
};
