/*
 * Turns a page's outline picture into a map of walls once, then answers each tap with a mask of
 * the shape under it. The constructor thresholds the alpha and thickens the result with growMask;
 * regionAt moves a tap on a wall to open ground, floods from there and calls growMask again to win
 * back what the thickening took. The walls do not change after construction, so one tap does not
 * affect the next.
 */
#include "painting/RegionFill.h"

#include <algorithm>
#include <cstdlib>

using namespace engine;

// `mask` must hold width times height bytes, since both passes index it unchecked. With radius 2 a
// lone pixel at x 5 sets 3 to 7.
std::vector<std::uint8_t> growMask(const std::vector<std::uint8_t>& mask, int width, int height, int radius) {
    if (radius <= 0 || width <= 0 || height <= 0) return mask;
    // a square grows as a row pass and a column pass, each counting set pixels in a window
    std::vector<std::uint8_t> rows(mask.size(), 0), out(mask.size(), 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* in = &mask[std::size_t(y) * std::size_t(width)];
        std::uint8_t* to = &rows[std::size_t(y) * std::size_t(width)];
        int inWindow = 0;
        // One pixel short of a full window, because the loop adds in[x + radius] before it writes.
        for (int x = 0; x < std::min(radius, width); ++x) inWindow += in[x] != 0;
        for (int x = 0; x < width; ++x) {
            if (x + radius < width) inWindow += in[x + radius] != 0;
            if (x - radius - 1 >= 0) inWindow -= in[x - radius - 1] != 0;
            to[x] = inWindow > 0;
        }
    }
    for (int x = 0; x < width; ++x) {
        auto at = [&](const std::vector<std::uint8_t>& m, int y) { return m[std::size_t(y) * std::size_t(width) + std::size_t(x)]; };
        int inWindow = 0;
        for (int y = 0; y < std::min(radius, height); ++y) inWindow += at(rows, y) != 0;
        for (int y = 0; y < height; ++y) {
            if (y + radius < height) inWindow += at(rows, y + radius) != 0;
            if (y - radius - 1 >= 0) inWindow -= at(rows, y - radius - 1) != 0;
            out[std::size_t(y) * std::size_t(width) + std::size_t(x)] = inWindow > 0;
        }
    }
    return out;
}

RegionFill::RegionFill(const Image& lineArt, int sealRadius)
    : width_(lineArt.width), height_(lineArt.height), seal_(std::max(0, sealRadius)) {
    // Too few pixels leave the size 0 by 0, so regionAt returns before it indexes the empty wall_.
    if (lineArt.empty() || lineArt.rgba.size() < std::size_t(width_) * std::size_t(height_) * 4) {
        width_ = height_ = 0;
        return;
    }
    std::vector<std::uint8_t> lines(std::size_t(width_) * std::size_t(height_));
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i] = lineArt.rgba[i * 4 + 3] >= kLineAlpha;
    wall_ = growMask(lines, width_, height_, seal_);
}

// With a seal of 2, a line on columns 10 to 12 makes walls of 8 to 14; a flood from the left stops
// at 7 and the last widening, by 3, ends at 10, the line's first column.
std::vector<std::uint8_t> RegionFill::regionAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const auto index = [this](int px, int py) { return std::size_t(py) * std::size_t(width_) + std::size_t(px); };
    if (wall_[index(x, y)]) {
        // the open pixel nearest the point, ring by ring
        bool found = false;
        // The ring decides first, the squared distance only within it: (3, 3) at 18 is taken
        // before (4, 0) at 16.
        for (int r = 1; r <= kReach && !found; ++r) {
            int best = -1, bestX = 0, bestY = 0;
            for (int dy = -r; dy <= r; ++dy) {
                for (int dx = -r; dx <= r; ++dx) {
                    if (std::max(std::abs(dx), std::abs(dy)) != r) continue;
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_ || wall_[index(nx, ny)]) continue;
                    const int d = dx * dx + dy * dy;
                    if (best < 0 || d < best) best = d, bestX = nx, bestY = ny;
                }
            }
            if (best >= 0) x = bestX, y = bestY, found = true;
        }
        if (!found) return {};
    }
    std::vector<std::uint8_t> region(wall_.size(), 0);
    // a plain four-way flood over everything the walls leave open
    std::vector<std::pair<int, int>> open{{x, y}};
    // Marked when pushed, not when popped, so no pixel enters the stack twice.
    region[index(x, y)] = 1;
    while (!open.empty()) {
        const auto [px, py] = open.back();
        open.pop_back();
        const std::pair<int, int> next[] = {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}};
        for (const auto& [nx, ny] : next) {
            if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
            const std::size_t i = index(nx, ny);
            if (region[i] || wall_[i]) continue;
            region[i] = 1;
            open.emplace_back(nx, ny);
        }
    }
    // back out to the lines themselves: the seal's width, and one pixel under the line
    return growMask(region, width_, height_, seal_ + 1);
}
