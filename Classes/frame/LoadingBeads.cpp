#include "frame/LoadingBeads.h"

#include <algorithm>
#include <cmath>

using namespace engine;

namespace {

// the badge's pearls lie on this circle, one every 30 degrees from the top (the art is drawn so)
constexpr float kRingRadius = 74;
constexpr float kBreathScale = 1.06f;
constexpr float kBreathSec = 0.6f;

}  // namespace

RefPtr<LoadingBeads> LoadingBeads::create() {
    auto beads = make<LoadingBeads>();
    return beads->init() ? beads : nullptr;
}

bool LoadingBeads::init() {
    auto badge = Sprite::create("loading_beads.png");
    if (!badge) return false;
    setPosition(kPosition);
    addChild(badge.get());
    // the pearls are the badge's children, placed from its bottom-left corner
    const Size badgeSize = badge->getContentSize();
    for (int i = 0; i < kPearls; ++i) {
        auto pearl = Sprite::create("loading_pearl.png");
        if (!pearl) return false;
        const float angle = 2.0f * float(M_PI) * float(i) / float(kPearls);
        pearl->setPosition(badgeSize.width / 2 + kRingRadius * std::sin(angle),
                           badgeSize.height / 2 + kRingRadius * std::cos(angle));
        pearl->setVisible(false);
        badge->addChild(pearl.get());
        pearls_[std::size_t(i)] = pearl.get();
    }
    runAction(RepeatForever::create(Sequence::create({
        ScaleTo::create(kBreathSec, kBreathScale),
        ScaleTo::create(kBreathSec, 1.0f),
    })));
    return true;
}

void LoadingBeads::setProgress(float done) {
    lit_ = std::clamp(int(std::floor(std::clamp(done, 0.0f, 1.0f) * float(kPearls))), 0, kPearls);
    for (int i = 0; i < kPearls; ++i) pearls_[std::size_t(i)]->setVisible(i < lit_);
}
