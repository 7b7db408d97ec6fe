#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/Engine.h"
#include "frame/ActivityLayer.h"
#include "painting/BrushPath.h"

/// Menu entry 10, scratch and reveal: a picture lies under a cover (a render texture); rubbing
/// scratches the cover away. Three buttons choose the cover (colour, black and white, grey) and
/// move on to the next of ten pictures; the pencil cycles three scratch widths. A hand shows
/// what to do until the child first touches the picture.
class Scracht_view : public ActivityLayer {
public:
    enum class Mode { Colour = 1, BlackWhite = 2, Grey = 3 };

    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// The three modes: the next picture (the counter is shared) under a cover of that kind.
    void color_chang();
    void black_white();
    void gray_scal_img();

    // ---- state, for tests and the dump --------------------------------------------------
    [[nodiscard]] int pictureCounter() const { return counter_; }
    [[nodiscard]] int scratchWidth() const { return width_; }
    [[nodiscard]] bool scratchSoundOn() const { return soundOn_; }
    [[nodiscard]] engine::Layer* container() const { return container_; }
    [[nodiscard]] engine::Sprite* picture() const { return picture_; }
    [[nodiscard]] engine::Sprite* coverSource() const { return coverSource_; }
    [[nodiscard]] engine::RenderTexture* cover() const { return cover_; }
    [[nodiscard]] engine::Sprite* modeButton(Mode m) const { return modeButtons_[std::size_t(int(m) - 1)]; }
    [[nodiscard]] engine::Sprite* pencil() const { return pencil_; }
    [[nodiscard]] engine::Sprite* hand() const { return hand_; }

    static constexpr engine::Vec2 kPictureAt{382.5f, 575.4f};
    /// Where the first touch sends the hand away for good.
    static const engine::Rect kHintArea;
    static constexpr engine::Vec2 kHandGone{1500, 2000};
    static constexpr int kPictures = 10;
    /// A picture counts as uncovered when at most this share of what its cover hid is still
    /// covered (a few specks a small finger cannot find do not keep the cheer away).
    static constexpr float kLeftCoveredShare = 0.03f;
    /// Design units between two looks at the cover, and the alpha above which a look is covered.
    static constexpr float kSampleStep = 4;
    static constexpr std::uint8_t kCoveredAlpha = 24;
    static constexpr double kCheerCueSec = 1.1;

    /// Carries the cheer and the picture's name.
    [[nodiscard]] engine::Node* voice() const { return voice_; }
    /// The shown picture: its mode (family 1 to 3) and number (1 to 10).
    [[nodiscard]] int shownFamily() const { return family_; }
    [[nodiscard]] int shownPicture() const { return shown_; }
    [[nodiscard]] bool cheered() const { return cheered_; }

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void showMode(Mode m);
    void buildCover();
    void pulse(engine::Node* button) const;
    /// Samples of the picture's area the cover still hides (0 without pixels to read).
    int coveredSamples();
    /// After a stroke: cheers once the picture is wholly uncovered.
    void checkUncovered();
    // the pointing hint leaves for good
    void dismissHand();

    engine::Layer* container_ = nullptr;
    std::array<engine::Sprite*, 3> modeButtons_{};
    engine::Sprite* pencil_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    engine::Sprite* coverSource_ = nullptr;
    engine::RenderTexture* cover_ = nullptr;
    engine::Sprite* hand_ = nullptr;
    // one erasing stamp per width, reused for every stamp of a move
    std::array<engine::RefPtr<engine::Sprite>, 3> brushes_;
    BrushPath path_;
    int counter_ = 0;
    int width_ = 1;
    bool soundOn_ = false;
    bool handGone_ = false;
    engine::Node* voice_ = nullptr;
    int family_ = 1;
    int shown_ = 1;
    int coverBaseline_ = 0;
    bool cheered_ = false;
    // a stroke scratched the cover since the last look
    bool scratched_ = false;
};
