#pragma once

#include <memory>
#include <string>

#include "Host.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace engine {
class Renderer;
}

namespace host {

/// The host of the desktop build. It never blocks the game: its two dialogs are drawn in the
/// window above the game (they belong to no scene) and take the input first while open; the
/// picture copies run on a worker thread.
///
/// - showExitDialog: "Leave the game?"; Yes must be held for kHoldSeconds while a ring fills
///   (a short tap shows a hint to hold), then the program ends (Director::end()). No, or the
///   back key, closes it.
/// - OpenKeyBackDialog: "Back to the menu?"; Yes sends the game one back key, No closes it.
/// - ShowShareDailog / SaveImageToAlbum: copy "Image_Save.png" from the writable folder into
///   picturesFolder() under a time-stamped name that never overwrites an older picture, then
///   show a short notice with the path.
/// - showFullAd: the desktop shows no ads; one log line.
/// Keyboard while a dialog is open: Enter confirms (held, for the exit dialog), the back key
/// (Escape) cancels.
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

    void showFullAd() override;
    void showExitDialog() override;
    void OpenKeyBackDialog() override;
    void ShowShareDailog() override;
    void SaveImageToAlbum() override;

    /// Advances the overlay's clock (the hold ring, hints, notices) by `dtSec`.
    void update(float dtSec);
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
    /// How far the exit dialog's ring has filled, 0 to 1.
    [[nodiscard]] float holdProgress() const;
    /// Whether the "hold to leave" hint is showing.
    [[nodiscard]] bool holdHintShown() const;
    /// The notice text showing now ("" when none).
    [[nodiscard]] std::string notice() const;
    /// Waits until every picture copy has finished and its notice is up (tests).
    void finishPendingCopies();

    /// The user's pictures folder for the game: $XDG_PICTURES_DIR (when absolute) else
    /// ~/Pictures, plus "/Tiara". "" when neither can be found.
    static std::string picturesFolder();
    /// Copies `source` into `folder` (created if needed) as "Tiara-YYYYMMDD-HHMMSS.png", adding
    /// "-2", "-3", … when that name is taken. Returns the new file's path, or "" and sets `error`.
    static std::string copyPicture(const std::string& source, const std::string& folder, std::string& error);

    /// How long Yes must be held in the exit dialog.
    static constexpr float kHoldSeconds = 2.0f;
    /// How long a notice stays up.
    static constexpr float kNoticeSeconds = 4.0f;

    /// Centres of the dialog's Yes and No buttons in design units (tests and the overlay).
    [[nodiscard]] static engine::Vec2 yesButtonCentre();
    [[nodiscard]] static engine::Vec2 noButtonCentre();
    static constexpr float kButtonRadius = 56.0f;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace host
