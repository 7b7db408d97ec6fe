// Image decoding and PNG writing through SDL_image.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <limits>
#include <filesystem>
#include <new>
#include <optional>
#include <thread>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {
namespace {

std::uint32_t bigEndian(const std::uint8_t* p, int n) {
    std::uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 8) | p[i];
    return v;
}

// The pixel size a PNG or JPEG header claims, read before anything is decoded (nullopt: not one
// of those two, or a header too short to say).
std::optional<std::pair<std::uint32_t, std::uint32_t>> claimedSize(const std::uint8_t* b, std::size_t n) {
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (n >= 24 && std::equal(kPng, kPng + 8, b) && std::equal(b + 12, b + 16, "IHDR")) {
        return std::pair{bigEndian(b + 16, 4), bigEndian(b + 20, 4)};
    }
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // walk the segments to the frame header (SOF0 to SOF15, less DHT, JPG and DAC)
        std::size_t i = 2;
        while (i + 4 <= n) {
            if (b[i] != 0xFF) return std::nullopt;
            const std::uint8_t marker = b[i + 1];
            if (marker == 0xFF) {
                ++i;  // fill byte
                continue;
            }
            if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
                i += 2;
                continue;
            }
            const std::size_t length = bigEndian(b + i + 2, 2);
            const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame) {
                if (i + 9 > n) return std::nullopt;
                return std::pair{bigEndian(b + i + 7, 2), bigEndian(b + i + 5, 2)};
            }
            if (marker == 0xD9 || marker == 0xDA || length < 2) return std::nullopt;
            i += 2 + length;
        }
    }
    return std::nullopt;
}

// Whether a picture of that size may be decoded; one log line naming `what` when not.
bool sizeAllowed(std::uint64_t w, std::uint64_t h, const std::string& what) {
    if (w <= std::uint64_t(Image::kMaxSide) && h <= std::uint64_t(Image::kMaxSide) && w * h <= Image::kMaxPixels) {
        return true;
    }
    log::warn("refusing image " + what + ": " + std::to_string(w) + " x " + std::to_string(h) +
              " pixels is more than a picture may have (" + std::to_string(Image::kMaxSide) + " a side, " +
              std::to_string(Image::kMaxPixels) + " in all)");
    return false;
}

// Converts any surface to RGBA bytes in memory order R, G, B, A, rows top-down. A surface of
// plain pixels (no palette, no colour key) goes straight into the image's own buffer; others
// go through SDL's surface conversion first, which knows palettes and keys.
Image fromSurface(SDL_Surface* src, const std::string& what) {
    Image img;
    if (!src || !sizeAllowed(std::uint64_t(std::max(src->w, 0)), std::uint64_t(std::max(src->h, 0)), what)) {
        return img;
    }
    const bool plain = !SDL_ISPIXELFORMAT_INDEXED(src->format->format) && SDL_HasColorKey(src) == SDL_FALSE &&
                       src->format->BytesPerPixel > 0;
    SDL_Surface* conv = plain ? src : SDL_ConvertSurfaceFormat(src, SDL_PIXELFORMAT_RGBA32, 0);
    if (!conv) {
        log::warn("cannot decode image " + what + ": " + SDL_GetError());
        return img;
    }
    auto done = [&] {
        if (conv != src) SDL_FreeSurface(conv);
    };
    try {
        img.rgba.resize(std::size_t(conv->w) * std::size_t(conv->h) * 4);
    } catch (const std::bad_alloc&) {
        done();
        log::warn("cannot decode image " + what + ": out of memory");
        return {};
    }
    img.width = conv->w;
    img.height = conv->h;
    SDL_LockSurface(conv);
    const int rc = SDL_ConvertPixels(conv->w, conv->h, conv->format->format, conv->pixels, conv->pitch,
                                     SDL_PIXELFORMAT_RGBA32, img.rgba.data(), conv->w * 4);
    SDL_UnlockSurface(conv);
    if (rc != 0) {
        log::warn("cannot decode image " + what + ": " + SDL_GetError());
        done();
        return {};
    }
    done();
    return img;
}

