#pragma once

#include <string>

#include "engine/Engine.h"

/// What the toy phone, the dress-up and the pony share: their phone stands centred on the design
/// area, its screen 50 above it (the other activities' board stands a little to the right and lower).
namespace phonelayout {

inline constexpr engine::Vec2 kPhoneAt{384, 512};
inline constexpr engine::Vec2 kScreenAt{384, 562};

/// Adds a sprite of `file` to `parent` at `at`, at z `z`, shown or hidden, and returns it (the
/// parent holds it).
engine::Sprite* addSprite(engine::Node* parent, const std::string& file, engine::Vec2 at, bool visible = true,
                          int z = 0);

}  // namespace phonelayout
