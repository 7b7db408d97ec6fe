/*
 * Builds a matching board with numerals on the left and their English words on the right. init
 * draws the numbers for the left column from a shuffled pool, then reorders the same numbers and
 * the same row heights before it creates the right column. A number n is stored in the tags as 100
 * + n on the left and 200 + n on the right, and pairVoice reads it back from there.
 */
#include "NumberToWord.h"

#include <cstdio>

#include "CompletionRitual.h"

using namespace engine;

namespace {

constexpr float kLeftX = 220.0f;
constexpr float kRightX = 540.0f;
constexpr const char* kPanel = "Maching_Panel.png";
constexpr const char* kFont = "PaytoneOne-Regular.ttf";

}  // namespace

RefPtr<Scene> NumberToWord::createScene() {
    auto scene = Scene::create();
    if (auto layer = create()) scene->addChild(layer.get(), 0);
    return scene;
}

RefPtr<NumberToWord> NumberToWord::create() {
    RefPtr<NumberToWord> layer(new (std::nothrow) NumberToWord());
    if (layer && layer->init()) return layer;
    return nullptr;
}

bool NumberToWord::init() {
    if (!initMatchingBoard("surprisebg.png")) return false;

    words_ = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"};
    for (int i = 0; i < kPoolSize; ++i) pool_[i] = i + 1;
    // The mask leaves 0 to 7, so there are 1 to 8 passes and never none.
    const std::uint32_t shuffles = (random::next() & 7) + 1;
    for (std::uint32_t i = 0; i < shuffles; ++i) random::shuffle(pool_.begin(), pool_.end());

    const auto rows = panelRows(kPairs, kPanel);
    for (int j = 0; j < kPairs; ++j) {
        // Numbers are distinct, because the pool holds each value once and shuffling only moves
        // values.
        const int n = pool_[j];
        auto panel = Sprite::create(kPanel);
        panel->setPosition(kLeftX, rows[j]);
        panel->setTag(100 + n);
        board()->addChild(panel.get(), 4);

        auto label = Label::createWithTTF(std::to_string(n), kFont, 80);
        label->setTextColor({0, 211, 255, 255});
        label->enableOutline({29, 57, 138, 255}, 2);
        label->setOpacity(kFree);
        const Size s = panel->getContentSize();
        label->setPosition(s.width / 2, s.height / 2 + 15);
        label->setTag(100 + n);
        panel->addChild(label.get(), 4);

        addLeft(panel.get(), label.get());
        rowHeights_[j] = rows[j];
    }

    // the words come in another order: both the numbers and the rows are shuffled again
    const std::uint32_t rounds = (random::next() & 3) + 1;
    for (std::uint32_t i = 0; i < rounds; ++i) {
        // Only the first kPairs entries are mixed, since these are the numbers already on the
        // left. Shuffling the whole pool could bring in a word with no partner.
        random::shuffle(pool_.begin(), pool_.begin() + kPairs);
        random::shuffle(rowHeights_.begin(), rowHeights_.end());
    }

    for (int k = 0; k < kPairs; ++k) {
        const int n = pool_[k];
        auto panel = Sprite::create(kPanel);
        panel->setPosition(kRightX, rowHeights_[k]);
        panel->setTag(200 + n);
        board()->addChild(panel.get(), 4);

        // Entry n - 1 belongs to number n, so 7 shows Seven. The pool must not hold a number
        // beyond the ten words.
        auto label = Label::createWithTTF(words_[n - 1], kFont, 35);
        label->setTextColor({254, 88, 161, 255});
        label->enableOutline({138, 29, 83, 255}, 2);
        label->setOpacity(kFree);
        const Size s = panel->getContentSize();
        label->setPosition(s.width / 2, s.height / 2);
        label->setTag(200 + n);
        panel->addChild(label.get(), 4);

        addRight(panel.get(), label.get());
    }

    registerListeners();
    return true;
}

std::string NumberToWord::pairVoice(const Piece& left, const Piece& /*right*/) const {
    // A left tag of 107 gives Number_7.mp3.
    return "Number_" + std::to_string(left.hit->getTag() - 100) + ".mp3";
}

void NumberToWord::GoNext() {
    replaceWithTiledFade(createScene().get(), 1.0f);
}
