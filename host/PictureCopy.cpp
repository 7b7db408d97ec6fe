/*
 * Turns a saved picture into an opaque, cropped PNG under a fresh name. copyPictureForParent
 * drives the chain: read the bytes, decode, crop and blend onto the background, encode, create the
 * folder, write, then shrink the result for the notice. A failure before the write sets the error
 * text and returns an empty path, and the folder is not touched until the whole PNG is in memory.
 * The functions share no state.
 */
#include "PictureCopy.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/FileUtils.h"

namespace fs = std::filesystem;
using engine::Color4B;
using engine::Image;

namespace host {
namespace {

// a pixel this faint is the soft edge of a stroke's shadow, not part of the picture
constexpr std::uint8_t kOpaqueEnough = 8;

// An empty file that opens gives ok = true and no bytes, so callers must test ok, not the size, to
// learn whether the read worked.
std::vector<std::uint8_t> readAll(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes;
    if (in) bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    ok = in.is_open() && !in.bad();
    return bytes;
}

}  // namespace

Image parentCopyOf(const Image& source) {
    Image picture = source;
    // The blend below multiplies by alpha itself, so it needs straight colours; premultiplied ones
    // would be darkened twice.
    picture.unpremultiply();
    // The box starts inside out, so the first pixel kept sets all four sides, and right stays -1
    // when there is none.
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.rgba[(std::size_t(y) * std::size_t(picture.width) + std::size_t(x)) * 4 + 3] < kOpaqueEnough) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) {
        left = top = 0;
        right = picture.width - 1;
        bottom = picture.height - 1;
    } else {
        // The margin is clamped to the picture: a left edge at 10 would go to -6 and becomes 0.
        left = std::max(0, left - kCopyMargin);
        top = std::max(0, top - kCopyMargin);
        right = std::min(picture.width - 1, right + kCopyMargin);
        bottom = std::min(picture.height - 1, bottom + kCopyMargin);
    }
    // Both edges are inclusive, hence the + 1: columns 20 to 119 make a width of 100.
    Image out = Image::filled(right - left + 1, bottom - top + 1, kCopyBackground);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* from =
                &picture.rgba[(std::size_t(y + top) * std::size_t(picture.width) + std::size_t(x + left)) * 4];
            std::uint8_t* to = &out.rgba[(std::size_t(y) * std::size_t(out.width) + std::size_t(x)) * 4];
            const unsigned a = from[3];
            // Here to[c] still holds the background. Adding 127 rounds to nearest: 200 at alpha
            // 128 over 255 gives (25600 + 32385 + 127) / 255 = 227.
            for (int c = 0; c < 3; ++c) to[c] = std::uint8_t((from[c] * a + to[c] * (255 - a) + 127) / 255);
            to[3] = 255;
        }
    }
    return out;
}

Image thumbnailOf(const Image& picture, int side) {
    if (picture.empty() || side <= 0) return {};
    // The cap at 1 keeps a small picture at its own size. A 600 x 900 picture with side 90 scales
    // by 0.1 to 60 x 90.
    const float scale = std::min(1.0f, float(side) / float(std::max(picture.width, picture.height)));
    const int w = std::max(1, int(float(picture.width) * scale + 0.5f));
    const int h = std::max(1, int(float(picture.height) * scale + 0.5f));
    Image out = Image::filled(w, h, kCopyBackground);
    out.premultiplied = picture.premultiplied;
    // each small pixel is the mean of the picture's pixels it covers
    for (int y = 0; y < h; ++y) {
        // Neighbouring ranges meet without gap or overlap: 10 rows shrunk to 4 are split as 0-1,
        // 2-4, 5-6 and 7-9. At least one row is taken, so n below cannot be zero.
        const int y0 = y * picture.height / h, y1 = std::max(y0 + 1, (y + 1) * picture.height / h);
        for (int x = 0; x < w; ++x) {
            const int x0 = x * picture.width / w, x1 = std::max(x0 + 1, (x + 1) * picture.width / w);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint8_t* p = &picture.rgba[(std::size_t(sy) * std::size_t(picture.width) + std::size_t(sx)) * 4];
                    for (int c = 0; c < 4; ++c) sum[c] += p[c];
                }
            }
            const unsigned n = unsigned((y1 - y0) * (x1 - x0));
            std::uint8_t* to = &out.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) to[c] = std::uint8_t((sum[c] + n / 2) / n);
        }
    }
    return out;
}

std::string copyPictureForParent(const std::string& source, const std::string& folder, Image& thumbnail,
                                 int thumbnailSide, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(source, ec)) {
        error = "no picture at " + source;
        return {};
    }
    bool read = false;
    const std::vector<std::uint8_t> bytes = readAll(source, read);
    if (!read) {
        error = "cannot read " + source;
        return {};
    }
    const Image picture = Image::decode(bytes, source);
    if (picture.empty()) {
        error = "cannot decode " + source;
        return {};
    }
    const Image copy = parentCopyOf(picture);
    const auto png = copy.encodePng();
    if (!png) {
        error = "cannot encode the copy of " + source;
        return {};
    }
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot create " + folder + ": " + ec.message();
        return {};
    }
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string("Tiara-") + stamp;
    // The first try has no suffix; n = 2 gives "-2" before the extension.
    auto nameFor = [&base](int n) { return base + (n == 1 ? "" : "-" + std::to_string(n)) + ".png"; };
    const std::string path =
        engine::FileUtils::writeUnderNewName(folder, nameFor, 999, png->data(), png->size(), error);
    // Made from the cropped copy, and only after a successful write; on failure the caller's
    // thumbnail stays as it was.
    if (!path.empty()) thumbnail = thumbnailOf(copy, thumbnailSide);
    return path;
}

std::uint64_t fileDigest(const std::string& path) {
    bool read = false;
    const std::vector<std::uint8_t> bytes = readAll(path, read);
    if (!read) return 0;
    // FNV-1a: plenty to tell two screenshots apart
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : bytes) h = (h ^ b) * 1099511628211ull;
    // An empty file gives the starting value, which is not the 0 of an unreadable one.
    return h ^ bytes.size();
}

}  // namespace host
