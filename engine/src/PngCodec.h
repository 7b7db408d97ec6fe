#pragma once

// The one picture format the game reads and writes. Behind this small interface so that a build
// for another platform can put its own PNG library in its place; implemented on libspng in
// core/PngCodec.cpp, which keeps no state between calls, so any thread may decode at any time.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Texture.h"

namespace engine::png {

/// Whether the bytes start like a PNG file (its eight-byte signature).
[[nodiscard]] bool hasSignature(const std::uint8_t* bytes, std::size_t size);

/// The width and height a PNG's header claims, read before anything is decoded; nullopt when
/// the bytes are not a PNG or too short to say.
[[nodiscard]] std::optional<std::pair<std::uint32_t, std::uint32_t>> claimedSize(const std::uint8_t* bytes,
                                                                                  std::size_t size);

/// Decodes a whole PNG into straight RGBA, 8 bits a channel, rows top-down. The caller has
/// checked the claimed size; the decoder refuses anything larger than Image::kMaxSide a side
/// too. An empty image and the reason in `error` on failure.
[[nodiscard]] Image decode(const std::uint8_t* bytes, std::size_t size, std::string& error);

/// The PNG file (8-bit RGBA, no interlace) of straight-alpha pixels; nullopt and the reason in
/// `error` on failure.
[[nodiscard]] std::optional<std::vector<std::uint8_t>> encode(const Image& straight, std::string& error);

}  // namespace engine::png
