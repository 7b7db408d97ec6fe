/*
 * Collects capsules and rectangles in node space and turns them into one untextured triangle batch
 * each time the node is drawn. Tint and opacity are applied during drawing, so changing them needs
 * no new shapes. Segments go into the batch before rectangles, so rectangles cover segments
 * whatever order they were added in. The joint bounds of all shapes decide whether the batch is
 * built at all.
 */
#include "engine/DrawNode.h"

#include <cmath>

#include "DrawUtil.h"

namespace engine {
namespace {

// Points along the half circle around `c` from direction `from` turning counter-clockwise by pi.
void halfCircle(std::vector<Vec2>& out, Vec2 c, float radius, float fromAngle, int steps) {
    // Both ends are included, giving steps + 1 points: 6 steps make 7 points, 30 degrees apart.
    for (int i = 0; i <= steps; ++i) {
        const float a = fromAngle + kPi * float(i) / float(steps);
        out.push_back({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius});
    }
}

// The radius is in node units, before any scaling by the transform. Radius 5 is raised to 6 steps,
// 21 gives 17, and 40 is capped at 24.
int stepsFor(float radius) {
    // enough points that the caps look round at the sizes the game draws
    return std::clamp(int(std::ceil(radius * 0.8f)), 6, 24);
}

}  // namespace

RefPtr<DrawNode> DrawNode::create() {
    auto d = make<DrawNode>();
    d->init();
    return d;
}

void DrawNode::drawSegment(Vec2 from, Vec2 to, float radius, Color4F color) {
    // A negative radius is stored as 0; such a segment is not drawn but still widens the bounds.
    segments_.push_back({from, to, radius > 0 ? radius : 0, color});
}

// With both ends equal, the two caps share a centre and form a full circle.
void DrawNode::drawDot(Vec2 at, float radius, Color4F color) { drawSegment(at, at, radius, color); }

void DrawNode::drawSolidRect(Vec2 origin, Vec2 dest, Color4F color) { rects_.push_back({origin, dest, color}); }

void DrawNode::clear() {
    segments_.clear();
    rects_.clear();
}

Rect DrawNode::localBounds() const {
    // Marks whether a first box was taken, so the zero starting values never pull the bounds
    // towards the origin: a lone rectangle from (10,10) to (20,20) gives just that box.
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    auto add = [&](float ax, float ay, float bx, float by) {
        if (!any) {
            x0 = ax, y0 = ay, x1 = bx, y1 = by;
            any = true;
        } else {
            x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
        }
    };
    for (const auto& s : segments_) {
        add(std::min(s.from.x, s.to.x) - s.radius, std::min(s.from.y, s.to.y) - s.radius,
            std::max(s.from.x, s.to.x) + s.radius, std::max(s.from.y, s.to.y) + s.radius);
    }
    for (const auto& r : rects_) {
        // The two corners may be given in any order, hence the min and max.
        add(std::min(r.a.x, r.b.x), std::min(r.a.y, r.b.y), std::max(r.a.x, r.b.x), std::max(r.a.y, r.b.y));
    }
    return any ? Rect(x0, y0, x1 - x0, y1 - y0) : Rect();
}

bool DrawNode::wouldDraw(const Rect& area, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) const {
    if (displayedOpacity == 0 || (segments_.empty() && rects_.empty())) return false;
    // The test covers all shapes together: if their joint box touches the area, even shapes lying
    // outside it are sent.
    return !detail::outsideArea(area, nodeToWorld, localBounds());
}

void DrawNode::draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    if (!wouldDraw(r.currentTargetRect(), nodeToWorld, displayedOpacity)) return;

    std::vector<Vertex> verts;
    std::vector<int> idx;
    std::vector<Vec2> outline;
    const Color3B tint = getColor();
    for (const auto& s : segments_) {
        if (s.radius <= 0) continue;
        const Color4B c = detail::vertexColor(s.color, tint, displayedOpacity);
        if (c.a == 0) continue;
        // a capsule: the band between the ends closed by two round caps, as one convex fan
        outline.clear();
        const Vec2 d = s.to - s.from;
        // A dot has no direction; any angle gives the same circle, so 0 will do.
        const float ang = d.length() > 0 ? std::atan2(d.y, d.x) : 0.f;
        const int steps = stepsFor(s.radius);
        // The caps run counter-clockwise and the gaps between them are the straight sides. From
        // (0,0) to (10,0) with radius 2, the first goes from (10,-2) to (10,2), the second from
        // (0,2) to (0,-2).
        halfCircle(outline, s.to, s.radius, ang - kPi / 2, steps);
        halfCircle(outline, s.from, s.radius, ang + kPi / 2, steps);
        const Vec2 centre = (s.from + s.to) * 0.5f;
        // Shapes share one vertex list, so indices must be offset by the vertices already in it.
        const int base = int(verts.size());
        verts.push_back({nodeToWorld.apply(centre), {}, c});
        for (Vec2 p : outline) verts.push_back({nodeToWorld.apply(p), {}, c});
        const int n = int(outline.size());
        for (int i = 0; i < n; ++i) {
            idx.push_back(base);
            idx.push_back(base + 1 + i);
            // The modulo joins the last outline point to the first, closing the fan.
            idx.push_back(base + 1 + (i + 1) % n);
        }
    }
    for (const auto& rc : rects_) {
        const Color4B c = detail::vertexColor(rc.color, tint, displayedOpacity);
        if (c.a == 0) continue;
        const int base = int(verts.size());
        verts.push_back({nodeToWorld.apply({rc.a.x, rc.a.y}), {}, c});
        verts.push_back({nodeToWorld.apply({rc.b.x, rc.a.y}), {}, c});
        verts.push_back({nodeToWorld.apply({rc.b.x, rc.b.y}), {}, c});
        verts.push_back({nodeToWorld.apply({rc.a.x, rc.b.y}), {}, c});
        // Two triangles sharing the diagonal from corner 0 to corner 2.
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    // Shapes that were all skipped, by zero radius or zero alpha, lead to no draw call.
    if (!idx.empty()) r.drawTriangles(nullptr, verts, idx, blend_);
}

}  // namespace engine
