#pragma once

#include <string>

#include "engine/Engine.h"

/// Adds a sprite of `file` to `parent` at `at`, at z `z`, and returns it (the parent holds it):
/// the one way the activities lay out their pictures.
engine::Sprite* addSpriteAt(engine::Node* parent, const std::string& file, engine::Vec2 at, int z = 0);
