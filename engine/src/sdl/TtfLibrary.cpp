// SDL_ttf, loaded when the first label is measured or drawn instead of with the program. The
// font library brings FreeType, HarfBuzz and GLib, which the title screen (no text) never needs:
// the dynamic loader no longer maps and relocates them before the first window. Where the
// library cannot be loaded, TTF_Init fails with SDL's error text saying why (labels then keep a
// plausible size and draw nothing, and the log says so once).
//
// A font function not listed here does not link: add it (same signature as in SDL_ttf.h).
#include <SDL.h>
#include <SDL_ttf.h>

#include "LazyLibrary.h"

namespace {
constinit engine::LazyLibrary kTtf{"libSDL2_ttf-2.0.so.0", "libSDL2_ttf.so", "SDL_ttf"};
}  // namespace

TIARA_LAZY_CALL(kTtf, int, TTF_Init, (void), (), -1)
TIARA_LAZY_CALL(kTtf, int, TTF_WasInit, (void), (), 0)
TIARA_LAZY_VOID_CALL(kTtf, TTF_Quit, (void), ())
TIARA_LAZY_CALL(kTtf, TTF_Font*, TTF_OpenFont, (const char* file, int ptsize), (file, ptsize), nullptr)
TIARA_LAZY_VOID_CALL(kTtf, TTF_CloseFont, (TTF_Font * font), (font))
TIARA_LAZY_VOID_CALL(kTtf, TTF_SetFontOutline, (TTF_Font * font, int outline), (font, outline))
TIARA_LAZY_CALL(kTtf, int, TTF_FontHeight, (const TTF_Font* font), (font), 0)
TIARA_LAZY_CALL(kTtf, int, TTF_GlyphIsProvided, (TTF_Font * font, Uint16 ch), (font, ch), 0)
TIARA_LAZY_CALL(kTtf, int, TTF_SizeUTF8, (TTF_Font * font, const char* text, int* w, int* h), (font, text, w, h), -1)
TIARA_LAZY_CALL(kTtf, SDL_Surface*, TTF_RenderUTF8_Blended, (TTF_Font * font, const char* text, SDL_Color fg),
                (font, text, fg), nullptr)
