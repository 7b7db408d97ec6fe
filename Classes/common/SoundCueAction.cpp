/*
 * Ties one sound effect to the life of an interval action. Starting plays the file and keeps the
 * effect id; stopping uses that id to cut or fade the sound. Copies take the file, duration and
 * fade but not the id, so each gets its own when it starts.
 */
#include "common/SoundCueAction.h"

#include <new>

using namespace engine;

RefPtr<SoundCueAction> SoundCueAction::create(const std::string& fileName, double durationSec, int fadeOutMs) {
    RefPtr<SoundCueAction> cue(new (std::nothrow) SoundCueAction());
    if (!cue || !cue->initWithFileAndDuration(fileName, durationSec)) return nullptr;
    // A negative fade counts as 0, which makes stop() cut the sound at once.
    cue->fadeOutMs_ = fadeOutMs > 0 ? fadeOutMs : 0;
    return cue;
}

bool SoundCueAction::initWithFileAndDuration(const std::string& fileName, double durationSec) {
    if (!initWithDuration(static_cast<float>(durationSec))) return false;
    fileName_ = fileName;
    return true;
}

void SoundCueAction::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    effectId_ = audio().playEffect(fileName_, false, 1.0f, 0.0f, 1.0f);
}

void SoundCueAction::stop() {
    // the engine may stop a cue that already ran out; silence it only once
    const bool wasRunning = isRunningOnTarget();
    ActionInterval::stop();
    // An id of 0 means there is no sound to stop.
    if (!wasRunning || effectId_ == 0) return;
    if (fadeOutMs_ > 0) {
        audio().stopEffectWithFade(effectId_, fadeOutMs_);
    } else {
        audio().stopEffect(effectId_);
    }
}

RefPtr<Action> SoundCueAction::clone() const { return create(fileName_, getDuration(), fadeOutMs_); }

// a sound cue played backwards is the same cue
RefPtr<Action> SoundCueAction::reverse() const { return create(fileName_, getDuration(), fadeOutMs_); }