// SDL keeps an error message per thread and frees it itself only for the threads it started: a
// worker of ours that decoded pictures lets it go when it ends, or every worker leaks it
const std::thread::id gMainThread = std::this_thread::get_id();
struct SdlThreadData {
    ~SdlThreadData() { SDL_TLSCleanup(); }
};

void initImageLib() {
    // once, whichever thread decodes first (pictures may be decoded on workers)
    static const bool done = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG), true);
    (void)done;
    if (std::this_thread::get_id() != gMainThread) {
        static thread_local SdlThreadData worker;
        (void)worker;
    }
}

}  // namespace

Image Image::load(const std::string& fullPath) {
    std::vector<std::uint8_t> bytes;
    try {
        std::ifstream in(fullPath, std::ios::binary);
        if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!in || in.bad()) {
            log::warn("cannot read image " + fullPath);
            return {};
        }
    } catch (const std::bad_alloc&) {
        log::warn("cannot read image " + fullPath + ": out of memory");
        return {};
    }
    return decode(bytes, fullPath);
}

Image Image::decode(const std::vector<std::uint8_t>& bytes, const std::string& what) {
    initImageLib();
    if (bytes.empty()) {
        log::warn("cannot decode image " + what + ": no data");
        return {};
    }
    // a small file can claim a huge picture: its size is checked before anything is allocated
    if (auto claimed = claimedSize(bytes.data(), bytes.size());
        claimed && !sizeAllowed(claimed->first, claimed->second, what)) {
        return {};
    }
    if (bytes.size() > std::size_t(std::numeric_limits<int>::max())) {
        log::warn("cannot decode image " + what + ": the file is too large");
        return {};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        log::warn("cannot decode image " + what + ": " + IMG_GetError());
        return {};
    }
    Image img = fromSurface(s, what);
    SDL_FreeSurface(s);
    return img;
}

namespace {

// An SDL stream that appends everything written to it to a byte vector.
SDL_RWops* memoryWriter(std::vector<std::uint8_t>& out) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // the encoder only asks where it is; the stream is always at its end
        if (whence == RW_SEEK_SET) return SDL_SetError("the in-memory PNG stream cannot seek");
        return Sint64(static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto& bytes = *static_cast<std::vector<std::uint8_t>*>(self->hidden.unknown.data1);
        const auto* p = static_cast<const std::uint8_t*>(data);
        try {
            bytes.insert(bytes.end(), p, p + size * count);
        } catch (const std::bad_alloc&) {
            SDL_SetError("out of memory");
            return 0;
        }
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> Image::encodePng() const {
    initImageLib();
    if (empty() || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
        log::warn("cannot encode an empty image as PNG");
        return std::nullopt;
    }
    try {
        // PNG keeps straight alpha
        Image straight = *this;
        straight.unpremultiply();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(straight.rgba.data(), width, height, 32, width * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
        if (!s) {
            log::warn(std::string("cannot encode a PNG: ") + SDL_GetError());
            return std::nullopt;
        }
        std::vector<std::uint8_t> bytes;
        SDL_RWops* rw = memoryWriter(bytes);
        const bool encoded = rw && IMG_SavePNG_RW(s, rw, 1) == 0;
        SDL_FreeSurface(s);
        if (!encoded || bytes.empty()) {
            log::warn(std::string("cannot encode a PNG: ") + IMG_GetError());
            return std::nullopt;
        }
        return bytes;
    } catch (const std::bad_alloc&) {
        log::warn("cannot encode a PNG of " + std::to_string(width) + " x " + std::to_string(height) +
                  ": out of memory");
        return std::nullopt;
    }
}

bool Image::savePng(const std::string& fullPath) const {
    // the whole file is made in memory first, then written in one checked, atomic step: a full
    // disk leaves the old file (or none) and a false, never a truncated picture
    // a picture goes into a folder that is there; it does not make folders on its way
    const std::filesystem::path folder = std::filesystem::path(fullPath).parent_path();
    if (std::error_code ec; !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        log::warn("cannot save image " + fullPath + ": no folder " + folder.string());
        return false;
    }
    const auto bytes = encodePng();
    if (!bytes) {
        log::warn("cannot save image " + fullPath);
        return false;
    }
    return FileUtils::writeAtomically(fullPath, bytes->data(), bytes->size());
}

}  // namespace engine
