#pragma once

#include <string>

#include "engine/Engine.h"

/// The pieces the browsing boards share above and around their phone: numbered file names and
/// the big word over the phone's screen (the alphabet and number boards).
namespace board {

/// `pattern` (one "%d") filled in with `n`, e.g. numberedFile("Sound%d.mp3", 4) is "Sound4.mp3".
std::string numberedFile(const char* pattern, int n);

/// The word over the phone: "PaytoneOne-Regular.ttf" at 70 in `textColor` with a 3 wide
/// `outline`, anchored at (0.5, 0.1) at (384, 755), at scale 0 until it pops in. The caller adds it.
engine::RefPtr<engine::Label> createWord(const std::string& text, engine::Color4B textColor, engine::Color4B outline);

/// The word's wobble: skews to (-40, 25), (40, -20) and back to level, 0.3 s each.
engine::RefPtr<engine::FiniteTimeAction> wordWobble();

/// The opening of a board: the word wobbles while it hops 40 high and grows to full size in 0.4 s.
void introduceWord(engine::Label* word);

/// A new word after a tile press: it starts from nothing, takes `text`, and hops 40 high while it
/// grows back in 0.2 s.
void popWord(engine::Label* word, const std::string& text);

/// Whether a tap at `point` (in the word's parent space) is a tap on the word: only while the word
/// is at rest (a wobbling word lets the tap through).
[[nodiscard]] bool isWordTap(const engine::Label* word, engine::Vec2 point);

}  // namespace board
