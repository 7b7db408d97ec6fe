#pragma once

#include <cstdint>
#include <string>

#include "engine/Engine.h"

/// A timed action that plays a sound effect when it starts and stops it when it stops, so a
/// sound in a sequence lasts exactly as long as its cue (and restarts on every repeat).
class SoundCueAction : public engine::ActionInterval {
public:
    /// A cue of `fileName` lasting `durationSec`; nullptr when the duration is unusable. With a
    /// `fadeOutMs`, the sound fades out over that time when the cue ends instead of stopping dead.
    static engine::RefPtr<SoundCueAction> create(const std::string& fileName, double durationSec, int fadeOutMs = 0);

    [[nodiscard]] virtual const std::string& getFileName() const { return fileName_; }
    /// The effect id of the last start (0 before the first).
    [[nodiscard]] virtual std::uint32_t getID() const { return effectId_; }
    virtual bool initWithFileAndDuration(const std::string& fileName, double durationSec);

    void startWithTarget(engine::Node* target) override;
    void stop() override;
    [[nodiscard]] engine::RefPtr<engine::Action> clone() const override;
    [[nodiscard]] engine::RefPtr<engine::Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "SoundCueAction"; }

private:
    std::string fileName_;
    std::uint32_t effectId_ = 0;
    int fadeOutMs_ = 0;
};
