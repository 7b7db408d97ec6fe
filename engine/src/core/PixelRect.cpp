#include "core/PixelRect.h"

namespace engine {

namespace {
// merging two areas is worth it while their hull adds no more than this to the pair
constexpr long kMergeSlackPixels = 64 * 64;
constexpr std::size_t kMaxDamageRects = 6;
}  // namespace

void addDamage(std::vector<PixelRect>& rects, PixelRect r) {
    if (r.pixels() == 0) return;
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
        rects.erase(rects.begin() + long(bj));
    }
}

}  // namespace engine
