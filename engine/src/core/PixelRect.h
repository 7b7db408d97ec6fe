#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

/// A rectangle of whole pixels of a render target (origin top left); empty when w or h <= 0.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    constexpr bool operator==(const PixelRect&) const = default;

    [[nodiscard]] constexpr long pixels() const { return w > 0 && h > 0 ? long(w) * long(h) : 0; }
    /// The pixels both share (empty, never negative, when they share none).
    [[nodiscard]] constexpr PixelRect common(const PixelRect& o) const {
        const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
        const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    [[nodiscard]] constexpr bool overlaps(const PixelRect& o) const { return common(o).pixels() > 0; }
    /// The smallest rectangle holding both.
    [[nodiscard]] constexpr PixelRect hull(const PixelRect& o) const {
        const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
        const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

/// Adds an area to a frame's damage. Each damaged area costs a pass over the frame's draws, so
/// areas close together become one and there are never more than a few.
void addDamage(std::vector<PixelRect>& rects, PixelRect r);

/// Takes `cut` out of an area made of rectangles that do not overlap, unless that would leave it
/// in more than `maxPieces` of them or would take out less than `minPixelsPerNewPiece` for each
/// piece it adds (then it stays as it was). False when it was not cut.
bool cutOut(std::vector<PixelRect>& area, const PixelRect& cut, std::size_t maxPieces, long minPixelsPerNewPiece = 0);

}  // namespace engine
