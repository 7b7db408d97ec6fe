#pragma once

#include <functional>

#include "engine/Engine.h"

/// First tag of the four celebration bursts (1001..1004).
inline constexpr int kQuizBurstTag = 1001;

/// The end of a set or of a question in the quiz activities: the completion ritual (clap and the
/// four bursts at the top of the screen, added to `owner` with tags 1001..1004), then `next`
/// once after 3 s, scheduled on `owner` so it dies with the screen.
void celebrateQuizEnd(engine::Node* owner, std::function<void()> next);
