/*
 * Builds a matching board where each left panel shows two letters with a gap between them and a
 * right panel shows the letter that fills the gap. init shuffles a pool of start letters, creates
 * the left column while noting its tags and row heights, then builds the right column from those
 * notes, so the left loop has to run first. Tags carry the pairing: a letter's number can be
 * worked back from them, which is how pairVoice picks its sound.
 */
#include "ABCDSequence.h"

#include <string>

#include "CompletionRitual.h"

using namespace engine;

namespace {

constexpr float kLeftX = 220.0f;
constexpr float kRightX = 540.0f;
constexpr const char* kPanel = "Maching_Panel.png";
constexpr const char* kFont = "PaytoneOne-Regular.ttf";

// the run "A _ C" of the letters with codes a and b
std::string runText(int a, int b) {
    return std::string{char(a), ' ', '_', ' ', char(b)};
}

}  // namespace

RefPtr<Scene> ABCDSequence::createScene() {
    auto scene = Scene::create();
    if (auto layer = create()) scene->addChild(layer.get(), 0);
    return scene;
}

RefPtr<ABCDSequence> ABCDSequence::create() {
    RefPtr<ABCDSequence> layer(new (std::nothrow) ABCDSequence());
    if (layer && layer->init()) return layer;
    return nullptr;
}

bool ABCDSequence::init() {
    if (!initMatchingBoard("surprisebg.png")) return false;

    for (int i = 0; i < kPoolSize; ++i) pool_[i] = i + 1;
    const std::uint32_t shuffles = random::next() % kPoolSize + 1;
    for (std::uint32_t i = 0; i < shuffles; ++i) random::shuffle(pool_.begin(), pool_.end());

    const auto rows = panelRows(kRuns, kPanel);
    std::array<int, kRuns> leftTags{};
    for (int j = 0; j < kRuns; ++j) {
        // v is the alphabet place of the run's first letter. With v = 1 the label reads A _ C and
        // the panel's tag is 166. v must not exceed 24, or 66 + v would pass the code of Z.
        const int v = pool_[3 * j];
        auto panel = Sprite::create(kPanel);
        panel->setPosition(kLeftX, rows[j]);
        panel->setTag(165 + v);
        board()->addChild(panel.get(), 4);

        auto label = Label::createWithTTF(runText(64 + v, 66 + v), kFont, 40);
        label->setTextColor({0, 211, 255, 255});
        label->enableOutline({29, 57, 138, 255}, 3);
        label->setOpacity(kFree);
        const Size s = panel->getContentSize();
        label->setPosition(s.width / 2, s.height / 2);
        label->setTag(65 + v);
        panel->addChild(label.get(), 4);

        addLeft(panel.get(), label.get());
        leftTags[j] = panel->getTag();
        rowHeights_[j] = rows[j];
    }

    const std::uint32_t rowShuffles = (random::next() & 3) + 1;
    for (std::uint32_t i = 0; i < rowShuffles; ++i) random::shuffle(rowHeights_.begin(), rowHeights_.end());

    // A right panel keeps the tag of its left partner k but takes its height from the shuffled
    // list, so the order on screen changes and the pairing does not.
    for (int k = 0; k < kRuns; ++k) {
        auto panel = Sprite::create(kPanel);
        panel->setPosition(kRightX, rowHeights_[k]);
        panel->setTag(leftTags[k] + 100);
        board()->addChild(panel.get(), 4);

        // A left tag of 166 gives code 66, the letter B, and a right tag of 266, from which
        // pairVoice gets AlphaVocal2.mp3.
        auto label = Label::createWithTTF(std::string(1, char(leftTags[k] - 100)), kFont, 50);
        label->setTextColor({254, 88, 161, 255});
        label->enableOutline({138, 29, 83, 255}, 3);
        label->setOpacity(kFree);
        const Size s = panel->getContentSize();
        label->setPosition(s.width / 2, s.height / 2 + 5);
        label->setTag(leftTags[k] + 100);
        panel->addChild(label.get(), 4);

        addRight(panel.get(), label.get());
    }

    registerListeners();
    return true;
}

std::string ABCDSequence::pairVoice(const Piece& /*left*/, const Piece& right) const {
    // the right panel's tag is 264 past the missing letter's place in the alphabet
    return "AlphaVocal" + std::to_string(right.hit->getTag() - 264) + ".mp3";
}

void ABCDSequence::GoNext() {
    replaceWithTiledFade(createScene().get(), 1.0f);
}
