#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace host {

/// The parent's copy of a picture the game made: the game's screenshots and photos are the whole
/// 768 x 1024 frame with most of it transparent, which a gallery shows as a small picture lost
/// in black or a checkerboard. The copy is cut to the picture's opaque area (with a small
/// margin) and laid on a soft background, so it is opaque throughout. A picture with nothing
/// opaque in it is kept whole, on the background.
engine::Image parentCopyOf(const engine::Image& picture);

/// The soft background of the parent's copies.
inline constexpr engine::Color4B kCopyBackground{255, 243, 248, 255};
/// The margin kept around the opaque area, in pixels.
inline constexpr int kCopyMargin = 16;

/// A small copy of `picture`, at most `side` pixels each way (its shape kept), for a notice.
engine::Image thumbnailOf(const engine::Image& picture, int side);

/// Copies the PNG file `source` for the parent (parentCopyOf) into `folder` (created if needed)
/// as "Tiara-YYYYMMDD-HHMMSS.png", adding "-2", "-3", … when that name is taken: written whole
/// to a temporary file in that folder, then renamed without replacing any file. Returns the new
/// file's path and fills `thumbnail` (at most `thumbnailSide` pixels each way), or "" with
/// `error` set and nothing left behind.
std::string copyPictureForParent(const std::string& source, const std::string& folder, engine::Image& thumbnail,
                                 int thumbnailSide, std::string& error);

/// A digest of a file's bytes (0 when it cannot be read): two shares of the same picture give
/// the same digest.
std::uint64_t fileDigest(const std::string& path);

}  // namespace host
