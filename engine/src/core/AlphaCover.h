#pragma once

#include <memory>
#include <vector>

#include "core/PixelRect.h"

namespace engine {

struct Image;

/// Where a picture is wholly opaque and where wholly see-through, as a few large rectangles of
/// its texels (rows top-down). Each rectangle holds only such texels; parts of the picture may be
/// in none (this is a summary for skipping work, never the exact shape).
struct AlphaCover {
    int width = 0, height = 0;
    std::vector<PixelRect> opaque, clear;

    /// The summary of a premultiplied picture, or nullptr when it is too small to be worth one
    /// or has no such areas.
    static std::shared_ptr<const AlphaCover> of(const Image& image);
};

}  // namespace engine
