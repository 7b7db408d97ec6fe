#pragma once

#include <optional>
#include <string>

#include "engine/Node.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

/// An image on screen. Content size = the image's size (or its texture rect).
class Sprite : public Node {
public:
    /// An empty sprite anchored at its centre (use the create functions).
    Sprite();
    /// A sprite of an image file found through FileUtils. A missing or broken file logs one line
    /// and gives an empty sprite (size 0, draws nothing) rather than nullptr.
    static RefPtr<Sprite> create(const std::string& fileName);
    /// A sprite of part of an image file (rect in pixels, origin top left).
    static RefPtr<Sprite> create(const std::string& fileName, const Rect& rect);
    static RefPtr<Sprite> createWithTexture(Texture* texture);
    static RefPtr<Sprite> createWithTexture(Texture* texture, const Rect& rect);
    /// An empty sprite.
    static RefPtr<Sprite> create();

    /// Swaps the image by file name; the content size follows the new image.
    void setTexture(const std::string& fileName);
    void setTexture(Texture* texture);
    [[nodiscard]] Texture* getTexture() const { return texture_.get(); }
    /// The file name the image came from ("" for made textures).
    [[nodiscard]] const std::string& getFileName() const { return fileName_; }
    /// Part of the texture to show (pixels, origin top left); sets the content size.
    void setTextureRect(const Rect& rect);
    [[nodiscard]] const Rect& getTextureRect() const { return textureRect_; }

    void setFlippedX(bool f) { flipX_ = f; }
    void setFlippedY(bool f) { flipY_ = f; }
    [[nodiscard]] bool isFlippedX() const { return flipX_; }
    [[nodiscard]] bool isFlippedY() const { return flipY_; }

    /// How this sprite samples its texture: as the texture says (the default), or linear /
    /// nearest for this sprite alone; other sprites of the same cached texture are not affected.
    void setSampling(Sampling s) { sampling_ = s; }
    [[nodiscard]] Sampling getSampling() const { return sampling_; }

    void setBlendFunc(BlendFunc b) { blend_ = b; blendSet_ = true; }
    /// The blend function: as set, else premultiplied alpha for premultiplied textures and
    /// straight alpha otherwise.
    [[nodiscard]] BlendFunc getBlendFunc() const;

    /// The colour this sprite draws at a point of its node space (origin at the bottom left of
    /// its content), from the texture's CPU pixels: the texel under the point (texture rect and
    /// flips applied, nearest texel), premultiplied, times the sprite's colour and own opacity.
    /// Transparent outside the content; nullopt when the texture has no CPU pixels (a render
    /// target, or a copy already dropped after upload: ask Texture::setKeepsPixels first).
    [[nodiscard]] std::optional<Color4B> texelAt(Vec2 nodePoint) const;

    void draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;
    [[nodiscard]] bool wouldDraw(const Rect& area, const AffineTransform& nodeToWorld,
                                 std::uint8_t displayedOpacity) const override;
    [[nodiscard]] const char* typeName() const override { return "Sprite"; }

protected:
    RefPtr<Texture> texture_;
    std::string fileName_;
    Rect textureRect_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_;
    bool blendSet_ = false;
    Sampling sampling_ = Sampling::Texture;
};

}  // namespace engine
