/*
 * Adds the sprite through the common addSpriteAt(), then sets whether it starts out visible.
 */
#include "pretend/PhoneLayout.h"

#include "common/PlacedSprite.h"

namespace phonelayout {

engine::Sprite* addSprite(engine::Node* parent, const std::string& file, engine::Vec2 at, bool visible, int z) {
    engine::Sprite* s = addSpriteAt(parent, file, at, z);
    s->setVisible(visible);
    return s;
}

}  // namespace phonelayout
