/*
 * Defines the shared colour constants and the geometry for rectangles and affine transforms. The
 * functions keep no state, and degenerate input gives a defined result instead of a division by
 * zero.
 */
#include "engine/Math.h"

namespace engine {

const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};
const Color3B Color3B::RED{255, 0, 0};
const Color3B Color3B::GREEN{0, 255, 0};
const Color3B Color3B::BLUE{0, 0, 255};
const Color3B Color3B::YELLOW{255, 255, 0};
const Color3B Color3B::ORANGE{255, 127, 0};
const Color3B Color3B::GRAY{166, 166, 166};

const Color4B Color4B::WHITE{255, 255, 255, 255};
const Color4B Color4B::BLACK{0, 0, 0, 255};
const Color4B Color4B::TRANSPARENT{0, 0, 0, 0};

Rect Rect::unionWith(const Rect& r) const {
    // An empty rectangle adds nothing, not even its position, so a union can be built up starting
    // from an empty one.
    if (empty()) return r;
    if (r.empty()) return *this;
    float x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
    float x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
    return {x0, y0, x1 - x0, y1 - y0};
}

AffineTransform AffineTransform::inverted() const {
    float det = a * d - b * c;
    // a collapsed node (scale 0) has no inverse; map everything far away so nothing hits it
    if (det == 0 || !std::isfinite(det)) return {0, 0, 0, 0, -1e30f, -1e30f};
    float inv = 1.0f / det;
    // For scale 2 and tx 10, det is 4 and the inverse has scale 0.5 and tx -5, which takes 14 back
    // to 2.
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

// Rotation can make any corner the outermost, so all four are mapped and the upright box around
// them is returned.
Rect AffineTransform::applyToRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                 apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect fitCentred(Size outer, Size shape) {
    if (outer.width <= 0 || outer.height <= 0 || shape.width <= 0 || shape.height <= 0) return {};
    // The smaller ratio keeps both sides inside: a 50x50 shape in 200x100 gets scale 2 and lands
    // at x 50, y 0.
    const float scale = std::min(outer.width / shape.width, outer.height / shape.height);
    const Size fit{shape.width * scale, shape.height * scale};
    return {(outer.width - fit.width) / 2, (outer.height - fit.height) / 2, fit.width, fit.height};
}

}  // namespace engine
