/*
 * Answers whether a point of a sprite lands on a pixel with any colour or alpha, by fetching one
 * pixel and testing its four channels. hitTest resets the shared node, lets readPixel fill it and
 * then checks the read flag, so a failed read is told apart from an empty pixel. readPixel tries
 * the texture's own texels first and otherwise draws into the shared target. Node and target are
 * static and hold one result at a time, so each test overwrites the last.
 */
#include "painting/HitDetectHelper.h"

#include <cmath>

using namespace engine;

RefPtr<RenderTexture> HitDetectHelper::_sharedRenderTexture;
RefPtr<HitDetectHelper::HitDetectHelperNode> HitDetectHelper::_helperNode;

RefPtr<HitDetectHelper::HitDetectHelperNode> HitDetectHelper::HitDetectHelperNode::create(Vec2 point) {
    auto node = make<HitDetectHelperNode>();
    if (!node->init(point)) return nullptr;
    return node;
}

bool HitDetectHelper::HitDetectHelperNode::init(Vec2 point) {
    if (!Node::init()) return false;
    pixelPoint_ = point;
    reset();
    return true;
}

void HitDetectHelper::HitDetectHelperNode::reset() {
    pixel_ = {0, 0, 0, 0};
    pixelRead_ = false;
}

std::uint8_t HitDetectHelper::HitDetectHelperNode::getPixelValue(int index) const {
    if (index < 0 || index > 3) {
        log::warn("HitDetectHelper: Out of bounds. (channel " + std::to_string(index) + ")");
        return 0;
    }
    return pixel_[std::size_t(index)];
}

void HitDetectHelper::HitDetectHelperNode::readPixel(const Sprite& sprite, Vec2 nodePoint) {
    if (auto texel = sprite.texelAt(nodePoint)) {
        pixel_ = {texel->r, texel->g, texel->b, texel->a};
        pixelRead_ = true;
        return;
    }
    // no CPU pixels: draw the sprite into the shared target so the point lands on its pixel
    if (!_sharedRenderTexture) _sharedRenderTexture = RenderTexture::create(1, 1);
    // The sprite is borrowed for one draw: what is changed here is put back after end(), although
    // the parameter is const.
    Sprite& s = const_cast<Sprite&>(sprite);
    const Vec2 position = s.getPosition(), anchor = s.getAnchorPoint();
    const float rotX = s.getRotationSkewX(), rotY = s.getRotationSkewY();
    const float skewX = s.getSkewX(), skewY = s.getSkewY();
    s.setAnchorPoint({0, 0});
    // With the anchor at the corner and no turn or skew, this brings nodePoint to the target's
    // origin. At scale 0.5 the point (30, 40) gives position (-15, -20), and 30 * 0.5 - 15 = 0, 40
    // * 0.5 - 20 = 0.
    s.setPosition(-nodePoint.x * s.getScaleX(), -nodePoint.y * s.getScaleY());
    s.setRotationSkewX(0);
    s.setRotationSkewY(0);
    s.setSkewX(0);
    s.setSkewY(0);
    _sharedRenderTexture->beginWithClear(0, 0, 0, 0);
    _sharedRenderTexture->drawNode(&s);
    _sharedRenderTexture->end();
    s.setAnchorPoint(anchor);
    s.setPosition(position);
    s.setRotationSkewX(rotX);
    s.setRotationSkewY(rotY);
    s.setSkewX(skewX);
    s.setSkewY(skewY);
    readFramebufferPixel();
}

void HitDetectHelper::HitDetectHelperNode::readFramebufferPixel() {
    Director::instance().getRenderer().flush();
    Image img = Director::instance().getRenderer().readTarget(_sharedRenderTexture->getTexture());
    const int x = int(pixelPoint_.x), y = int(pixelPoint_.y);
    if (img.empty() || x < 0 || y < 0 || x >= img.width || y >= img.height) return;
    // The image's rows run top down while y counts from the bottom: y = 0 reads row 0 of a
    // 1-pixel-high image, but row 3 of a 4-pixel-high one.
    const Color4B c = img.pixel(x, img.height - 1 - y);
    pixel_ = {c.r, c.g, c.b, c.a};
    pixelRead_ = true;
}

void HitDetectHelper::prepare() {
    if (!_helperNode) _helperNode = HitDetectHelperNode::create({0, 0});
}

bool HitDetectHelper::hitTest(Sprite* sprite, Vec2 point) {
    if (!sprite) return false;
    prepare();
    if (!_helperNode) return false;
    _helperNode->reset();
    // a sprite that does not show covers nothing
    if (!sprite->isVisible() || sprite->getOpacity() == 0) return false;
    _helperNode->readPixel(*sprite, point);
    if (!_helperNode->getPixelRead()) {
        log::warn("HitDetectHelper: Pixel not read yet. (" + sprite->getFileName() + "); answering no");
        return false;
    }
    for (int c = 0; c < 4; ++c) {
        if (_helperNode->getPixelValue(c) != 0) return true;
    }
    return false;
}
