#include "learning/ABCDSequence.h"

#include <string>

#include "common/CompletionRitual.h"

using namespace engine;

namespace {

constexpr float kLeftX = 220.0f;
constexpr float kRightX = 540.0f;
constexpr const char* kPanel = "Maching_Panel.png";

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
    const PanelText runLook{40, {0, 211, 255, 255}, {29, 57, 138, 255}, 3, 0};
    const PanelText letterLook{50, {254, 88, 161, 255}, {138, 29, 83, 255}, 3, 5};
    std::array<int, kRuns> leftTags{};
    for (int j = 0; j < kRuns; ++j) {
        const int v = pool_[3 * j];
        // the panel carries 165 + v, its label the missing letter's code
        const Piece run = addPanel({kLeftX, rows[j]}, 165 + v, runText(64 + v, 66 + v), runLook, 65 + v);
        addLeft(run.hit, run.state);
        leftTags[j] = run.hit->getTag();
        rowHeights_[j] = rows[j];
    }

    const std::uint32_t rowShuffles = (random::next() & 3) + 1;
    for (std::uint32_t i = 0; i < rowShuffles; ++i) random::shuffle(rowHeights_.begin(), rowHeights_.end());

    // right panel k carries left panel k's missing letter; only its row is shuffled
    for (int k = 0; k < kRuns; ++k) {
        const Piece letter = addPanel({kRightX, rowHeights_[k]}, leftTags[k] + 100,
                                      std::string(1, char(leftTags[k] - 100)), letterLook);
        addRight(letter.hit, letter.state);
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
