#pragma once

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Texture.h"

namespace engine {

/// Text in a TrueType font from the assets, with an optional outline drawn under the fill and
/// per-letter tints. Content size comes from the font's real metrics.
class Label : public Node {
public:
    /// An empty label anchored at its centre (use createWithTTF).
    Label();
    /// A label; a missing font logs one line and falls back to a built-in font so text still shows.
    static RefPtr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return text_; }
    /// Colour of the text (multiplied by the node colour and opacity).
    void setTextColor(Color4B c);
    [[nodiscard]] Color4B getTextColor() const { return textColor_; }
    /// Outline of `widthPx` in `c`; width 0 removes it.
    void enableOutline(Color4B c, int widthPx);
    void disableOutline() { enableOutline({}, 0); }
    [[nodiscard]] int getOutlineWidth() const { return outlineWidth_; }
    [[nodiscard]] Color4B getOutlineColor() const { return outlineColor_; }
    [[nodiscard]] const std::string& getFontFile() const { return fontFile_; }
    [[nodiscard]] float getFontSize() const { return fontSize_; }

    /// Number of letters (UTF-8 code points).
    [[nodiscard]] int getStringLength() const;
    /// Tints one letter; out-of-range indices are ignored. Tints are kept when the text changes.
    void setLetterColor(int index, Color3B c);
    [[nodiscard]] Color3B getLetterColor(int index) const;

    /// The part of the label's box its letters really cover, in its own units (the box also holds
    /// the font's line spacing); empty for no text. Renders the text: ask when the text changes, not every frame.
    [[nodiscard]] Rect getInkRect() const;

    void draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) override;
    [[nodiscard]] bool wouldDraw(const Rect& area, const AffineTransform& nodeToWorld,
                                 std::uint8_t displayedOpacity) const override;
    [[nodiscard]] const char* typeName() const override { return "Label"; }
    /// The rendered text image (re-made only when text, font or colours change).
    [[nodiscard]] Texture* textTexture();

private:
    void relayout();
    std::string text_;
    std::string fontFile_;
    float fontSize_ = 12;
    Color4B textColor_ = Color4B::WHITE;
    Color4B outlineColor_ = Color4B::BLACK;
    int outlineWidth_ = 0;
    std::vector<Color3B> letterColors_;
    RefPtr<Texture> texture_;
    bool textureDirty_ = true;
};

}  // namespace engine
