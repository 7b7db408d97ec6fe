// TrueType text through SDL_ttf.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <tuple>

#include "FontRaster.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine::font {
namespace {

// Measures and rasterises multi-line UTF-8 text into RGBA images with straight alpha. Both measure
// and render get their fonts from openFont, which starts SDL_ttf on demand, turns the name into a
// path and caches the opened font. Both also size the text with layoutText, so once the fonts
// open, an image has exactly the measured size. render then collects glyph coverage in masks,
// works out which letter owns each pixel, and blends fill, outline and tint. The caches are plain
// statics without a lock, so calls must not overlap between threads.
constexpr const char* kFallbackFonts[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

struct FontKey {
    std::string path;
    int size;
    int outline;
    // by hand: the browser's C++ library has no <=> for strings
    bool operator<(const FontKey& o) const { return std::tie(path, size, outline) < std::tie(o.path, o.size, o.outline); }
};

// Open fonts, closed at exit so nothing of the rasteriser outlives the run.
struct FontCache {
    std::map<FontKey, TTF_Font*> open;
    std::set<FontKey> usedSinceIdleCheck;  // the fonts closeIdleFonts() keeps open
    bool started = false;  // the font library was loaded and started
    ~FontCache() {
        // a run that drew no text never loads the library, not even to close it
        if (!started) return;
        for (auto& [k, f] : open) {
            if (f) TTF_CloseFont(f);
        }
        open.clear();
        TTF_Quit();
    }
};

FontCache& fontCache() {
    static FontCache cache;
    return cache;
}

std::map<FontKey, TTF_Font*>& fonts() { return fontCache().open; }

bool ttfReady() {
    static int state = 0;  // 0 untried, 1 ready, -1 failed
    if (state == 0) {
        if (TTF_Init() == 0) {
            fontCache().started = true;
            state = 1;
        } else {
            log::error(std::string("cannot start the font rasteriser: ") + TTF_GetError());
            state = -1;
        }
    }
    return state == 1;
}

// The first system font there is: what a label is drawn in when its own font is missing or
// cannot be opened.
const std::string& fallbackFont() {
    static const std::string fallback = [] {
        std::error_code ec;
        for (const char* f : kFallbackFonts) {
            if (std::filesystem::exists(f, ec)) return std::string(f);
        }
        return std::string();
    }();
    return fallback;
}

// The font file to use for a name: the asset, else the system fallback (logged once per name).
// Looked up again when the search paths change, so a font placed in a new writable folder is found.
std::string resolvePath(const std::string& fontFile) {
    static std::map<std::string, std::string> resolved;
    std::string key = fontFile;
    for (const std::string& p : FileUtils::instance().searchPaths()) key += '\n' + p;
    if (auto it = resolved.find(key); it != resolved.end()) return it->second;
    std::string path = FileUtils::instance().fullPathForDataName(fontFile, "a label");
    if (path.empty()) {
        const std::string& fallback = fallbackFont();
        log::warn("font not found: " + fontFile + (fallback.empty() ? ", no fallback font either" : ", using " + fallback));
        path = fallback;
    }
    resolved[key] = path;
    return path;
}

TTF_Font* openFont(const std::string& fontFile, float size, int outline) {
    if (!ttfReady()) return nullptr;
    const std::string path = resolvePath(fontFile);
    if (path.empty()) return nullptr;
    const int px = std::max(1, int(std::lround(size)));
    FontKey key{path, px, outline};
    auto& cache = fonts();
    fontCache().usedSinceIdleCheck.insert(key);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f) {
        // a file that is there but is no font (damaged, cut short, something else under the
        // name) gets the fallback as a missing one does: a label is never left empty
        const std::string& fallback = fallbackFont();
        static std::set<std::string> reported;
        if (reported.insert(path).second) {
            log::warn("cannot open font " + path + ": " + TTF_GetError() +
                      (fallback.empty() || fallback == path ? std::string(", no fallback font either")
                                                            : ", using " + fallback));
        }
        if (!fallback.empty() && fallback != path) f = TTF_OpenFont(fallback.c_str(), px);
    }
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    cache[key] = f;
    return f;
}

// The result has at least one entry: empty text gives one empty line, and "a\n" gives "a" and an
// empty line.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::string cur;
    for (char ch : text) {
        if (ch == '\n') {
            lines.push_back(cur);
            cur.clear();
        } else {
            cur += ch;
        }
    }
    lines.push_back(cur);
    return lines;
}

