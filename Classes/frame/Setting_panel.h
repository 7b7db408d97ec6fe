#pragma once

#include "engine/Engine.h"

/// The settings overlay every activity carries at z 5000: a settings button in the top left that
/// opens menu, sound, music and share buttons hopping out to its right.
class Setting_panel : public engine::Layer {
public:
    static engine::RefPtr<Setting_panel> create();
    bool init() override;
    /// The pictures a new panel loads (with the sound and music flags as they are now), for
    /// screens that decode their art ahead.
    static std::vector<std::string> art();

    /// The one callback of all five buttons.
    void menuItemFunction(engine::Node* sender);

    static constexpr int kTagSettings = 1001;
    static constexpr int kTagMenu = 1002;
    static constexpr int kTagSound = 1003;
    static constexpr int kTagShare = 1004;
    static constexpr int kTagMusic = 1005;

    /// 1 while open, 0 while closed.
    [[nodiscard]] int openFlag() const { return open_; }
    [[nodiscard]] bool isLandscape() const { return landscape_; }
    [[nodiscard]] engine::Menu* menu() const { return menu_.get(); }
    [[nodiscard]] engine::MenuItemImage* item(int tag) const;

private:
    void openPanel();
    void closePanel();
    void share();
    void pressAnimation(engine::MenuItemImage* item);

    engine::RefPtr<engine::MenuItemImage> settings_, menuButton_, sound_, share_, music_;
    engine::RefPtr<engine::Menu> menu_;
    int open_ = 0;
    bool landscape_ = false;
};
