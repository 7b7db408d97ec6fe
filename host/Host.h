#pragma once

#include <memory>
#include <string>
#include <vector>

namespace host {

/// The application around the game: ads, dialogs, sharing and the photo album. Every call
/// returns at once; the game never waits for the host and gets nothing back.
class Host {
public:
    virtual ~Host() = default;
    /// A full-screen ad (asked when an activity is chosen in the menu).
    virtual void showFullAd() = 0;
    /// The dialog asking whether to leave the game (back key on the main screen).
    virtual void showExitDialog() = 0;
    /// The dialog asking whether to go back to the menu (the overlay's menu button).
    virtual void OpenKeyBackDialog() = 0;
    /// The share sheet for "Image_Save.png" in the writable folder (called once the file is
    /// written; as with the album, copy it before returning).
    virtual void ShowShareDailog() = 0;
    /// Saves "Image_Save.png" from the writable folder to the photo album. Called only once the
    /// file has been written in full (it is replaced atomically: a reader sees the old picture or
    /// the new one, never a part). The host must take its copy before it returns: the next photo
    /// (or a share, which uses the same file) may replace the file half a second later.
    virtual void SaveImageToAlbum() = 0;
};

/// A host that does nothing (the state before one is installed, and a host with no methods).
class NullHost final : public Host {
public:
    void showFullAd() override {}
    void showExitDialog() override {}
    void OpenKeyBackDialog() override {}
    void ShowShareDailog() override {}
    void SaveImageToAlbum() override {}
};

/// One host call as made by the game.
struct HostCall {
    double timeSec = 0;    ///< game time of the call
    std::string method;    ///< the host method's name, e.g. "showExitDialog"
};

/// Records every call with the game time (tests), optionally forwarding to another host.
class RecordingHost final : public Host {
public:
    explicit RecordingHost(std::unique_ptr<Host> inner = nullptr) : inner_(std::move(inner)) {}
    void showFullAd() override;
    void showExitDialog() override;
    void OpenKeyBackDialog() override;
    void ShowShareDailog() override;
    void SaveImageToAlbum() override;

    [[nodiscard]] const std::vector<HostCall>& calls() const { return calls_; }
    /// Method names of the calls so far, in order.
    [[nodiscard]] std::vector<std::string> methods() const;
    /// How many times `method` was called.
    [[nodiscard]] int count(const std::string& method) const;
    void clear() { calls_.clear(); }

private:
    void record(const char* method);
    std::unique_ptr<Host> inner_;
    std::vector<HostCall> calls_;
};

/// The process-wide host (a NullHost until one is installed). Never null.
Host& current();
/// Installs the process-wide host (nullptr: a NullHost); returns the old one.
std::unique_ptr<Host> setHost(std::unique_ptr<Host> host);
/// The installed host as a recorder, or nullptr.
RecordingHost* recordingHost();

/// Every host call the game made since the process started (for state dumps), whatever host
/// is installed; mHelper adds to it before forwarding.
const std::vector<HostCall>& callHistory();
/// Adds one call to callHistory() at the current game time.
void noteCall(const char* method);
void clearCallHistory();

}  // namespace host
