#pragma once

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine {

/// GL blend factors.
enum class BlendFactor : std::uint32_t {
    Zero, One, SrcColor, OneMinusSrcColor, SrcAlpha, OneMinusSrcAlpha,
    DstColor, OneMinusDstColor, DstAlpha, OneMinusDstAlpha,
};

/// A blend function in GL terms: result = src * srcFactor + dst * dstFactor.
struct BlendFunc {
    BlendFactor src = BlendFactor::One;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    constexpr bool operator==(const BlendFunc&) const = default;
    /// Premultiplied alpha (the default for textures drawn by the engine).
    static const BlendFunc ALPHA_PREMULTIPLIED;
    /// Straight alpha.
    static const BlendFunc ALPHA_NON_PREMULTIPLIED;
    static const BlendFunc ADDITIVE;
    static const BlendFunc DISABLE;
};

/// How one draw samples its texture: as the texture says (its own nearest-filtering flag), or
/// linear / nearest for this draw only, whatever other sprites of the same texture use.
enum class Sampling : std::uint8_t { Texture, Linear, Nearest };

/// One vertex: world position (design units), texture coordinates (0..1, v down), colour.
struct Vertex {
    Vec2 pos;
    Vec2 uv;
    Color4B color;
};

class RenderTexture;

/// What nodes draw through. The SDL renderer implements it; tests may use a null one.
/// Conventions: textures on the GPU are premultiplied, and so are vertex colours of draws whose
/// source factor is One (the default blend); the main frame's vertex coordinates are design units,
/// origin bottom left.
class Renderer {
public:
    virtual ~Renderer() = default;

    /// Starts a frame: the main frame target becomes current and is cleared (the director calls
    /// it before drawing the scene).
    virtual void beginFrame() {}
    /// Ends a frame (after the scene has been drawn, before the frame hook presents it).
    virtual void endFrame() {}
    /// Executes queued drawing now (drawing is batched otherwise); results are the same either way.
    virtual void flush() {}

    /// Draws triangles (three indices each) with a texture (nullptr: plain colour).
    virtual void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices,
                               const std::vector<int>& indices, BlendFunc blend) = 0;
    /// The same with a sampling of its own for this draw; renderers that cannot choose draw it as
    /// drawTriangles does.
    virtual void drawSampledTriangles(Texture* texture, const std::vector<Vertex>& vertices,
                                      const std::vector<int>& indices, BlendFunc blend, Sampling sampling) {
        (void)sampling;
        drawTriangles(texture, vertices, indices, blend);
    }
    /// Narrows drawing to a rectangle in world space (nested clips intersect).
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;

    /// Redirects drawing into a render target; vertex positions are then the target's pixels,
    /// origin bottom left. Nested begins stack.
    virtual void beginTarget(Texture* target) = 0;
    virtual void clearTarget(Color4F color) = 0;
    virtual void endTarget() = 0;
    /// The area of the current target in vertex coordinates (for culling what cannot show).
    [[nodiscard]] virtual Rect currentTargetRect() const = 0;

    /// Reads a render target's pixels back (rows top-down, premultiplied).
    [[nodiscard]] virtual Image readTarget(Texture* target) = 0;
    /// Whether blend functions other than plain alpha, additive and copy work (erasing into a
    /// picture needs them).
    [[nodiscard]] virtual bool supportsCustomBlends() const { return true; }
    /// Makes sure a texture has an up-to-date GPU copy.
    virtual void upload(Texture* /*texture*/) {}
};

/// A renderer that draws nothing (headless logic tests). Read-back gives transparent pixels.
class NullRenderer final : public Renderer {
public:
    void drawTriangles(Texture*, const std::vector<Vertex>&, const std::vector<int>&, BlendFunc) override { ++draws_; }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void beginTarget(Texture*) override {}
    void clearTarget(Color4F) override {}
    void endTarget() override {}
    [[nodiscard]] Rect currentTargetRect() const override { return {-1e9f, -1e9f, 2e9f, 2e9f}; }
    [[nodiscard]] Image readTarget(Texture* t) override;
    [[nodiscard]] long draws() const { return draws_; }
private:
    long draws_ = 0;
};

}  // namespace engine
