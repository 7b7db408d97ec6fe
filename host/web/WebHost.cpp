/*
 * Answers the game's host calls inside a browser page: the back dialog goes to an owned desktop
 * host, ads and exit are only logged, and both share and save end in offerPicture. That method
 * reads the saved frame, makes the cropped opaque copy and hands the PNG bytes with a dated name
 * to the page's script. Outside an Emscripten build it stops after the log line.
 */
#include "WebHost.h"

#include <ctime>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "PictureCopy.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// the page's own code (shell.js) shares or downloads the bytes; they are copied into a Blob
// before this returns
EM_JS(void, tiaraOfferPicture, (const unsigned char* bytes, int size, const char* name), {
    const data = HEAPU8.slice(bytes, bytes + size);
    if (Module.tiaraOfferPicture) Module.tiaraOfferPicture(data, UTF8ToString(name));
});
#endif

namespace host {

WebHost::WebHost() : dialogs_(std::make_unique<DesktopHost>()) {}

WebHost::~WebHost() = default;

DesktopHost* WebHost::install() {
    auto web = std::make_unique<WebHost>();
    // The raw pointer is taken before the move, since web is null afterwards; the desktop host
    // itself stays where it is on the heap.
    DesktopHost* dialogs = web->dialogs_.get();
    setHost(std::move(web));
    return dialogs;
}

void WebHost::showFullAd() { engine::log::info("host: the web page shows no ads"); }

void WebHost::showExitDialog() {
    engine::log::info("host: a web page has nothing to close; the game stays on its main screen");
}

void WebHost::OpenKeyBackDialog() { dialogs_->OpenKeyBackDialog(); }

void WebHost::ShowShareDailog() { offerPicture("share"); }

void WebHost::SaveImageToAlbum() { offerPicture("photo"); }

std::string WebHost::pictureName(long long unixSeconds) {
    const std::time_t t = std::time_t(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char name[64];
    std::strftime(name, sizeof name, "Tiara-%Y%m%d-%H%M%S.png", &local);
    return name;
}

void WebHost::offerPicture(const char* why) {
    auto& files = engine::FileUtils::instance();
    const std::string path = files.writablePath() + "Image_Save.png";
    const auto bytes = files.readBytes(path);
    if (!bytes || bytes->empty()) {
        engine::log::warn(std::string("host: no picture to offer for the ") + why + " (" + path + ")");
        return;
    }
    // the parent gets the desktop's copy: cut to the picture and opaque, not the mostly
    // transparent frame the game keeps
    const engine::Image picture = engine::Image::decode(*bytes, path);
    // An undecodable picture becomes an empty optional here, so it and a failed encode share the
    // one warning below.
    const auto copy = picture.empty() ? std::nullopt : parentCopyOf(picture).encodePng();
    if (!copy) {
        engine::log::warn(std::string("host: cannot make the parent's copy for the ") + why + " (" + path + ")");
        return;
    }
    // The stamp is the moment of the offer, not of the saved frame, so two offers within one
    // second get the same name.
    const std::string name = pictureName(std::time(nullptr));
    engine::log::info(std::string("host: offering ") + name + " (" + why + ")");
#ifdef __EMSCRIPTEN__
    tiaraOfferPicture(copy->data(), int(copy->size()), name.c_str());
#endif
}

}  // namespace host
