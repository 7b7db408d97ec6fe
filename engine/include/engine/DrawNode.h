#pragma once

#include <vector>

#include "engine/Node.h"
#include "engine/Renderer.h"

namespace engine {

/// Line segments of a radius (drawn as capsules) and filled dots, in node space.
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
    [[nodiscard]] const char* typeName() const override { return "DrawNode"; }

private:
    std::vector<Segment> segments_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
