#pragma once

#include <cstdint>

#include "frame/LoadingBeads.h"
#include "frame/ScreenLayer.h"

/// The activity menu: 28 picture buttons in a vertical scrolling list, and a home button.
/// The background's opacity is the busy flag: 255 ready, 254 busy.
class Levelscreen : public ScreenLayer {
public:
    /// A scene holding one new menu.
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// The scroll hint's second half: glide to the top, then become ready.
    void Scroll_Action();
    /// The entry buttons' touch callback.
    void buttonPressed(engine::Node* sender, engine::TouchEventType type);
    /// Opens the activity numbered level_selection (nothing when it has none), once its files
    /// are in: while they are still on their way the menu shows the loading beads and opens it
    /// when they arrive; when they cannot come, the menu is ready for another choice.
    void redirct();
    /// Back to the main screen in a 0.5 s fade.
    void back();

    /// Tag of the list, and of entry n: kEntryTagBase + n.
    static constexpr int kListTag = 502;
    static constexpr int kEntryTagBase = 100;
    static constexpr int kEntryCount = 28;
    /// The background's opacity as the busy flag.
    static constexpr std::uint8_t kReadyOpacity = 255;
    static constexpr std::uint8_t kBusyOpacity = 254;
    /// From a choice to its activity (the press's squeeze), and from files that came late to it.
    static constexpr float kDecodeAheadSec = 0.4f;
    /// Above the list: the loading beads.
    static constexpr int kBeadsZ = 10;
    /// Centre of entry n (1 to 28) in the list's inner area.
    static engine::Vec2 entryPosition(int n);

    [[nodiscard]] engine::ScrollView* list() const { return list_.get(); }
    [[nodiscard]] engine::Sprite* background() const { return background_; }
    [[nodiscard]] engine::Sprite* homeButton() const { return home_.get(); }
    /// Whether the menu answers its buttons (background opacity 255).
    [[nodiscard]] bool isReady() const;
    /// The beads shown while the chosen activity's files are on their way, or nullptr.
    [[nodiscard]] LoadingBeads* loadingBeads() const { return beads_.get(); }

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

private:
    // the chosen activity's files, arrived or on their way (the desktop's are always there)
    void watchFiles();
    void openChosenActivity();

    // where the chosen activity's files are, when they were not there at the choice
    enum class FilesWait { None, Coming, Decoding };
    FilesWait filesWait_ = FilesWait::None;
    bool pressOver_ = false;

    engine::Sprite* background_ = nullptr;
    engine::RefPtr<LoadingBeads> beads_;
    engine::RefPtr<engine::Layer> container_;
    engine::RefPtr<engine::Sprite> home_;
    engine::RefPtr<engine::ScrollView> list_;
};
