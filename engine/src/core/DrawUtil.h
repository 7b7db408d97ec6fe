#pragma once

// Small drawing helpers shared by the node types (not part of the public API).
#include <cstdint>

#include "engine/Math.h"
#include "engine/Renderer.h"

namespace engine::detail {

/// A premultiplied vertex colour: `base` tinted by `tint`, faded by `opacity`.
inline Color4B vertexColor(Color3B tint, std::uint8_t opacity, Color4B base = Color4B::WHITE) {
    const unsigned a = (unsigned(base.a) * opacity + 127) / 255;
    auto ch = [a](unsigned b, unsigned t) { return std::uint8_t((b * t / 255u * a + 127) / 255u); };
    return {ch(base.r, tint.r), ch(base.g, tint.g), ch(base.b, tint.b), std::uint8_t(a)};
}

/// A premultiplied vertex colour from a float colour, tint and opacity.
inline Color4B vertexColor(Color4F c, Color3B tint, std::uint8_t opacity) {
    auto clamp01 = [](float v) { return v < 0 ? 0.f : (v > 1 ? 1.f : v); };
    const float a = clamp01(c.a) * (opacity / 255.f);
    auto ch = [&](float v, std::uint8_t t) { return std::uint8_t(clamp01(v) * (t / 255.f) * a * 255.f + 0.5f); };
    return {ch(c.r, tint.r), ch(c.g, tint.g), ch(c.b, tint.b), std::uint8_t(a * 255.f + 0.5f)};
}

/// Whether a node-space rectangle under `m` lies wholly outside an area (touching is inside).
inline bool outsideArea(const Rect& area, const AffineTransform& m, const Rect& local) {
    const Rect box = m.applyToRect(local);
    return box.maxX() < area.minX() || box.minX() > area.maxX() || box.maxY() < area.minY() ||
           box.minY() > area.maxY();
}

/// Texture coordinates of a quad: u left→right, v top→bottom.
struct QuadUV {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

/// Draws the node-space rectangle (0,0)-(size) under `m` with a texture (or plain colour).
void drawQuad(Renderer& r, Texture* texture, const AffineTransform& m, Size size, QuadUV uv, Color4B color,
              BlendFunc blend, Sampling sampling = Sampling::Texture);

}  // namespace engine::detail
