/*
 * Defines the preset pairs of source and destination blend factors, and a null renderer readback
 * that gives a zero-filled, premultiplied image of the texture's size, or an empty one for a null
 * texture.
 */
#include "engine/Renderer.h"

namespace engine {

const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{BlendFactor::One, BlendFactor::OneMinusSrcAlpha};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{BlendFactor::SrcAlpha, BlendFactor::OneMinusSrcAlpha};
const BlendFunc BlendFunc::ADDITIVE{BlendFactor::SrcAlpha, BlendFactor::One};
const BlendFunc BlendFunc::DISABLE{BlendFactor::One, BlendFactor::Zero};

Image NullRenderer::readTarget(Texture* t) {
    Image img;
    if (!t) return img;
    img.width = t->width();
    img.height = t->height();
    img.rgba.assign(std::size_t(img.width) * std::size_t(img.height) * 4, 0);
    img.premultiplied = true;
    return img;
}

}  // namespace engine
