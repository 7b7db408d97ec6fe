#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "Host.h"
#include "ParentGate.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace engine {
class Renderer;
class Texture;
}

namespace host {

/// The host of the desktop build. It never blocks the game: its two dialogs are drawn in the
/// window above the game (they belong to no scene) and take the input first while open; the
/// picture copies run on a worker thread (or at once, see setCopiesInline).
///
/// - showExitDialog: "Leave the game?", the parent gate (ParentGate): a keypad of 1 to 9 and a
///   line naming four of them in words, in order ("seven, two, five, nine"). Tapping those four
///   in that order ends the program (Director::end()); any other number closes the dialog, as do
///   No and the back key. Enter does nothing here. In kiosk mode the dialog never opens (one log
///   line).
/// - OpenKeyBackDialog: "Back to the menu?"; Yes (or Enter) sends the game one back key, No (or
///   the back key) closes it.
/// - ShowShareDailog / SaveImageToAlbum: copy "Image_Save.png" from the writable folder into
///   picturesFolder() for the parent (copyPictureForParent: cut to the picture, made opaque,
///   written atomically under a time-stamped name that never overwrites an older picture), then
///   show "Saved to Pictures" with a thumbnail for a few seconds (the path goes to the log).
///   One copy at a time: a request while one runs, or within kShareQuietSeconds of the last, is
///   dropped, and a picture the same as the last one copied is not copied again.
/// - showFullAd: the desktop shows no ads; one log line.
/// - Kiosk mode: the quit chord (KeyCode::QuitChord, Ctrl+Shift+Q) held for kChordSeconds ends
///   the program.
///
/// The app's main loop calls update() once per frame, drawOverlay() after the scene is drawn,
/// and offers every touch and key to the handle…() functions first: they return true when the
/// overlay consumed the input (which must then not reach the game).
class DesktopHost final : public Host {
public:
    DesktopHost();
    ~DesktopHost() override;
    /// Creates a desktop host, installs it as the process-wide host and returns it (owned by
    /// the host slot: valid until another host is installed).
    static DesktopHost* install();

    /// Kiosk mode: the exit dialog never opens; the quit chord held kChordSeconds quits.
    void setKiosk(bool on);
    [[nodiscard]] bool isKiosk() const;
    /// Fixes where the exit dialog puts its numbers and which one it names (replays, tests);
    /// unseeded, every run differs.
    void seedGate(std::uint32_t seed);
    /// Copies pictures on the calling thread at once, so the notice starts on the very step of
    /// the request (headless runs: every run the same).
    void setCopiesInline(bool on);
    /// Copies pictures into `folder` instead of the user's Pictures folder ("" goes back to it):
    /// scripted runs keep their pictures beside their shots.
    void setPicturesFolder(std::string folder);
    /// Removes the temporary files of copies a kill cut off from the pictures folder (on a worker
    /// unless copies run inline); the app calls it once at start.
    void removeLeftoverCopies();

    void showFullAd() override;
    void showExitDialog() override;
    void OpenKeyBackDialog() override;
    void ShowShareDailog() override;
    void SaveImageToAlbum() override;

    /// Advances the overlay's clock (the hold ring, hints, notices) by `dtSec`. True when what
    /// the overlay shows changed (the frame must be drawn again).
    bool update(float dtSec);
    /// Draws the open dialog and the notice, if any, over whatever was drawn (design units).
    void drawOverlay(engine::Renderer& renderer);

    /// Touch input in view pixels, as the window gives it. True: consumed by the overlay.
    bool handleTouchBegan(int id, engine::Vec2 viewPixels);
    bool handleTouchMoved(int id, engine::Vec2 viewPixels);
    bool handleTouchEnded(int id, engine::Vec2 viewPixels);
    /// Key input (engine codes: Escape arrives as the back key). True: consumed by the overlay.
    bool handleKeyPressed(engine::KeyCode key);
    bool handleKeyReleased(engine::KeyCode key);

    enum class Dialog { None, Exit, Back };
    [[nodiscard]] Dialog dialog() const;
    [[nodiscard]] bool isDialogOpen() const { return dialog() != Dialog::None; }
    /// The numbers the exit dialog named when it last opened, in the order to tap them, and how
    /// many have been tapped.
    [[nodiscard]] const std::array<int, ParentGate::kLength>& gateSequence() const;
    [[nodiscard]] int gateProgress() const;
    /// Centre of the exit dialog's key for `number` (1 to 9), in design units.
    [[nodiscard]] static engine::Vec2 gateKeyCentre(int number);
    /// The notice text showing now ("" when none), and the thumbnail beside it (nullptr when none).
    [[nodiscard]] std::string notice() const;
    [[nodiscard]] engine::Texture* noticePicture() const;
    /// Waits until every picture copy has finished and its notice is up (tests).
    void finishPendingCopies();

    /// The user's pictures folder for the game: $XDG_PICTURES_DIR (when absolute) else
    /// ~/Pictures, plus "/Tiara". "" when neither can be found.
    static std::string picturesFolder();

    /// How long a kiosk's quit chord must be held.
    static constexpr float kChordSeconds = 2.0f;
    /// How long a notice stays up.
    static constexpr float kNoticeSeconds = 4.0f;
    /// How long after a picture copy was asked for another one is dropped.
    static constexpr float kShareQuietSeconds = 3.0f;

    /// Centres of the back dialog's Yes and No buttons, and of the exit dialog's No, in design
    /// units (tests and the overlay).
    [[nodiscard]] static engine::Vec2 yesButtonCentre();
    [[nodiscard]] static engine::Vec2 noButtonCentre();
    [[nodiscard]] static engine::Vec2 stayButtonCentre();
    static constexpr float kButtonRadius = 56.0f;
    static constexpr float kStayRadius = 44.0f;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