// Byte offsets of each code point start in a UTF-8 string.
std::vector<std::size_t> codePointStarts(const std::string& s) {
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a code point. "aé" is 61 C3 A9, so the starts are 0
        // and 1, and A9 is skipped.
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) starts.push_back(i);
    }
    return starts;
}

int lineWidth(TTF_Font* f, const std::string& line) {
    if (line.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
    return w;
}

struct LineLayout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int lineHeight = 0;
    int width = 0, height = 0;
};

LineLayout layoutText(TTF_Font* shape, const std::string& text, int outline) {
    LineLayout lay;
    lay.lines = splitLines(text);
    lay.lineHeight = TTF_FontHeight(shape);
    // the outlined font's height may or may not include the outline, depending on the library
    int w = 0, h = 0;
    if (TTF_SizeUTF8(shape, "Ag", &w, &h) == 0) lay.lineHeight = std::max(lay.lineHeight, h);
    (void)outline;
    for (const auto& line : lay.lines) {
        // Empty lines push a width of 0, which keeps widths and lines matched index for index.
        lay.widths.push_back(lineWidth(shape, line));
        lay.width = std::max(lay.width, lay.widths.back());
    }
    lay.height = lay.lineHeight * int(lay.lines.size());
    return lay;
}

// Draws one line's coverage (alpha 0..255 per pixel) of `f` into a mask of the canvas size.
void renderMask(TTF_Font* f, const std::string& line, int x0, int y0, int canvasW, int canvasH,
                std::vector<std::uint8_t>& mask) {
    if (line.empty()) return;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return;
    // In RGBA32 the alpha is the fourth byte on every platform, which the + 3 below relies on.
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!conv) return;
    SDL_LockSurface(conv);
    const auto* px = static_cast<const std::uint8_t*>(conv->pixels);
    for (int y = 0; y < conv->h; ++y) {
        const int cy = y0 + y;
        if (cy < 0 || cy >= canvasH) continue;
        for (int x = 0; x < conv->w; ++x) {
            const int cx = x0 + x;
            if (cx < 0 || cx >= canvasW) continue;
            const std::uint8_t a = px[std::size_t(y) * std::size_t(conv->pitch) + std::size_t(x) * 4 + 3];
            auto& m = mask[std::size_t(cy) * std::size_t(canvasW) + std::size_t(cx)];
            // Keeps the stronger coverage where drawings overlap; a sum could wrap past 255.
            m = std::max(m, a);
        }
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
}

int countCodePoints(const std::string& s) { return int(codePointStarts(s).size()); }

}  // namespace

Size measure(const std::string& text, const TextStyle& style) {
    const int outline = std::max(0, style.outlineWidth);
    TTF_Font* shape = openFont(style.fontFile, style.fontSize, outline);
    if (!shape) {
        // no font at all: keep a plausible size so layouts still work
        int longest = 0, lines = 0;
        for (const auto& l : splitLines(text)) {
            longest = std::max(longest, countCodePoints(l));
            ++lines;
        }
        // A guess per code point: at size 21 with outline 1, "abcd" gives ceil(50.4) + 2 = 53 wide
        // and ceil(25.2) + 2 = 28 high.
        return {std::ceil(0.6f * style.fontSize * float(longest)) + 2.f * float(outline),
                std::ceil(1.2f * style.fontSize) * float(lines) + 2.f * float(outline)};
    }
    const LineLayout lay = layoutText(shape, text, outline);
    return {float(lay.width), float(lay.height)};
}

