// PNG decoding and encoding through libspng: every call has its own context and the library
// keeps nothing global, so pictures decode on several threads at once safely.
#include "PngCodec.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace engine::png {
namespace {

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Text, profiles and other side chunks of the game's own pictures are a few kilobytes: a file
// whose side chunks would take more is not one of its pictures
constexpr std::size_t kMaxSideChunkBytes = std::size_t(1) << 20;
constexpr std::size_t kMaxSideChunkCache = std::size_t(8) << 20;

struct ContextFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextFree>;

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

}  // namespace

bool hasSignature(const std::uint8_t* bytes, std::size_t size) {
    return size >= sizeof kSignature && std::equal(kSignature, kSignature + sizeof kSignature, bytes);
}

std::optional<std::pair<std::uint32_t, std::uint32_t>> claimedSize(const std::uint8_t* b, std::size_t n) {
    if (n < 24 || !hasSignature(b, n) || !std::equal(b + 12, b + 16, "IHDR")) return std::nullopt;
    return std::pair{bigEndian32(b + 16), bigEndian32(b + 20)};
}

Image decode(const std::uint8_t* bytes, std::size_t size, std::string& error) {
    Context ctx(spng_ctx_new(0));
    if (!ctx) {
        error = "out of memory";
        return {};
    }
    spng_set_image_limits(ctx.get(), std::uint32_t(Image::kMaxSide), std::uint32_t(Image::kMaxSide));
    spng_set_chunk_limits(ctx.get(), kMaxSideChunkBytes, kMaxSideChunkCache);
    std::size_t decodedSize = 0;
    int rc = spng_set_png_buffer(ctx.get(), bytes, size);
    spng_ihdr header{};
    if (rc == 0) rc = spng_get_ihdr(ctx.get(), &header);
    if (rc == 0) rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &decodedSize);
    if (rc != 0) {
        error = spng_strerror(rc);
        return {};
    }
    Image img;
    try {
        img.rgba.resize(decodedSize);
    } catch (...) {  // out of memory (the browser build can match catch-alls only)
        error = "out of memory";
        return {};
    }
    // a transparent colour (tRNS) becomes alpha, as every other picture has it
    rc = spng_decode_image(ctx.get(), img.rgba.data(), img.rgba.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (rc != 0) {
        error = spng_strerror(rc);
        return {};
    }
    img.width = int(header.width);
    img.height = int(header.height);
    return img;
}

std::optional<std::vector<std::uint8_t>> encode(const Image& straight, std::string& error) {
    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        error = "out of memory";
        return std::nullopt;
    }
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = std::uint32_t(straight.width);
    header.height = std::uint32_t(straight.height);
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int rc = spng_set_ihdr(ctx.get(), &header);
    if (rc == 0) {
        rc = spng_encode_image(ctx.get(), straight.rgba.data(),
                               std::size_t(straight.width) * std::size_t(straight.height) * 4, SPNG_FMT_PNG,
                               SPNG_ENCODE_FINALIZE);
    }
    if (rc != 0) {
        error = spng_strerror(rc);
        return std::nullopt;
    }
    std::size_t length = 0;
    void* buffer = spng_get_png_buffer(ctx.get(), &length, &rc);
    if (!buffer || rc != 0) {
        std::free(buffer);
        error = spng_strerror(rc);
        return std::nullopt;
    }
    // the buffer is the library's (malloc'd): copied out, then let go
    std::unique_ptr<void, decltype(&std::free)> owned(buffer, &std::free);
    try {
        const auto* p = static_cast<const std::uint8_t*>(buffer);
        return std::vector<std::uint8_t>(p, p + length);
    } catch (...) {  // out of memory (the browser build can match catch-alls only)
        error = "out of memory";
        return std::nullopt;
    }
}

}  // namespace engine::png
