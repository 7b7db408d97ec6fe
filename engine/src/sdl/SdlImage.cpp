// Image decoding and PNG writing through SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {
namespace {

// Converts any surface to RGBA bytes in memory order R, G, B, A, rows top-down.
Image fromSurface(SDL_Surface* src) {
    Image img;
    if (!src) return img;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!conv) return img;
    img.width = conv->w;
    img.height = conv->h;
    img.rgba.resize(std::size_t(conv->w) * std::size_t(conv->h) * 4);
    SDL_LockSurface(conv);
    const auto* pixels = static_cast<const std::uint8_t*>(conv->pixels);
    for (int y = 0; y < conv->h; ++y) {
        std::copy(pixels + std::size_t(y) * std::size_t(conv->pitch),
                  pixels + std::size_t(y) * std::size_t(conv->pitch) + std::size_t(conv->w) * 4,
                  img.rgba.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(conv->w) * 4));
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
    return img;
}

void initImageLib() {
    static bool done = false;
    if (done) return;
    done = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

}  // namespace

Image Image::load(const std::string& fullPath) {
    initImageLib();
    SDL_Surface* s = IMG_Load(fullPath.c_str());
    if (!s) {
        log::warn("cannot decode image " + fullPath + ": " + IMG_GetError());
        return {};
    }
    Image img = fromSurface(s);
    SDL_FreeSurface(s);
    if (img.empty()) log::warn("cannot decode image " + fullPath);
    return img;
}

Image Image::decode(const std::vector<std::uint8_t>& bytes, const std::string& what) {
    initImageLib();
    if (bytes.empty()) {
        log::warn("cannot decode image " + what + ": no data");
        return {};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        log::warn("cannot decode image " + what + ": " + IMG_GetError());
        return {};
    }
    Image img = fromSurface(s);
    SDL_FreeSurface(s);
    return img;
}

bool Image::savePng(const std::string& fullPath) const {
    initImageLib();
    if (empty() || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        log::warn("cannot save an empty image to " + fullPath);
        return false;
    }
    // PNG keeps straight alpha
    Image straight = *this;
    straight.unpremultiply();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(straight.rgba.data(), width, height, 32, width * 4,
                                                        SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log::warn("cannot save image " + fullPath + ": " + SDL_GetError());
        return false;
    }
    // a failed write must never leave a half-written picture behind
    const std::string tmp = fullPath + ".tmp";
    const bool wrote = IMG_SavePNG(s, tmp.c_str()) == 0;
    SDL_FreeSurface(s);
    std::error_code ec;
    if (!wrote) {
        log::warn("cannot write image " + fullPath + ": " + IMG_GetError());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    std::filesystem::rename(tmp, fullPath, ec);
    if (ec) {
        log::warn("cannot write image " + fullPath + ": " + ec.message());
        std::filesystem::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace engine
