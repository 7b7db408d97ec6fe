#pragma once

#include <functional>

#include "engine/Engine.h"

/// Tag of the first of the four celebration bursts (they carry 1001..1004).
inline constexpr int kCelebrationBurstTag = 1001;

/// The celebration at the end of a picture or a set: "effect_clap.mp3" and the four
/// "Blast%d.plist" bursts at (384, 1024) added to `owner` with tags 1001..1004, then `next` once
/// after `delaySec` (scheduled on `owner`, so it dies with the screen).
void playCompletionRitual(engine::Node* owner, std::function<void()> next, float delaySec = 3.0f);

/// Replaces the running scene by `scene` inside a tiled fade from the bottom-left to the top-right.
void replaceWithTiledFade(engine::Scene* scene, float durationSec);
