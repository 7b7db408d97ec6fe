/*
 * Builds a round of four numbers and their words from a shuffled pool of 1 to 10. The first four
 * pool entries fill the left column, then they and the row heights are shuffled again for the
 * right one. Panels carry tags of 100 + n and 200 + n, and this numbering ties together
 * partnerOffset(), pairVoice() and the two loops in init(), so all must change together.
 */
#include "learning/NumberToWord.h"

#include <cstdio>

#include "common/CompletionRitual.h"

using namespace engine;

namespace {

constexpr float kLeftX = 220.0f;
constexpr float kRightX = 540.0f;
constexpr const char* kPanel = "Maching_Panel.png";

}  // namespace

RefPtr<Scene> NumberToWord::createScene() {
    auto scene = Scene::create();
    if (auto layer = create()) scene->addChild(layer.get(), 0);
    return scene;
}

RefPtr<NumberToWord> NumberToWord::create() {
    RefPtr<NumberToWord> layer(new (std::nothrow) NumberToWord());
    // A failed init() gives null, and createScene() then returns a scene without a board.
    if (layer && layer->init()) return layer;
    return nullptr;
}

bool NumberToWord::init() {
    if (!initMatchingBoard("surprisebg.png")) return false;

    words_ = {"One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"};
    for (int i = 0; i < kPoolSize; ++i) pool_[i] = i + 1;
    const std::uint32_t shuffles = (random::next() & 7) + 1;
    for (std::uint32_t i = 0; i < shuffles; ++i) random::shuffle(pool_.begin(), pool_.end());

    const auto rows = panelRows(kPairs, kPanel);
    const PanelText numberLook{80, {0, 211, 255, 255}, {29, 57, 138, 255}, 2, 15};
    const PanelText wordLook{35, {254, 88, 161, 255}, {138, 29, 83, 255}, 2, 0};
    for (int j = 0; j < kPairs; ++j) {
        const int n = pool_[j];
        const Piece number = addPanel({kLeftX, rows[j]}, 100 + n, std::to_string(n), numberLook);
        addLeft(number.hit, number.state);
        rowHeights_[j] = rows[j];
    }

    // the words come in another order: both the numbers and the rows are shuffled again
    const std::uint32_t rounds = (random::next() & 3) + 1;
    for (std::uint32_t i = 0; i < rounds; ++i) {
        // Only the first kPairs entries move, which keeps the same four numbers on both sides.
        random::shuffle(pool_.begin(), pool_.begin() + kPairs);
        random::shuffle(rowHeights_.begin(), rowHeights_.end());
    }

    for (int k = 0; k < kPairs; ++k) {
        const int n = pool_[k];
        const Piece word = addPanel({kRightX, rowHeights_[k]}, 200 + n, words_[n - 1], wordLook);
        addRight(word.hit, word.state);
    }

    registerListeners();
    return true;
}

std::string NumberToWord::pairVoice(const Piece& left, const Piece& /*right*/) const {
    // Only the left tag is needed: 107 means the number 7 and gives Number_7.mp3.
    return "Number_" + std::to_string(left.hit->getTag() - 100) + ".mp3";
}

void NumberToWord::GoNext() {
    replaceWithTiledFade(createScene().get(), 1.0f);
}
