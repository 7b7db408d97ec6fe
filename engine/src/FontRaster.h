#pragma once

// Text rasterising behind Label; implemented on SDL_ttf in sdl/SdlFont.cpp.
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Texture.h"

namespace engine::font {

/// What to draw: UTF-8 text (lines split at '\n', centred), a font file name found through
/// FileUtils, a size in pixels, colours and an outline width in pixels.
struct TextStyle {
    std::string fontFile;
    float fontSize = 12;
    Color4B textColor = Color4B::WHITE;
    Color4B outlineColor = Color4B::BLACK;
    int outlineWidth = 0;
    /// Tint per letter (code point index), multiplied into fill and outline; may be shorter.
    std::vector<Color3B> letterColors;
};

/// Size of the rendered text including its outline. Without any usable font, a plausible
/// estimate from the size and the number of letters.
Size measure(const std::string& text, const TextStyle& style);

/// The text drawn into straight-alpha pixels of exactly measure()'s size; the outline lies under
/// the fill. Empty when there is nothing to draw or no usable font.
Image render(const std::string& text, const TextStyle& style);

/// Drops every opened font (tests).
void closeAll();
/// Closes the fonts no text was measured or drawn in since the last call (the director calls it
/// when a scene that has gone leaves its pictures): each holds its shaping tables and glyph
/// caches, and a font needed again is opened again.
void closeIdleFonts();

}  // namespace engine::font
