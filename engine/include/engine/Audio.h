#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// The audio service: one background music track and fire-and-forget effects with ids.
class AudioService {
public:
    virtual ~AudioService() = default;

    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    [[nodiscard]] virtual float backgroundMusicVolume() const = 0;
    [[nodiscard]] virtual bool isBackgroundMusicPlaying() const = 0;

    /// Starts an effect; the id is never 0 and never reused.
    virtual std::uint32_t playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                                     float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(std::uint32_t id) = 0;
    /// Stops the effect of that id with a short fade-out (no click); at once by default.
    virtual void stopEffectWithFade(std::uint32_t id, int /*fadeMs*/) { stopEffect(id); }
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    [[nodiscard]] virtual float effectsVolume() const = 0;
    /// Loads an effect into the cache ahead of time.
    virtual void preloadEffect(const std::string& /*file*/) {}
};

/// One call made to the audio service, as recorded.
struct AudioCall {
    double timeSec = 0;     ///< game time of the call
    std::string call;       ///< method name, e.g. "playEffect"
    std::string file;       ///< file name, if any
    std::uint32_t id = 0;   ///< effect id returned or passed, if any
    bool loop = false;
    float volume = 1.0f;    ///< the volume set, or the effect's own gain (1.0 when the call has none)
};

/// Wraps another service (or none) and records every call with the game time.
class RecordingAudio final : public AudioService {
public:
    explicit RecordingAudio(std::unique_ptr<AudioService> inner = nullptr);

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    [[nodiscard]] float backgroundMusicVolume() const override { return musicVolume_; }
    /// Asks the wrapped service when there is one (a track played once ends by itself).
    [[nodiscard]] bool isBackgroundMusicPlaying() const override {
        return inner_ ? inner_->isBackgroundMusicPlaying() : musicPlaying_ && !musicPaused_;
    }
    /// Without a wrapped service: the music played once has come to its end (tests).
    void endMusic() { musicPlaying_ = false; }
    std::uint32_t playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(std::uint32_t id) override;
    void stopEffectWithFade(std::uint32_t id, int fadeMs) override;
    void stopAllEffects() override;
    void preloadEffect(const std::string& file) override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    [[nodiscard]] float effectsVolume() const override { return effectsVolume_; }

    [[nodiscard]] const std::vector<AudioCall>& calls() const { return calls_; }
    void clear() { calls_.clear(); full_ = false; }
    /// Calls kept at most; later calls still reach the inner service but are not recorded (one
    /// log line says so), so a long session at the desktop never grows without end.
    static constexpr std::size_t kCallLimit = 200000;
    /// Files of playEffect calls, in order.
    [[nodiscard]] std::vector<std::string> playedEffects() const;
    /// The current music file ("" when none or stopped).
    [[nodiscard]] const std::string& currentMusic() const { return music_; }
    [[nodiscard]] bool musicPaused() const { return musicPaused_; }

private:
    void record(std::string call, std::string file = {}, std::uint32_t id = 0, bool loop = false, float volume = 1.0f);
    std::unique_ptr<AudioService> inner_;
    std::vector<AudioCall> calls_;
    bool full_ = false;
    std::uint32_t nextId_ = 1;
    std::string music_;
    bool musicPlaying_ = false, musicPaused_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
};

/// The process-wide audio service (a silent recording service until one is installed).
AudioService& audio();
/// Installs the process-wide service; returns the old one.
std::unique_ptr<AudioService> setAudio(std::unique_ptr<AudioService> service);
/// The installed service as a recorder, or nullptr.
RecordingAudio* recordingAudio();

}  // namespace engine
