#include "core/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/AlphaCover.h"

namespace engine {

void DrawList::clear() {
    draws.clear();
    vertices.clear();
    indices.clear();
    covers.clear();
    holds.clear();
}

RecordedDraw& DrawList::add(RecordedDraw d, const Vertex* v, std::size_t nv, const int* idx, std::size_t ni) {
    d.v0 = std::uint32_t(vertices.size());
    d.nv = std::uint32_t(nv);
    vertices.insert(vertices.end(), v, v + nv);
    d.i0 = std::uint32_t(indices.size());
    d.ni = std::uint32_t(ni);
    indices.insert(indices.end(), idx, idx + ni);
    draws.push_back(d);
    return draws.back();
}

bool DrawList::sameSettings(std::size_t i, const DrawList& o, std::size_t j) const {
    const RecordedDraw& a = draws[i];
    const RecordedDraw& b = o.draws[j];
    return a.stamp == b.stamp && a.blendMode == b.blendMode && a.nearest == b.nearest && a.isClear == b.isClear &&
           a.colour == b.colour && a.nv == b.nv && a.ni == b.ni && a.clip == b.clip &&
           (a.ni == 0 || std::memcmp(&indices[a.i0], &o.indices[b.i0], sizeof(int) * a.ni) == 0);
}

bool DrawList::same(std::size_t i, const DrawList& o, std::size_t j) const {
    // bit for bit: a vertex that is the same number is painted the same
    return sameSettings(i, o, j) &&
           (draws[i].nv == 0 ||
            std::memcmp(&vertices[draws[i].v0], &o.vertices[o.draws[j].v0], sizeof(Vertex) * draws[i].nv) == 0);
}

bool DrawList::movedWithin(std::size_t i, const DrawList& o, std::size_t j, float tolerance) const {
    const RecordedDraw& a = draws[i];
    const RecordedDraw& b = o.draws[j];
    if (a.isClear || !sameSettings(i, o, j)) return false;
    for (std::uint32_t k = 0; k < a.nv; ++k) {
        const Vertex& u = vertices[a.v0 + k];
        const Vertex& v = o.vertices[b.v0 + k];
        if (u.color != v.color || u.uv.x != v.uv.x || u.uv.y != v.uv.y || !(std::fabs(u.pos.x - v.pos.x) <= tolerance) ||
            !(std::fabs(u.pos.y - v.pos.y) <= tolerance))
            return false;
    }
    return true;
}

namespace {

// how far inside its edges a pixel's centre must lie to be surely drawn (the rasteriser snaps
// corners to a finer grid than this), and a sample inside its texels to surely read only them
constexpr double kEdgeMargin = 1.0 / 64;
constexpr double kTexelMargin = 1.0 / 32;

// The whole pixels whose centres lie inside [a, b] by the margin: [first, last + 1).
std::pair<int, int> pixelsInside(double a, double b) {
    constexpr double kFar = 1e6;
    a = std::clamp(a, -kFar, kFar);
    b = std::clamp(b, -kFar, kFar);
    return {int(std::ceil(a + kEdgeMargin - 0.5)), int(std::floor(b - kEdgeMargin - 0.5)) + 1};
}

// A quad of two triangles over one axis-aligned rectangle, its texture laid on it without turning:
// its corners and the texture coordinate at each edge.
struct AxisQuad {
    float x0, x1, y0, y1;
    float u0, u1, v0, v1;  // u at x0 and x1, v at y0 and y1
    bool textureFollows = false;
};

bool axisQuad(const Vertex* v, const int* idx, AxisQuad& q) {
    q.x0 = q.x1 = v[0].pos.x;
    q.y0 = q.y1 = v[0].pos.y;
    for (int k = 1; k < 4; ++k) {
        q.x0 = std::min(q.x0, v[k].pos.x), q.x1 = std::max(q.x1, v[k].pos.x);
        q.y0 = std::min(q.y0, v[k].pos.y), q.y1 = std::max(q.y1, v[k].pos.y);
    }
    if (!(q.x0 < q.x1 && q.y0 < q.y1)) return false;
    int corners = 0;
    for (int k = 0; k < 4; ++k) {
        const bool left = v[k].pos.x == q.x0, right = v[k].pos.x == q.x1;
        const bool top = v[k].pos.y == q.y0, bottom = v[k].pos.y == q.y1;
        if (!(left || right) || !(top || bottom)) return false;
        corners |= 1 << ((right ? 1 : 0) + (bottom ? 2 : 0));
    }
    if (corners != 15) return false;
    // two triangles of three corners each that share a diagonal cover the rectangle once
    int uses[4] = {};
    for (int k = 0; k < 6; ++k) {
        if (idx[k] < 0 || idx[k] > 3) return false;
        ++uses[idx[k]];
    }
    for (int t = 0; t < 2; ++t)
        if (idx[3 * t] == idx[3 * t + 1] || idx[3 * t + 1] == idx[3 * t + 2] || idx[3 * t] == idx[3 * t + 2]) return false;
    int shared[2], ns = 0;
    for (int k = 0; k < 4; ++k) {
        if (uses[k] == 2 && ns < 2) shared[ns++] = k;
        else if (uses[k] != 1) return false;
    }
    if (ns != 2 || v[shared[0]].pos.x == v[shared[1]].pos.x || v[shared[0]].pos.y == v[shared[1]].pos.y) return false;
    // the texture follows the edges when u changes only across and v only down
    q.textureFollows = true;
    for (int k = 0; k < 4; ++k) {
        const bool left = v[k].pos.x == q.x0, top = v[k].pos.y == q.y0;
        const float u = v[k].uv.x, vv = v[k].uv.y;
        for (int o = 0; o < k; ++o) {
            if ((v[o].pos.x == v[k].pos.x && v[o].uv.x != u) || (v[o].pos.y == v[k].pos.y && v[o].uv.y != vv))
                q.textureFollows = false;
        }
        (left ? q.u0 : q.u1) = u;
        (top ? q.v0 : q.v1) = vv;
    }
    return true;
}

// The pixels along one axis whose samples read only texels [t0, t1) of a texture of n texels,
// where the texture coordinate runs from c0 at p0 to c1 at p1: bilinear sampling at texel
// position s reads the texels round s - 0.5 and s + 0.5, and past the texture's edges its edge
// texels.
std::pair<double, double> sampledWithin(double p0, double p1, double c0, double c1, int n, int t0, int t1) {
    constexpr double kBeyond = 1e9;
    const double s0 = t0 <= 0 ? -kBeyond : t0 + 0.5 + kTexelMargin;
    const double s1 = t1 >= n ? kBeyond : t1 - 0.5 - kTexelMargin;
    if (s0 > s1) return {1, 0};
    const double a0 = c0 * n, a1 = c1 * n;
    if (a0 == a1) return a0 >= s0 && a0 <= s1 ? std::pair{p0, p1} : std::pair{1.0, 0.0};
    // the pixel positions where the samples are s0 and s1
    const double q0 = p0 + (s0 - a0) * (p1 - p0) / (a1 - a0), q1 = p0 + (s1 - a0) * (p1 - p0) / (a1 - a0);
    return {std::max(p0, std::min(q0, q1)), std::min(p1, std::max(q0, q1))};
}

}  // namespace

void DrawList::findCovers(std::size_t i, CoverRule rule, const AlphaCover* texels) {
    RecordedDraw& d = draws[i];
    d.c0 = std::uint32_t(covers.size());
    d.nSolid = d.nClear = 0;
    if (d.isClear) {
        // a clear writes its whole clip
        if (rule == CoverRule::Overwrites && d.clip.pixels() > 0) covers.push_back(d.clip), d.nSolid = 1;
        return;
    }
    if (rule == CoverRule::Unknown || d.nv != 4 || d.ni != 6) return;
    const Vertex* v = &vertices[d.v0];
    AxisQuad q;
    if (!axisQuad(v, &indices[d.i0], q)) return;
    auto inClip = [&](double x0, double x1, double y0, double y1) {
        const auto [px0, px1] = pixelsInside(x0, x1);
        const auto [py0, py1] = pixelsInside(y0, y1);
        return PixelRect{px0, py0, px1 - px0, py1 - py0}.common(d.clip);
    };
    if (rule == CoverRule::Overwrites) {
        const PixelRect r = inClip(q.x0, q.x1, q.y0, q.y1);
        if (r.pixels() > 0) covers.push_back(r), d.nSolid = 1;
        return;
    }
    if (!texels || !q.textureFollows) return;
    const bool fullAlpha = std::all_of(v, v + 4, [](const Vertex& x) { return x.color.a == 255; });
    auto mapped = [&](const PixelRect& t) {
        const auto [x0, x1] = sampledWithin(q.x0, q.x1, q.u0, q.u1, texels->width, t.x, t.x + t.w);
        const auto [y0, y1] = sampledWithin(q.y0, q.y1, q.v0, q.v1, texels->height, t.y, t.y + t.h);
        return x0 < x1 && y0 < y1 ? inClip(x0, x1, y0, y1) : PixelRect{};
    };
    if (rule == CoverRule::Over && fullAlpha) {
        for (const PixelRect& t : texels->opaque)
            if (const PixelRect r = mapped(t); r.pixels() > 0) covers.push_back(r), ++d.nSolid;
    }
    for (const PixelRect& t : texels->clear)
        if (const PixelRect r = mapped(t); r.pixels() > 0) covers.push_back(r), ++d.nClear;
}

PixelRect drawBounds(const Vertex* v, std::size_t nv, const PixelRect& clip) {
    if (nv == 0) return {};
    float x0 = v[0].pos.x, x1 = x0, y0 = v[0].pos.y, y1 = y0;
    for (std::size_t i = 1; i < nv; ++i) {
        x0 = std::min(x0, v[i].pos.x);
        x1 = std::max(x1, v[i].pos.x);
        y0 = std::min(y0, v[i].pos.y);
        y1 = std::max(y1, v[i].pos.y);
    }
    if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return clip;
    constexpr float kFar = 1e6f;
    const int bx0 = int(std::floor(std::clamp(x0, -kFar, kFar))) - 1;
    const int by0 = int(std::floor(std::clamp(y0, -kFar, kFar))) - 1;
    const int bx1 = int(std::ceil(std::clamp(x1, -kFar, kFar))) + 1;
    const int by1 = int(std::ceil(std::clamp(y1, -kFar, kFar))) + 1;
    return PixelRect{bx0, by0, bx1 - bx0, by1 - by0}.common(clip);
}

}  // namespace engine
