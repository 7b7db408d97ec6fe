/*
 * Game audio goes through one process-wide service slot, which is filled on first use with a
 * recorder that has no inner service and so makes no sound. The recorder passes each call to its
 * inner service if it has one, then updates its own view of music and volumes, and last appends to
 * a bounded list stamped with the director's game time. Preloading is only passed on. Replacing
 * the service hands the old one back to the caller.
 */
#include "engine/Audio.h"

#include "Internal.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace engine {

namespace {
std::unique_ptr<AudioService>& service() {
    static std::unique_ptr<AudioService> s;
    return s;
}
double gameTime() {
    Director* d = liveDirector();
    return d ? d->getTotalTime() : 0.0;
}
}  // namespace

RecordingAudio::RecordingAudio(std::unique_ptr<AudioService> inner) : inner_(std::move(inner)) {}

// Keeps the earliest calls: once kCallLimit entries are held, new ones are dropped, and full_
// stops the warning from repeating for each.
void RecordingAudio::record(std::string call, std::string file, std::uint32_t id, bool loop, float volume) {
    if (calls_.size() >= kCallLimit) {
        if (!full_) log::warn("audio: the call record is full; later calls are played but not recorded");
        full_ = true;
        return;
    }
    calls_.push_back(AudioCall{gameTime(), std::move(call), std::move(file), id, loop, volume});
}

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    if (inner_) inner_->playBackgroundMusic(file, loop);
    // The state follows the request, not its outcome, since the inner service reports nothing back
    // here.
    music_ = file;
    musicPlaying_ = true;
    musicPaused_ = false;
    record("playBackgroundMusic", file, 0, loop);
}

void RecordingAudio::stopBackgroundMusic() {
    if (inner_) inner_->stopBackgroundMusic();
    music_.clear();
    musicPlaying_ = false;
    musicPaused_ = false;
    record("stopBackgroundMusic");
}

void RecordingAudio::pauseBackgroundMusic() {
    if (inner_) inner_->pauseBackgroundMusic();
    // Pausing with no music playing leaves the flag alone, so paused implies playing.
    if (musicPlaying_) musicPaused_ = true;
    record("pauseBackgroundMusic");
}

void RecordingAudio::resumeBackgroundMusic() {
    if (inner_) inner_->resumeBackgroundMusic();
    musicPaused_ = false;
    record("resumeBackgroundMusic");
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    if (inner_) inner_->setBackgroundMusicVolume(volume);
    musicVolume_ = volume;
    record("setBackgroundMusicVolume", {}, 0, false, volume);
}

std::uint32_t RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // An id of 0 counts as no id and is replaced from nextId_. Other inner ids push nextId_ past
    // them: with nextId_ at 5, an inner 9 makes it 10, so a later id of our own does not repeat 9.
    std::uint32_t id = inner_ ? inner_->playEffect(file, loop, pitch, pan, gain) : 0;
    // the inner service's ids are its own promise; without one we hand out our own
    if (id == 0) id = nextId_++;
    else nextId_ = std::max(nextId_, id + 1);
    record("playEffect", file, id, loop, gain);
    return id;
}

void RecordingAudio::stopEffect(std::uint32_t id) {
    if (inner_) inner_->stopEffect(id);
    record("stopEffect", {}, id);
}

void RecordingAudio::stopEffectWithFade(std::uint32_t id, int fadeMs) {
    if (inner_) inner_->stopEffectWithFade(id, fadeMs);
    record("stopEffectWithFade", {}, id);
}

void RecordingAudio::preloadEffect(const std::string& file) {
    // loading ahead changes nothing the game hears: forwarded, not recorded
    if (inner_) inner_->preloadEffect(file);
}

void RecordingAudio::stopAllEffects() {
    if (inner_) inner_->stopAllEffects();
    record("stopAllEffects");
}

void RecordingAudio::pauseAllEffects() {
    if (inner_) inner_->pauseAllEffects();
    record("pauseAllEffects");
}

void RecordingAudio::resumeAllEffects() {
    if (inner_) inner_->resumeAllEffects();
    record("resumeAllEffects");
}

void RecordingAudio::setEffectsVolume(float volume) {
    if (inner_) inner_->setEffectsVolume(volume);
    effectsVolume_ = volume;
    record("setEffectsVolume", {}, 0, false, volume);
}

// Files come in call order with repeats kept; effects dropped at the record's limit are missing.
std::vector<std::string> RecordingAudio::playedEffects() const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.call == "playEffect") out.push_back(c.file);
    return out;
}

AudioService& audio() {
    // A reference to the slot itself, so the assignment below installs the new service for later
    // callers too.
    auto& s = service();
    if (!s) s = std::make_unique<RecordingAudio>();
    return *s;
}

// Ownership of the old service moves to the caller; if the result is ignored it is destroyed at
// once, and references from audio() dangle. Passing null empties the slot, and the next audio()
// call makes a fresh recorder.
std::unique_ptr<AudioService> setAudio(std::unique_ptr<AudioService> svc) {
    auto old = std::move(service());
    service() = std::move(svc);
    return old;
}

// Null when the slot is empty or holds another kind of service; unlike audio(), it creates
// nothing.
RecordingAudio* recordingAudio() { return dynamic_cast<RecordingAudio*>(service().get()); }

}  // namespace engine
