#pragma once

#include <functional>

#include "engine/Engine.h"

/// The celebration at the end of a picture or a set: "effect_clap.mp3" and the four
/// "Blast%d.plist" bursts at (384, 1024) added to `owner`, then `next` once after `delaySec`
/// (scheduled on `owner`, so it dies with the screen).
void playCompletionRitual(engine::Node* owner, std::function<void()> next, float delaySec = 3.0f);

/// Replaces the running scene by `scene` inside a tiled fade from the bottom-left to the top-right.
void replaceWithTiledFade(engine::Scene* scene, float durationSec);
