#include "core/AlphaCover.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/Texture.h"

namespace engine {

namespace {
// pictures smaller than this cost too little to draw for a summary to pay (it takes about a
// millisecond for a whole screen's picture, on the thread that makes the texture)
constexpr long kMinPixels = 256 * 256;
// the texels of a cell share one verdict
constexpr int kCell = 4;
// the largest rectangles of each kind are kept
constexpr std::size_t kMaxRects = 8;

enum Verdict : std::uint8_t { kMixed, kOpaque, kClear };

// Rectangles of cells of one verdict: runs of a row that repeat exactly on the rows below grow
// downwards.
std::vector<PixelRect> rectsOf(const std::vector<std::uint8_t>& cells, int gw, int gh, Verdict want) {
    std::vector<PixelRect> done, open;
    for (int gy = 0; gy <= gh; ++gy) {
        std::vector<PixelRect> runs;
        for (int gx = 0; gy < gh && gx < gw;) {
            if (cells[std::size_t(gy) * std::size_t(gw) + std::size_t(gx)] != want) {
                ++gx;
                continue;
            }
            const int x0 = gx;
            while (gx < gw && cells[std::size_t(gy) * std::size_t(gw) + std::size_t(gx)] == want) ++gx;
            runs.push_back({x0, gy, gx - x0, 1});
        }
        std::vector<PixelRect> next;
        for (PixelRect& r : runs) {
            const auto same = std::find_if(open.begin(), open.end(), [&](const PixelRect& o) { return o.x == r.x && o.w == r.w; });
            if (same != open.end()) {
                r.y = same->y;
                r.h = same->h + 1;
                open.erase(same);
            }
            next.push_back(r);
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    // each grows as far as its kind goes every way, so that neighbours overlap instead of leaving
    // a seam between them that samples across both
    auto is = [&](int gx, int gy) { return cells[std::size_t(gy) * std::size_t(gw) + std::size_t(gx)] == want; };
    auto rowIs = [&](const PixelRect& r, int gy) {
        for (int gx = r.x; gx < r.x + r.w; ++gx)
            if (!is(gx, gy)) return false;
        return true;
    };
    auto columnIs = [&](const PixelRect& r, int gx) {
        for (int gy = r.y; gy < r.y + r.h; ++gy)
            if (!is(gx, gy)) return false;
        return true;
    };
    for (PixelRect& r : done) {
        while (r.y > 0 && rowIs(r, r.y - 1)) --r.y, ++r.h;
        while (r.y + r.h < gh && rowIs(r, r.y + r.h)) ++r.h;
        while (r.x > 0 && columnIs(r, r.x - 1)) --r.x, ++r.w;
        while (r.x + r.w < gw && columnIs(r, r.x + r.w)) ++r.w;
    }
    std::sort(done.begin(), done.end(), [](const PixelRect& a, const PixelRect& b) { return a.pixels() > b.pixels(); });
    // one inside another adds nothing
    std::vector<PixelRect> kept;
    for (const PixelRect& r : done)
        if (std::none_of(kept.begin(), kept.end(), [&](const PixelRect& k) { return k.common(r) == r; })) kept.push_back(r);
    done = std::move(kept);
    if (done.size() > kMaxRects) done.resize(kMaxRects);
    return done;
}

}  // namespace

std::shared_ptr<const AlphaCover> AlphaCover::of(const Image& image) {
    const int w = image.width, h = image.height;
    if (image.empty() || long(w) * long(h) < kMinPixels || image.rgba.size() < std::size_t(w) * std::size_t(h) * 4)
        return nullptr;
    const int gw = (w + kCell - 1) / kCell, gh = (h + kCell - 1) / kCell;
    // per cell, the bits every texel has and the bits any texel has
    std::vector<std::uint32_t> all(std::size_t(gw) * std::size_t(gh), ~0u), any(all.size(), 0u);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = &image.rgba[std::size_t(y) * std::size_t(w) * 4];
        const std::size_t cellRow = std::size_t(y / kCell) * std::size_t(gw);
        for (int gx = 0; gx < gw; ++gx) {
            std::uint32_t a = ~0u, o = 0;
            for (int x = gx * kCell, x1 = std::min(w, x + kCell); x < x1; ++x) {
                std::uint32_t texel;
                std::memcpy(&texel, row + std::size_t(x) * 4, 4);
                a &= texel;
                o |= texel;
            }
            all[cellRow + std::size_t(gx)] &= a;
            any[cellRow + std::size_t(gx)] |= o;
        }
    }
    // a texel's alpha byte, wherever it lies in a word
    const std::uint32_t alpha = [] {
        const std::uint8_t bytes[4] = {0, 0, 0, 255};
        std::uint32_t m;
        std::memcpy(&m, bytes, 4);
        return m;
    }();
    std::vector<std::uint8_t> opaque(all.size()), clear(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        opaque[i] = (all[i] & alpha) == alpha;
        // what a see-through texel adds to the target: nothing only when it is all zero
        clear[i] = any[i] == 0;
    }
    std::vector<std::uint8_t> cells(opaque.size());
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i] = opaque[i] ? kOpaque : clear[i] ? kClear : kMixed;
    auto cover = std::make_shared<AlphaCover>();
    cover->width = w;
    cover->height = h;
    const PixelRect picture{0, 0, w, h};
    for (auto [verdict, out] : {std::pair{kOpaque, &cover->opaque}, std::pair{kClear, &cover->clear}}) {
        for (const PixelRect& c : rectsOf(cells, gw, gh, verdict))
            out->push_back(PixelRect{c.x * kCell, c.y * kCell, c.w * kCell, c.h * kCell}.common(picture));
    }
    if (cover->opaque.empty() && cover->clear.empty()) return nullptr;
    return cover;
}

}  // namespace engine
