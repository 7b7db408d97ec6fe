/*
 * Ends an activity with applause and bursts, then runs the caller's follow-up after a delay, and
 * offers a tiled fade for changing scenes.
 */
#include "common/CompletionRitual.h"

#include <string>

using namespace engine;

void playCompletionRitual(Node* owner, std::function<void()> next, float delaySec) {
    // Without an owner nothing plays and `next` is dropped too.
    if (!owner) return;
    audio().playEffect("effect_clap.mp3", false, 1.0f, 0.0f, 1.0f);
    for (int i = 1; i <= 4; ++i) {
        auto burst = ParticleSystem::create("Blast" + std::to_string(i) + ".plist");
        burst->setPosition(384, 1024);
        burst->setAutoRemoveOnFinish(true);
        // above the activity, below the settings overlay
        owner->addChild(burst, 4000, kCelebrationBurstTag + i - 1);
    }
    // An empty `next` would throw when called, so it is not scheduled.
    if (next) {
        owner->scheduleOnce([next = std::move(next)](float) { next(); }, delaySec, "completion_next");
    }
}

void replaceWithTiledFade(Scene* scene, float durationSec) {
    if (!scene) return;
    Director::instance().replaceScene(TransitionFadeTR::create(durationSec, scene).get());
}
