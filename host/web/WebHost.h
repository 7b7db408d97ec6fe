#pragma once

#include <memory>
#include <string>

#include "DesktopHost.h"
#include "Host.h"

namespace host {

/// The host of the browser build. A web page has nothing to close and no ads, so:
/// - showExitDialog: one log line; the game stays on its main screen (the page keeps its
///   history entry, so a child's back swipe never leaves it either).
/// - OpenKeyBackDialog: the desktop's "Back to the menu?" dialog, drawn in the frame.
/// - ShowShareDailog / SaveImageToAlbum: the page offers "Image_Save.png" as a file named like
///   the desktop's copies (Tiara-YYYYMMDD-HHMMSS.png), through the Web Share API where the
///   browser can share files (tablets), else as a download. The bytes are copied before the
///   call returns.
/// - showFullAd: one log line.
class WebHost final : public Host {
public:
    WebHost();
    ~WebHost() override;
    /// Creates a web host, installs it as the process-wide host and returns the desktop host
    /// that draws its dialogs (owned by the web host: valid until another host is installed).
    static DesktopHost* install();

    void showFullAd() override;
    void showExitDialog() override;
    void OpenKeyBackDialog() override;
    void ShowShareDailog() override;
    void SaveImageToAlbum() override;

    /// The name the page gives a picture taken at `unixSeconds` (local time).
    static std::string pictureName(long long unixSeconds);

private:
    void offerPicture(const char* why);
    std::unique_ptr<DesktopHost> dialogs_;
};

}  // namespace host
