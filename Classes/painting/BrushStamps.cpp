/*
 * Turns a list of points into one batch of textured quads and hands it to the renderer with the
 * brush's own blend function.
 */
#include "painting/BrushStamps.h"

using namespace engine;

void drawBrushStamps(const Sprite& brush, const std::vector<Vec2>& points) {
    Texture* texture = brush.getTexture();
    if (!texture || points.empty() || !brush.isVisible()) return;
    const Size size = brush.getContentSize();
    const Rect& rect = brush.getTextureRect();
    const float tw = float(texture->width()), th = float(texture->height());
    // Rules out a division by zero in the texture coordinates below, and a brush with no area.
    if (size.width <= 0 || size.height <= 0 || tw <= 0 || th <= 0) return;
    const float u0 = rect.minX() / tw, u1 = rect.maxX() / tw, v0 = rect.minY() / th, v1 = rect.maxY() / th;
    const Color3B c = brush.getColor();
    const unsigned o = brush.getOpacity();
    // the engine's textures and vertex colours are premultiplied
    const Color4B colour{std::uint8_t((c.r * o + 127) / 255), std::uint8_t((c.g * o + 127) / 255),
                         std::uint8_t((c.b * o + 127) / 255), std::uint8_t(o)};
    const float hw = size.width / 2, hh = size.height / 2;

    // The buffers keep their capacity between calls, so a long stroke does not allocate on every
    // move; being shared, they rule out drawing from two threads at once.
    static std::vector<Vertex> vertices;
    static std::vector<int> indices;
    vertices.clear();
    indices.clear();
    vertices.reserve(points.size() * 4);
    indices.reserve(points.size() * 6);
    for (Vec2 p : points) {
        // i is the quad's first vertex: for the second point it is 4, giving the triangles 4-5-6
        // and 4-6-7.
        const int i = int(vertices.size());
        // bottom-left, bottom-right, top-right, top-left (v runs downwards)
        vertices.push_back({{p.x - hw, p.y - hh}, {u0, v1}, colour});
        vertices.push_back({{p.x + hw, p.y - hh}, {u1, v1}, colour});
        vertices.push_back({{p.x + hw, p.y + hh}, {u1, v0}, colour});
        vertices.push_back({{p.x - hw, p.y + hh}, {u0, v0}, colour});
        indices.insert(indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    }
    Director::instance().getRenderer().drawTriangles(texture, vertices, indices, brush.getBlendFunc());
}
