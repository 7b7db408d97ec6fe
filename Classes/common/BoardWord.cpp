#include "common/BoardWord.h"

#include <algorithm>
#include <cstdio>

#include "common/CommonBackdrop.h"

using namespace engine;

namespace board {

namespace {
constexpr const char* kWordFont = "PaytoneOne-Regular.ttf";
constexpr float kWordSize = 70;
constexpr Vec2 kWordAt{384, 755};
constexpr Vec2 kWordAnchor{0.5f, 0.1f};
constexpr int kOutlineWidth = 3;
constexpr float kHopHeight = 40;
// the word's letters keep this far below the top of the phone's screen
constexpr float kScreenMargin = 2;

// Capital letters of the reading font reach a little above the screen from where the word
// stands: such a word is drawn just small enough that its letters stay on the screen.
float fittingScale(const Label* word) {
    const Rect ink = word->getInkRect();
    const float above = ink.maxY() - kWordAnchor.y * word->getContentSize().height;
    const float room = phoneScreenArea().maxY() - kScreenMargin - kWordAt.y;
    if (ink.empty() || above <= room) return 1.0f;
    return std::max(0.0f, room / above);
}
}  // namespace

std::string numberedFile(const char* pattern, int n) {
    char buf[96];
    std::snprintf(buf, sizeof buf, pattern, n);
    return buf;
}

RefPtr<Label> createWord(const std::string& text, Color4B textColor, Color4B outline) {
    auto word = Label::createWithTTF(text, kWordFont, kWordSize);
    word->setAnchorPoint(kWordAnchor);
    word->setPosition(kWordAt);
    word->setTextColor(textColor);
    word->enableOutline(outline, kOutlineWidth);
    word->setScale(0);
    return word;
}

RefPtr<FiniteTimeAction> wordWobble() {
    return Sequence::create({SkewTo::create(0.3f, -40, 25), SkewTo::create(0.3f, 40, -20), SkewTo::create(0.3f, 0, 0)});
}

void introduceWord(Label* word) {
    if (!word) return;
    word->setScale(0);
    word->runAction(Spawn::create(
        {wordWobble(), JumpBy::create(0.4f, {0, 0}, kHopHeight, 1), ScaleTo::create(0.4f, fittingScale(word))}));
}

void popWord(Label* word, const std::string& text) {
    if (!word) return;
    word->setScale(0);
    word->setString(text);
    word->runAction(Spawn::create({JumpBy::create(0.2f, {0, 0}, kHopHeight, 1), ScaleTo::create(0.2f, fittingScale(word))}));
}

bool isWordTap(const Label* word, Vec2 point) {
    return word && word->getBoundingBox().containsPoint(point) && word->getNumberOfRunningActions() == 0;
}

}  // namespace board
