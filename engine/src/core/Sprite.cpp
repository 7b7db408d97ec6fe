/*
 * Shows a rectangle of a texture as a node's content and can tell which colour lies at a point of
 * it. Setting a texture resets the rectangle to the whole picture and the content size with it, so
 * a smaller rectangle has to be set afterwards. Drawing first asks wouldDraw() whether there is
 * anything to show, then works out texture coordinates and hands one quad to drawQuad(), which
 * passes it to the renderer as two triangles.
 */
#include "engine/Sprite.h"

#include <cmath>
#include <vector>

#include "DrawUtil.h"
#include "engine/Log.h"

namespace engine {

namespace detail {

void drawQuad(Renderer& r, Texture* texture, const AffineTransform& m, Size size, QuadUV uv, Color4B color,
              BlendFunc blend, Sampling sampling) {
    // The buffer is reused to spare an allocation per quad; since all calls share it, they must
    // not overlap.
    static std::vector<Vertex> verts(4);
    static const std::vector<int> indices{0, 1, 2, 0, 2, 3};
    verts.resize(4);
    // bottom-left, bottom-right, top-right, top-left (v runs downwards)
    verts[0] = {m.apply({0, 0}), {uv.u0, uv.v1}, color};
    verts[1] = {m.apply({size.width, 0}), {uv.u1, uv.v1}, color};
    verts[2] = {m.apply({size.width, size.height}), {uv.u1, uv.v0}, color};
    verts[3] = {m.apply({0, size.height}), {uv.u0, uv.v0}, color};
    if (sampling == Sampling::Texture) {
        r.drawTriangles(texture, verts, indices, blend);
    } else {
        r.drawSampledTriangles(texture, verts, indices, blend, sampling);
    }
}

}  // namespace detail

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<Sprite> Sprite::create() {
    auto s = make<Sprite>();
    s->init();
    return s;
}

RefPtr<Sprite> Sprite::create(const std::string& fileName) {
    auto s = create();
    s->setTexture(fileName);
    // an empty sprite still tells which picture it was asked for (state dumps show it)
    if (!s->texture_) s->fileName_ = fileName;
    return s;
}

RefPtr<Sprite> Sprite::create(const std::string& fileName, const Rect& rect) {
    auto s = create(fileName);
    if (s->texture_) s->setTextureRect(rect);
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture) {
    auto s = create();
    s->setTexture(texture);
    return s;
}

RefPtr<Sprite> Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto s = createWithTexture(texture);
    if (texture) s->setTextureRect(rect);
    return s;
}

void Sprite::setTexture(const std::string& fileName) {
    RefPtr<Texture> tex = TextureCache::instance().addImage(fileName);
    // a missing picture keeps whatever the sprite showed before (the cache has logged it)
    if (!tex) return;
    setTexture(tex.get());
    // Has to follow the call above, because the pointer overload clears fileName_.
    fileName_ = fileName;
}

void Sprite::setTexture(Texture* texture) {
    texture_ = texture;
    fileName_.clear();
    if (texture) {
        textureRect_ = Rect(0, 0, float(texture->width()), float(texture->height()));
        setContentSize(texture->size());
    } else {
        textureRect_ = Rect();
        setContentSize({});
    }
}

void Sprite::setTextureRect(const Rect& rect) {
    textureRect_ = rect;
    setContentSize(rect.size);
}

BlendFunc Sprite::getBlendFunc() const {
    if (blendSet_) return blend_;
    if (texture_ && !texture_->isPremultiplied()) return BlendFunc::ALPHA_NON_PREMULTIPLIED;
    return BlendFunc::ALPHA_PREMULTIPLIED;
}

std::optional<Color4B> Sprite::texelAt(Vec2 nodePoint) const {
    if (!texture_) return Color4B::TRANSPARENT;
    const Image& img = texture_->image();
    // There is a texture but no pixels in memory, so the colour is unknown, which is not the same
    // as transparent.
    if (img.empty()) return std::nullopt;
    const Size size = getContentSize();
    // Written as a negated test so that NaN coordinates fail it too. A zero-sized sprite also ends
    // here, before the divisions by its size.
    if (!(nodePoint.x >= 0 && nodePoint.y >= 0 && nodePoint.x < size.width && nodePoint.y < size.height)) {
        return Color4B::TRANSPARENT;
    }
    // the content maps linearly onto the texture rect; rows run top-down in the texture
    float u = nodePoint.x / size.width, v = 1.0f - nodePoint.y / size.height;
    if (flipX_) u = 1.0f - u;
    if (flipY_) v = 1.0f - v;
    // A content width of 10 showing a rect 20 wide from column 40 maps x = 2.5 to u = 0.25 and
    // column 45; flipped, u is 0.75 and the column 55.
    const int x = int(std::floor(textureRect_.minX() + u * textureRect_.size.width));
    const int y = int(std::floor(textureRect_.minY() + v * textureRect_.size.height));
    Color4B t = img.pixel(x, y);
    if (!img.premultiplied) {
        t = {std::uint8_t((t.r * t.a + 127) / 255), std::uint8_t((t.g * t.a + 127) / 255),
             std::uint8_t((t.b * t.a + 127) / 255), t.a};
    }
    const Color3B c = getColor();
    const unsigned o = getOpacity();
    // Multiplies by tint and opacity in one step, adding half the divisor to round to nearest: 200
    // with tint 128 and opacity 255 gives 100. Alpha passes 255 as its tint, so only opacity
    // scales it.
    auto scaled = [o](unsigned v, unsigned tint) { return std::uint8_t((v * tint * o + 255 * 255 / 2) / (255 * 255)); };
    return Color4B{scaled(t.r, c.r), scaled(t.g, c.g), scaled(t.b, c.b), scaled(t.a, 255)};
}

bool Sprite::wouldDraw(const Rect& area, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) const {
    if (!texture_ || displayedOpacity == 0 || texture_->width() <= 0 || texture_->height() <= 0) return false;
    const Size size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return false;
    return !detail::outsideArea(area, nodeToWorld, Rect({0, 0}, size));
}

void Sprite::draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    if (!wouldDraw(r.currentTargetRect(), nodeToWorld, displayedOpacity)) return;
    const Size size = getContentSize();
    const float tw = float(texture_->width()), th = float(texture_->height());
    // Texel edges become fractions of the texture: a rect from 64, 32 wide, in a texture 256 wide
    // gives u from 0.25 to 0.375. Flipping swaps these and leaves the corners where they are.
    detail::QuadUV uv{textureRect_.minX() / tw, textureRect_.minY() / th, textureRect_.maxX() / tw,
                      textureRect_.maxY() / th};
    if (flipX_) std::swap(uv.u0, uv.u1);
    if (flipY_) std::swap(uv.v0, uv.v1);
    // For straight alpha the tint stays unscaled and opacity travels in alpha alone, to suit the
    // SrcAlpha factor that getBlendFunc() picks for such a texture unless a blend was set.
    Color4B c = texture_->isPremultiplied()
                    ? detail::vertexColor(getColor(), displayedOpacity)
                    : Color4B{getColor().r, getColor().g, getColor().b, displayedOpacity};
    detail::drawQuad(r, texture_.get(), nodeToWorld, size, uv, c, getBlendFunc(), sampling_);
}

}  // namespace engine
