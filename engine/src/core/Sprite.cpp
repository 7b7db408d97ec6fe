#include "engine/Sprite.h"

#include <vector>

#include "DrawUtil.h"
#include "engine/Log.h"

namespace engine {

namespace detail {

void drawQuad(Renderer& r, Texture* texture, const AffineTransform& m, Size size, QuadUV uv, Color4B color,
              BlendFunc blend) {
    static std::vector<Vertex> verts(4);
    static const std::vector<int> indices{0, 1, 2, 0, 2, 3};
    verts.resize(4);
    // bottom-left, bottom-right, top-right, top-left (v runs downwards)
    verts[0] = {m.apply({0, 0}), {uv.u0, uv.v1}, color};
    verts[1] = {m.apply({size.width, 0}), {uv.u1, uv.v1}, color};
    verts[2] = {m.apply({size.width, size.height}), {uv.u1, uv.v0}, color};
    verts[3] = {m.apply({0, size.height}), {uv.u0, uv.v0}, color};
    r.drawTriangles(texture, verts, indices, blend);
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

void Sprite::draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    if (!texture_ || displayedOpacity == 0) return;
    const Size size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    if (detail::outsideTarget(r, nodeToWorld, Rect({0, 0}, size))) return;
    const float tw = float(texture_->width()), th = float(texture_->height());
    if (tw <= 0 || th <= 0) return;
    detail::QuadUV uv{textureRect_.minX() / tw, textureRect_.minY() / th, textureRect_.maxX() / tw,
                      textureRect_.maxY() / th};
    if (flipX_) std::swap(uv.u0, uv.u1);
    if (flipY_) std::swap(uv.v0, uv.v1);
    Color4B c = texture_->isPremultiplied()
                    ? detail::vertexColor(getColor(), displayedOpacity)
                    : Color4B{getColor().r, getColor().g, getColor().b, displayedOpacity};
    detail::drawQuad(r, texture_.get(), nodeToWorld, size, uv, c, getBlendFunc());
}

}  // namespace engine
