/*
 * Deals a letter-matching round: the alphabet is shuffled, its first five letters become the
 * capitals on the left, and those same five are shuffled again for the small letters on the right.
 * Both loops read order_, so the second shuffle must stay within the first kLetters entries or the
 * columns would hold different letters. Each label goes to the base board through addLeft or
 * addRight, and listeners are registered once both columns stand.
 */
#include "learning/MachingAbcd.h"

#include "common/CompletionRitual.h"

using namespace engine;

namespace {

constexpr float kCapitalX = 220.0f;
constexpr float kSmallX = 570.0f;
constexpr float kFirstRowY = 750.0f;
constexpr float kRowStep = 110.0f;
constexpr const char* kFont = "PaytoneOne-Regular.ttf";

RefPtr<Label> letterLabel(char letter, Color4B text, Color4B outline) {
    auto label = Label::createWithTTF(std::string(1, letter), kFont, 80);
    label->setTextColor(text);
    label->enableOutline(outline, 3);
    label->setOpacity(PairMatchingBoard::kFree);
    // The tag is the character code, and partnerOffset() relies on it: capital C is 67 and small c
    // is 99, 32 apart.
    label->setTag(letter);
    return label;
}

}  // namespace

RefPtr<Scene> MachingAbcd::createScene() {
    return makeScreenScene<MachingAbcd>();
}

bool MachingAbcd::init() {
    if (!initMatchingBoard("surprisebg.png")) return false;

    for (int i = 0; i < 26; ++i) order_[i] = i + 1;
    const std::uint32_t shuffles = random::next() % 26 + 1;
    for (std::uint32_t i = 0; i < shuffles; ++i) random::shuffle(order_.begin(), order_.end());

    for (int j = 0; j < kLetters; ++j) {
        auto label = letterLabel(char(order_[j] + 64), {0, 211, 255, 255}, {29, 57, 138, 255});
        label->setPosition(kCapitalX, kFirstRowY - kRowStep * float(j));
        board()->addChild(label.get(), 4);
        addLeft(label.get(), label.get());
        rowHeights_[j] = label->getPositionY();
    }

    const std::uint32_t rounds = (random::next() & 3) + 1;
    for (std::uint32_t i = 0; i < rounds; ++i) {
        random::shuffle(order_.begin(), order_.begin() + kLetters);
        random::shuffle(rowHeights_.begin(), rowHeights_.end());
    }

    for (int k = 0; k < kLetters; ++k) {
        auto label = letterLabel(char(order_[k] + 96), {254, 88, 161, 255}, {138, 29, 83, 255});
        label->setPosition(kSmallX, rowHeights_[k]);
        board()->addChild(label.get(), 4);
        addRight(label.get(), label.get());
    }

    registerListeners();
    return true;
}

void MachingAbcd::GoNext() {
    replaceWithTiledFade(createScene().get(), 1.0f);
}
