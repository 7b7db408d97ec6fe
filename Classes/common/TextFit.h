#pragma once

#include <span>

#include "engine/Engine.h"

/// Fitting text into its place without changing the font: a label too large for the room it is
/// given is drawn smaller, never clipped and never over the phone's bezel.

/// The largest scale, at most 1, at which `content` fits inside `room`.
float scaleToFit(engine::Size content, engine::Size room);

/// A row of items laid out left to right, given by their centres and widths at scale 1, made to
/// fit inside [minX, maxX]: too wide a row shrinks about its left edge, a row that sticks out moves
/// in. Rewrites `centres` and returns the scale for every item; a row already inside is unchanged.
float fitRow(std::span<float> centres, std::span<const float> widths, float minX, float maxX);
