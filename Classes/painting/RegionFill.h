#pragma once

#include <cstdint>
#include <vector>

#include "engine/Engine.h"

/// The colouring book's magic fill: finds the region of a page that a tap lies in, bounded by
/// the page's outlines. The outlines are first thickened by a seal of a few pixels, so that a gap
/// of a pixel or two in a line does not let the fill run into the next shape; the region found
/// is then widened again by the seal and a pixel more, so that it reaches in under its outlines
/// and no white seam shows between the fill and the line. The region never crosses an outline
/// thicker than one pixel more than the seal's width.
class RegionFill {
public:
    /// `lineArt` is the page's outline picture (rows top down); a pixel with at least
    /// `kLineAlpha` alpha is part of a line.
    RegionFill(const engine::Image& lineArt, int sealRadius = kSealRadius);

    /// The region around pixel (x, y) (rows top down): one byte a pixel, 1 where the fill goes,
    /// row by row. A point on an outline takes the shape nearest to it within `kReach` pixels (a
    /// small finger lands on the lines often). Empty when the point lies outside the picture or
    /// deep in a line.
    [[nodiscard]] std::vector<std::uint8_t> regionAt(int x, int y) const;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    static constexpr std::uint8_t kLineAlpha = 96;
    static constexpr int kSealRadius = 2;
    static constexpr int kReach = 8;

private:
    int width_ = 0, height_ = 0, seal_ = 0;
    /// 1 where the thickened outlines stand.
    std::vector<std::uint8_t> wall_;
};

/// The square neighbourhood maximum of a mask (1 within `radius` pixels, in both directions, of a
/// set pixel): how RegionFill thickens lines and widens a region.
std::vector<std::uint8_t> growMask(const std::vector<std::uint8_t>& mask, int width, int height, int radius);
