#pragma once

#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"

namespace engine {

/// Line segments of a radius (drawn as capsules), filled dots and rectangles, in node space.
/// Colours are straight alpha; the node draws them premultiplied.
class DrawNode : public Node {
public:
    static RefPtr<DrawNode> create();
    void drawSegment(Vec2 from, Vec2 to, float radius, Color4F color);
    void drawDot(Vec2 at, float radius, Color4F color);
    void drawSolidRect(Vec2 origin, Vec2 dest, Color4F color);
    void clear();

    struct Segment { Vec2 from, to; float radius; Color4F color; };
    [[nodiscard]] const std::vector<Segment>& segments() const { return segments_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    [[nodiscard]] BlendFunc getBlendFunc() const { return blend_; }

    void draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;
    [[nodiscard]] bool wouldDraw(const Rect& area, const AffineTransform& nodeToWorld,
                                 std::uint8_t displayedOpacity) const override;
    [[nodiscard]] const char* typeName() const override { return "DrawNode"; }

    /// Filled rectangles (corners in node space).
    struct RectFill { Vec2 a, b; Color4F color; };
    [[nodiscard]] const std::vector<RectFill>& rects() const { return rects_; }
    /// The box holding everything drawn, in node space (empty when nothing is).
    [[nodiscard]] Rect localBounds() const;

private:
    std::vector<Segment> segments_;
    std::vector<RectFill> rects_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
