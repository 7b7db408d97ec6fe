/*
 * Keeps lists of pixel rectangles short while areas are added to them or cut out of them.
 * addDamage() trades some extra pixels for fewer rectangles by replacing neighbours with their
 * hull, and cutOut() splits rectangles around a hole unless that costs too many pieces. Both
 * change the caller's list in place.
 */
#include "core/PixelRect.h"

#include <cstddef>

namespace engine {

namespace {
// merging two areas is worth it while their hull adds no more than this to the pair
constexpr long kMergeSlackPixels = 64 * 64;
constexpr std::size_t kMaxDamageRects = 6;
}  // namespace

void addDamage(std::vector<PixelRect>& rects, PixelRect r) {
    if (r.pixels() == 0) return;
    // Starts over after each merge, since the grown r may now reach rectangles it was too far from
    // before. Each merge removes one entry, so this ends. Two 10x10 areas 40 pixels apart merge:
    // their hull has 600 pixels, within 200 + 4096.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t k = 0; k < rects.size(); ++k) {
            const PixelRect u = rects[k].hull(r);
            if (u.pixels() <= rects[k].pixels() + r.pixels() + kMergeSlackPixels) {
                r = u;
                rects.erase(rects.begin() + long(k));
                merged = true;
                break;
            }
        }
    }
    rects.push_back(r);
    while (rects.size() > kMaxDamageRects) {
        // the pair whose hull grows the least becomes one
        std::size_t bi = 0, bj = 1;
        long best = -1;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                const long grow = rects[i].hull(rects[j]).pixels() - rects[i].pixels() - rects[j].pixels();
                if (best < 0 || grow < best) best = grow, bi = i, bj = j;
            }
        }
        rects[bi] = rects[bi].hull(rects[bj]);
        // bj is always greater than bi, so erasing it does not shift the merged entry.
        rects.erase(rects.begin() + long(bj));
    }
}

// Counts the resulting pieces first and builds them afterwards, so a refused cut leaves area
// untouched. A 4x4 hole at (3, 3) in a 10x10 square gives four pieces, three more than before, for
// 16 pixels removed: refused if minPixelsPerNewPiece is 6 (16 < 18).
bool cutOut(std::vector<PixelRect>& area, const PixelRect& cut, std::size_t maxPieces, long minPixelsPerNewPiece) {
    std::size_t pieces = 0;
    long removed = 0;
    for (const PixelRect& r : area) {
        const PixelRect c = r.common(cut);
        removed += c.pixels();
        if (c.pixels() == 0) ++pieces;
        else pieces += std::size_t(c.y > r.y) + std::size_t(c.y + c.h < r.y + r.h) + std::size_t(c.x > r.x) +
                       std::size_t(c.x + c.w < r.x + r.w);
    }
    if (pieces > maxPieces) return false;
    if (pieces > area.size() && removed < minPixelsPerNewPiece * long(pieces - area.size())) return false;
    std::vector<PixelRect> out;
    out.reserve(pieces);
    for (const PixelRect& r : area) {
        const PixelRect c = r.common(cut);
        if (c.pixels() == 0) {
            out.push_back(r);
            continue;
        }
        // the rows above and below the cut whole, the rest of its rows beside it
        if (c.y > r.y) out.push_back({r.x, r.y, r.w, c.y - r.y});
        if (c.y + c.h < r.y + r.h) out.push_back({r.x, c.y + c.h, r.w, r.y + r.h - c.y - c.h});
        if (c.x > r.x) out.push_back({r.x, c.y, c.x - r.x, c.h});
        if (c.x + c.w < r.x + r.w) out.push_back({c.x + c.w, c.y, r.x + r.w - c.x - c.w, c.h});
    }
    area = std::move(out);
    return true;
}

}  // namespace engine
