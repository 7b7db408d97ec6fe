#pragma once

#include "engine/Engine.h"

/// The press of a button: it squeezes to `toScale` in 0.2 s and grows back to 1 in 0.2 s.
inline void squeeze(engine::Node* button, float toScale = 0.5f) {
    if (!button) return;
    button->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.2f, toScale), engine::ScaleTo::create(0.2f, 1.0f)}));
}
