/*
 * Draws a node's subtree around a rectangular hole by visiting it once per non-empty band, each
 * visit clipped to that band.
 */
#include "painting/HoleClipNode.h"

#include <algorithm>

using namespace engine;

RefPtr<HoleClipNode> HoleClipNode::create(const Rect& hole) {
    auto n = make<HoleClipNode>();
    n->init();
    n->setHole(hole);
    return n;
}

void HoleClipNode::visit(Renderer& r, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) {
    if (hole_.empty() || !isDrawnWithChildren()) {
        Node::visit(r, parentToWorld, parentOpacity);
        return;
    }
    // four bands around the hole, side by side without overlap: below, above, left, right
    const Rect h = (parentToWorld * nodeToParentTransform()).applyToRect(hole_);
    const Rect all = r.currentTargetRect();
    const float x0 = all.minX(), x1 = all.maxX(), y0 = all.minY(), y1 = all.maxY();
    const float hx0 = std::clamp(h.minX(), x0, x1), hx1 = std::clamp(h.maxX(), x0, x1);
    const float hy0 = std::clamp(h.minY(), y0, y1), hy1 = std::clamp(h.maxY(), y0, y1);
    // On a 768 x 1024 target a hole from (100, 200) to (300, 500) gives bands of 768 x 200, 768 x
    // 524, 100 x 300 and 468 x 300. The hole is clamped to the target, so one that covers it all
    // leaves four empty bands and nothing is drawn.
    const Rect bands[] = {
        {x0, y0, x1 - x0, hy0 - y0},
        {x0, hy1, x1 - x0, y1 - hy1},
        {x0, hy0, hx0 - x0, hy1 - hy0},
        {hx1, hy0, x1 - hx1, hy1 - hy0},
    };
    for (const Rect& band : bands) {
        if (band.empty()) continue;
        r.pushClip(band);
        Node::visit(r, parentToWorld, parentOpacity);
        r.popClip();
    }
}
