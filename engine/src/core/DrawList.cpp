#include "core/DrawList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

void DrawList::clear() {
    draws.clear();
    vertices.clear();
    indices.clear();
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
