#pragma once

#include <vector>

#include "engine/Engine.h"

/// Draws `brush` (its picture, colour, opacity and blend function, centred, unscaled) at every
/// point, in one draw call, into whatever the renderer draws into now (a render texture between
/// begin and end; points in its pixels). A fast finger's move is hundreds of stamps: one call
/// each costs more than their pixels. Same pixels as drawing the sprite at each point in turn
/// when the stamps' order does not matter (one colour painted, or erasing).
void drawBrushStamps(const engine::Sprite& brush, const std::vector<engine::Vec2>& points);
