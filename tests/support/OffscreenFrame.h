#pragma once

// Screen tests that look at pixels draw the running scene for real through the offscreen SDL
// renderer (Mesa's OpenGL without a display).
#include <functional>

#include "engine/Engine.h"
#include "engine/SdlRenderer.h"

/// Installs a design-size offscreen renderer on the director and returns it (the director owns it
/// and drops it on reset), or nullptr where none can be had.
engine::SdlRenderer* installOffscreenRenderer();

/// Draws the running scene into a fresh frame, then `after` (e.g. a host overlay) on top, and reads
/// the frame back with straight alpha, rows top-down.
engine::Image drawScreenFrame(engine::SdlRenderer& renderer,
                              const std::function<void(engine::Renderer&)>& after = {});
