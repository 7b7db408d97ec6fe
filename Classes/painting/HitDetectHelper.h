#pragma once

#include <array>
#include <cstdint>

#include "engine/Engine.h"

/// The pixel-accurate hit test: does a point of a sprite fall on a visible pixel of its image?
/// The answer is what the sprite would draw there, unrotated and unskewed at its own scale and
/// opacity: any non-zero channel is a hit (no alpha threshold); outside its rectangle, or for an
/// invisible or fully transparent sprite, no.
///
/// The texel comes from the texture's decoded pixels (Sprite::texelAt), which gives the GPU's
/// answer without a read-back stall. A texture with no CPU pixels (a render target, or a copy
/// dropped after upload) is drawn into the shared 1 x 1 target instead and the pixel read back.
/// Game thread only.
class HitDetectHelper {
public:
    /// Reads and holds the pixel of one test.
    class HitDetectHelperNode : public engine::Node {
    public:
        /// A node reading at framebuffer pixel `point` (the shared node reads (0, 0)).
        static engine::RefPtr<HitDetectHelperNode> create(engine::Vec2 point);
        bool init(engine::Vec2 point);
        /// Clears the pixel and the read flag.
        void reset();
        /// Channel `index` of the pixel (0 red .. 3 alpha); above 3 logs "Out of bounds." and is 0.
        [[nodiscard]] std::uint8_t getPixelValue(int index) const;
        /// Reads what `sprite` draws at `nodePoint` of its own space: from the CPU pixels, else
        /// from the framebuffer pixel of the target currently being drawn into.
        void readPixel(const engine::Sprite& sprite, engine::Vec2 nodePoint);
        [[nodiscard]] bool getPixelRead() const { return pixelRead_; }
        void setPixelRead(bool read) { pixelRead_ = read; }
        [[nodiscard]] engine::Vec2 getPixelPoint() const { return pixelPoint_; }
        void setPixelPoint(engine::Vec2 p) { pixelPoint_ = p; }
        [[nodiscard]] const char* typeName() const override { return "HitDetectHelperNode"; }

    private:
        void readFramebufferPixel();
        std::array<std::uint8_t, 4> pixel_{};
        bool pixelRead_ = false;
        engine::Vec2 pixelPoint_;
    };

    /// Whether `sprite` has a visible pixel at `point`, given in the sprite's own node space
    /// (origin at the bottom left of its content). Position, anchor, rotations and skews are as
    /// before afterwards.
    static bool hitTest(engine::Sprite* sprite, engine::Vec2 point);
    /// Makes the reading node now (it lives for the rest of the run), so that the first test of
    /// a drag allocates nothing.
    static void prepare();

    /// The 1 x 1 target of the drawn test (made on first need, kept for the run).
    static engine::RefPtr<engine::RenderTexture> _sharedRenderTexture;
    /// The reading node (made on the first test, reused).
    static engine::RefPtr<HitDetectHelperNode> _helperNode;
};