Image render(const std::string& text, const TextStyle& style) {
    const int outline = std::max(0, style.outlineWidth);
    TTF_Font* fill = openFont(style.fontFile, style.fontSize, 0);
    TTF_Font* shape = outline > 0 ? openFont(style.fontFile, style.fontSize, outline) : fill;
    // Unlike measure, there is no estimate here: without a font the image is empty.
    if (!fill || !shape) return {};
    const LineLayout lay = layoutText(shape, text, outline);
    if (lay.width <= 0 || lay.height <= 0) return {};
    const int W = lay.width, H = lay.height;
    const std::size_t n = std::size_t(W) * std::size_t(H);
    std::vector<std::uint8_t> fillMask(n, 0), outlineMask(outline > 0 ? n : 0, 0);
    // letter index of every canvas pixel, for the per-letter tints
    std::vector<int> letterOf(n, -1);

    int letterBase = 0;
    for (std::size_t li = 0; li < lay.lines.size(); ++li) {
        const std::string& line = lay.lines[li];
        // Centres each line on the widest: a 61-pixel line on a 100-pixel canvas starts at 19.
        const int x0 = (W - lay.widths[li]) / 2;
        const int y0 = int(li) * lay.lineHeight;
        if (outline > 0) renderMask(shape, line, x0, y0, W, H, outlineMask);
        // Outlined glyphs reach further out on every side, so the plain ones are moved in by the
        // outline width to sit in their middle.
        renderMask(fill, line, x0 + outline, y0 + outline, W, H, fillMask);
        // letter boundaries from the widths of the line's prefixes
        const auto starts = codePointStarts(line);
        std::vector<int> edges;
        for (std::size_t k = 0; k < starts.size(); ++k) {
            // Measuring whole prefixes, not single letters, includes kerning. For "abc" the edges
            // lie after "", "a" and "ab".
            edges.push_back(x0 + outline + lineWidth(fill, line.substr(0, starts[k])));
        }
        for (int y = y0; y < std::min(H, y0 + lay.lineHeight); ++y) {
            std::size_t k = 0;
            for (int x = 0; x < W; ++x) {
                while (k + 1 < edges.size() && x >= edges[k + 1]) ++k;
                // Pixels left of the first edge belong to the first letter and those past the last
                // edge to the last, so outlines at both ends are tinted too.
                if (!edges.empty()) letterOf[std::size_t(y) * std::size_t(W) + std::size_t(x)] = letterBase + int(k);
            }
        }
        // For "ab\ncd", a and b are 0 and 1, the newline takes 2, and c starts at 3; letterColors
        // must be indexed the same way.
        letterBase += int(starts.size()) + 1;  // the '\n' counts as a letter
    }

    Image img;
    img.width = W;
    img.height = H;
    img.rgba.assign(n * 4, 0);
    auto tintOf = [&](int letter) {
        if (letter >= 0 && std::size_t(letter) < style.letterColors.size()) return style.letterColors[std::size_t(letter)];
        return Color3B::WHITE;
    };
    for (std::size_t i = 0; i < n; ++i) {
        const Color3B t = tintOf(letterOf[i]);
        // fill over outline, straight alpha
        const float fa = fillMask[i] / 255.f * (style.textColor.a / 255.f);
        const float oa = outline > 0 ? outlineMask[i] / 255.f * (style.outlineColor.a / 255.f) : 0.f;
        const float a = fa + oa * (1 - fa);
        // Leaves the pixel transparent black and keeps the division by a below from dividing by
        // zero.
        if (a <= 0) continue;
        auto ch = [&](std::uint8_t f, std::uint8_t o, std::uint8_t tint) {
            // Dividing by a undoes the alpha weighting. White fill at coverage 0.5 over a solid
            // black outline gives a = 1 and v = 0.5, stored as 128.
            const float v = (f / 255.f * fa + o / 255.f * oa * (1 - fa)) / a * (tint / 255.f);
            return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
        };
        img.rgba[i * 4] = ch(style.textColor.r, style.outlineColor.r, t.r);
        img.rgba[i * 4 + 1] = ch(style.textColor.g, style.outlineColor.g, t.g);
        img.rgba[i * 4 + 2] = ch(style.textColor.b, style.outlineColor.b, t.b);
        img.rgba[i * 4 + 3] = std::uint8_t(std::lround(a * 255.f));
    }
    return img;
}

void closeAll() {
    for (auto& [k, f] : fonts()) {
        if (f) TTF_CloseFont(f);
    }
    fonts().clear();
    fontCache().usedSinceIdleCheck.clear();
}

void closeIdleFonts() {
    FontCache& cache = fontCache();
    for (auto it = cache.open.begin(); it != cache.open.end();) {
        // a font that could not be opened stays noted, so it is not tried (and logged) again
        if (it->second && !cache.usedSinceIdleCheck.count(it->first)) {
            TTF_CloseFont(it->second);
            it = cache.open.erase(it);
        } else {
            ++it;
        }
    }
    cache.usedSinceIdleCheck.clear();
}

}  // namespace engine::font
