#pragma once

#include <filesystem>

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

/// Pony care (menu entry 3): a unicorn pony breathes on the phone's screen; the child gives her a
/// glass, a bottle of milk or a donut (each a short feeding scene, during which the other treats
/// wait), or takes her photo: "Image_Save.png" in the writable folder, handed to the host for the
/// photo album and shown in a pop-up. The gallery button shows the last photo again, across runs.
///
/// Busy is the phone frame running a delay; the pop-up is open while its panel is visible.
class Unicon : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    static constexpr const char* kPhotoFile = "Image_Save.png";
    static constexpr float kPhotoScale = 0.75f;
    static constexpr engine::Vec2 kCentre{384, 512};
    /// The photo pop-up stands in the middle of the phone's screen, its close button on its corner.
    static constexpr engine::Vec2 kPopupAt{384, 562};
    static constexpr engine::Vec2 kPhotoShown{384, 532};
    static constexpr engine::Vec2 kCloseShown{590, 868};
    static constexpr int kPhotoZ = 50;
    static constexpr int kNewPhotoZ = 100;
    /// What she says when the child strokes her, and how long her happy blink lasts.
    static constexpr const char* kHappySound = "Pony_happy.mp3";
    static constexpr float kPetBlinkSec = 0.5f;

    /// The glass's drinking (0.8 s after its button).
    void googal_jashon();
    void milk_jashon();
    void coki_jshon();
    /// Opens the pop-up on the photo just taken: `picture` is what was saved, `saved` whether the
    /// file was written (if not, the pop-up shows the placeholder: never an older photo as if new).
    void camera_popup(const engine::Image& picture, bool saved);

    // ---- for tests -------------------------------------------------------------------------
    [[nodiscard]] engine::Sprite* backdrop() const { return backdrop_; }
    [[nodiscard]] engine::Layer* board() const { return board_; }
    [[nodiscard]] engine::Sprite* phoneFrame() const { return phone_; }
    [[nodiscard]] engine::Sprite* photoBackground() const { return photoBackground_; }
    [[nodiscard]] engine::Layer* ponyLayer() const { return ponyLayer_; }
    [[nodiscard]] engine::Sprite* pony() const { return pony_; }
    [[nodiscard]] engine::Sprite* glass() const { return glass_; }
    [[nodiscard]] engine::Sprite* milkBottle() const { return bottle_; }
    [[nodiscard]] engine::Sprite* mouth() const { return mouth_; }
    [[nodiscard]] engine::Sprite* openEyes() const { return openEyes_; }
    [[nodiscard]] engine::Sprite* closedEyes() const { return closedEyes_; }
    [[nodiscard]] engine::Sprite* standingLeg() const { return leg_; }
    [[nodiscard]] engine::Sprite* eatingLeg() const { return eatingLeg_; }
    [[nodiscard]] engine::Sprite* donut() const { return donut_; }
    [[nodiscard]] engine::Sprite* glassButton() const { return glassButton_; }
    [[nodiscard]] engine::Sprite* cameraButton() const { return cameraButton_; }
    [[nodiscard]] engine::Sprite* milkButton() const { return milkButton_; }
    [[nodiscard]] engine::Sprite* donutButton() const { return donutButton_; }
    [[nodiscard]] engine::Sprite* galleryButton() const { return galleryButton_; }
    [[nodiscard]] engine::Sprite* shade() const { return shade_; }
    [[nodiscard]] engine::Sprite* panel() const { return panel_; }
    [[nodiscard]] engine::Sprite* closeButton() const { return close_; }
    [[nodiscard]] engine::Sprite* placeholder() const { return placeholder_; }
    /// The saved photo's sprite, or nullptr when there is none.
    [[nodiscard]] engine::Sprite* photo() const { return photo_; }
    [[nodiscard]] bool isBusy() const { return phone_->getNumberOfRunningActions() > 0; }
    [[nodiscard]] bool isPopupOpen() const { return panel_->isVisible(); }

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

private:
    void pressTreat(engine::Sprite* button);
    void takePhoto();
    void closePopup();
    void openGallery();
    void blink();
    /// The child touched her: a happy sound and a slow blink.
    void pet();
    void flash();
    void setPhoto(engine::RefPtr<engine::Sprite> photo, int z);
    void slideIn(engine::Node* node, engine::Vec2 to);

    engine::Sprite* backdrop_ = nullptr;
    engine::Layer* board_ = nullptr;
    engine::Sprite* phone_ = nullptr;
    engine::Sprite* photoBackground_ = nullptr;
    engine::Layer* ponyLayer_ = nullptr;
    engine::Sprite* pony_ = nullptr;
    engine::Sprite* openEyes_ = nullptr;
    engine::Sprite* closedEyes_ = nullptr;
    engine::Sprite* glass_ = nullptr;
    engine::Sprite* bottle_ = nullptr;
    engine::Sprite* mouth_ = nullptr;
    engine::Sprite* leg_ = nullptr;
    engine::Sprite* donut_ = nullptr;
    engine::Sprite* eatingLeg_ = nullptr;
    engine::Sprite* glassButton_ = nullptr;
    engine::Sprite* cameraButton_ = nullptr;
    engine::Sprite* milkButton_ = nullptr;
    engine::Sprite* donutButton_ = nullptr;
    engine::Sprite* galleryButton_ = nullptr;
    engine::Sprite* shade_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    engine::Sprite* close_ = nullptr;
    engine::Sprite* placeholder_ = nullptr;
    engine::Sprite* photo_ = nullptr;
    // a photo taken but not yet in its pop-up: the buttons wait for it, as for the pop-up itself
    bool photoComing_ = false;
    // when the photo file shown (or found missing) was written
    std::filesystem::file_time_type photoStamp_ = std::filesystem::file_time_type::min();
};
