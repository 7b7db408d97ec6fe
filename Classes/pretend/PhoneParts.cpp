/*
 * Creates and places a sprite; the parent's reference keeps it alive behind the returned raw
 * pointer.
 */
#include "pretend/PhoneParts.h"

namespace phoneparts {

engine::Sprite* addSprite(engine::Node* parent, const std::string& file, engine::Vec2 at, bool visible, int z) {
    auto s = engine::Sprite::create(file);
    s->setPosition(at);
    s->setVisible(visible);
    parent->addChild(s.get(), z);
    return s.get();
}

}  // namespace phoneparts
