/*
 * Creates a sprite, places it and leaves it owned by its parent.
 */
#include "common/PlacedSprite.h"

engine::Sprite* addSpriteAt(engine::Node* parent, const std::string& file, engine::Vec2 at, int z) {
    auto s = engine::Sprite::create(file);
    s->setPosition(at);
    parent->addChild(s.get(), z);
    return s.get();
}
