#pragma once

#include "engine/Engine.h"

/// The look of white text read straight off the phone's pale screen (the quiz's question, the
/// times tables): white letters inside a deep plum outline thick enough that each letter reads
/// by its border, since white alone hardly stands out from pale pink.
namespace screen_text {

inline constexpr engine::Color4B kOutline{128, 22, 92, 255};
inline constexpr int kOutlineWidth = 6;

/// Gives `label` that look.
void style(engine::Label* label);

}  // namespace screen_text
