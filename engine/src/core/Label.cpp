/*
 * Draws a string as one textured quad, keeping its measured size and its rendered picture apart.
 * Changes to the text or outline width go through relayout(), which measures at once so the
 * content size is current; colour changes just set textureDirty_. The picture is rendered in
 * textTexture(), when draw() first needs it after a change, so several changes between two frames
 * cost one render.
 */
#include "engine/Label.h"

#include <algorithm>

#include "DrawUtil.h"
#include "FontRaster.h"

namespace engine {
namespace {

int utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char ch : s) {
        // Continuation bytes have the form 10xxxxxx and are skipped, so a two-byte character such
        // as C3 A9 counts once. Letter indices therefore count code points, not bytes.
        if ((ch & 0xC0) != 0x80) ++n;
    }
    return n;
}

}  // namespace

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

RefPtr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    auto l = make<Label>();
    l->init();
    l->fontFile_ = fontFile;
    l->fontSize_ = fontSize > 0 ? fontSize : 1;
    l->text_ = text;
    l->relayout();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setTextColor(Color4B c) {
    if (c == textColor_) return;
    textColor_ = c;
    textureDirty_ = true;
}

void Label::enableOutline(Color4B c, int widthPx) {
    widthPx = widthPx > 0 ? widthPx : 0;
    if (c == outlineColor_ && widthPx == outlineWidth_) return;
    // The width is part of the measured size, so changing it needs a new layout; a new colour
    // needs just a new picture.
    const bool sizeChanges = widthPx != outlineWidth_;
    outlineColor_ = c;
    outlineWidth_ = widthPx;
    if (sizeChanges) {
        relayout();
    } else {
        textureDirty_ = true;
    }
}

int Label::getStringLength() const { return utf8Length(text_); }

void Label::setLetterColor(int index, Color3B c) {
    if (index < 0 || index >= getStringLength()) return;
    // Letters skipped over are filled with white, the same value getLetterColor() reports for a
    // letter without an entry.
    if (letterColors_.size() <= std::size_t(index)) letterColors_.resize(std::size_t(index) + 1, Color3B::WHITE);
    if (letterColors_[std::size_t(index)] == c) return;
    letterColors_[std::size_t(index)] = c;
    textureDirty_ = true;
}

Color3B Label::getLetterColor(int index) const {
    if (index < 0 || std::size_t(index) >= letterColors_.size()) return Color3B::WHITE;
    return letterColors_[std::size_t(index)];
}

void Label::relayout() {
    font::TextStyle style;
    style.fontFile = fontFile_;
    style.fontSize = fontSize_;
    style.outlineWidth = outlineWidth_;
    setContentSize(font::measure(text_, style));
    textureDirty_ = true;
}

// Renders the text afresh on each call and scans its alpha, so it costs far more than reading the
// content size. The cached texture is neither used nor changed.
Rect Label::getInkRect() const {
    font::TextStyle style;
    style.fontFile = fontFile_;
    style.fontSize = fontSize_;
    style.outlineWidth = outlineWidth_;
    const Image img = font::render(text_, style);
    if (img.empty()) return {};
    int minX = img.width, maxX = -1, minY = img.height, maxY = -1;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            if (img.rgba[(std::size_t(y) * std::size_t(img.width) + std::size_t(x)) * 4 + 3] == 0) continue;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) return {};
    // image rows run down from the top; the label's own units run up from its bottom
    return {float(minX), float(img.height - 1 - maxY), float(maxX - minX + 1), float(maxY - minY + 1)};
}

Texture* Label::textTexture() {
    if (textureDirty_) {
        // Cleared before rendering, so text that yields an empty image is not rendered again each
        // frame, but only after the next change.
        textureDirty_ = false;
        font::TextStyle style;
        style.fontFile = fontFile_;
        style.fontSize = fontSize_;
        style.textColor = textColor_;
        style.outlineColor = outlineColor_;
        style.outlineWidth = outlineWidth_;
        const int n = getStringLength();
        // Colours stay stored when the text gets shorter, so the list is cut to the present letter
        // count here.
        style.letterColors.assign(letterColors_.begin(),
                                  letterColors_.begin() + std::min<std::ptrdiff_t>(n, std::ptrdiff_t(letterColors_.size())));
        Image img = font::render(text_, style);
        if (img.empty()) {
            texture_.reset();
        } else if (texture_ && texture_->width() == img.width && texture_->height() == img.height) {
            texture_->setImage(std::move(img));
        } else {
            texture_ = Texture::create(std::move(img));
        }
    }
    return texture_.get();
}

bool Label::wouldDraw(const Rect& area, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) const {
    if (displayedOpacity == 0 || text_.empty()) return false;
    const Size size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return false;
    return !detail::outsideArea(area, nodeToWorld, Rect({0, 0}, size));
}

void Label::draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    // Testing first means that a label out of view or fully transparent does not render its text.
    if (!wouldDraw(r.currentTargetRect(), nodeToWorld, displayedOpacity)) return;
    const Size size = getContentSize();
    Texture* tex = textTexture();
    if (!tex) return;
    detail::drawQuad(r, tex, nodeToWorld, size, {}, detail::vertexColor(getColor(), displayedOpacity),
                     BlendFunc::ALPHA_PREMULTIPLIED);
}

}  // namespace engine
