#pragma once

#include "engine/Node.h"

namespace engine {

/// A node the size of the design area, placed by its bottom-left corner; it scales and rotates
/// about its centre unless its anchor point is set.
class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "Layer"; }
};

/// A layer filled with one colour.
class LayerColor : public Layer {
public:
    static RefPtr<LayerColor> create(Color4B color);
    static RefPtr<LayerColor> create(Color4B color, float width, float height);
    void draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;
    [[nodiscard]] bool wouldDraw(const Rect& area, const AffineTransform& nodeToWorld,
                                 std::uint8_t displayedOpacity) const override;
    [[nodiscard]] const char* typeName() const override { return "LayerColor"; }
};

/// The root of a screen. Exactly one runs at a time.
class Scene : public Node {
public:
    static RefPtr<Scene> create();
    bool init() override;
    [[nodiscard]] const char* typeName() const override { return "Scene"; }
};

}  // namespace engine
