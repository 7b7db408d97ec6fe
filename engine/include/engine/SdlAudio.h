#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Audio.h"

namespace engine {

/// The audio service on SDL2_mixer: one streamed music track and effects decoded on their first
/// play, kept by file name (the most recently started, up to kKeptEffectBytes) and mixed on at
/// least 32 channels. When no audio device can be opened it logs one
/// line and goes on silently, still handing out effect ids.
class SdlAudio final : public AudioService {
public:
    /// When the audio device opens: at once, or when openDevice() is called.
    enum class DeviceStart { Now, Later };
    /// Opens the audio device (SDL_AUDIODRIVER=dummy gives a silent one for headless runs). With
    /// DeviceStart::Later the service starts silent and opens the device in openDevice(): until
    /// then it plays nothing but keeps what the game asked for, and the music it was asked to
    /// play (with its volume, loop and pause) starts when the device opens.
    explicit SdlAudio(DeviceStart start = DeviceStart::Now);
    /// Opens the device of a service made with DeviceStart::Later (once; later calls do
    /// nothing) and starts the music asked for meanwhile.
    void openDevice();
    /// Frames the mixer fills at a time: 512 at 44.1 kHz is 11.6 ms, so a tap's sound starts
    /// within a step, a chunk and the device's queue (well under 50 ms). A browser plays each
    /// chunk only after the one before it has played, so there it is the smallest a page may
    /// ask for: 256 frames, 5.3 ms at the usual 48 kHz.
#ifdef __EMSCRIPTEN__
    static constexpr int kChunkFrames = 256;
#else
    static constexpr int kChunkFrames = 512;
#endif
    /// Decoded effects kept for their next play: about 24 s of sound at 44.1 kHz stereo. Beyond
    /// that the least recently started ones that are not sounding are freed, and decoded again
    /// when next played (a few milliseconds for an effect).
    static constexpr std::size_t kKeptEffectBytes = std::size_t(4) << 20;
    /// What an effect may be. Effects are MP3 files (the one format read for them) of at most
    /// kMaxEffectFileBytes and kMaxEffectSeconds (the game's longest is under 3 s), taking at most
    /// kMaxEffectDecodedBytes decoded; a file that is not, or claims more, is refused from its
    /// frame headers before anything is decoded (one log line, silence).
    static constexpr std::uintmax_t kMaxEffectFileBytes = std::uintmax_t(1) << 20;
    static constexpr double kMaxEffectSeconds = 10.0;
    static constexpr std::size_t kMaxEffectDecodedBytes = kKeptEffectBytes;
    /// Stops everything, frees the cached sounds and closes the device.
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    /// 0..1 (clamped), kept when the track changes.
    void setBackgroundMusicVolume(float volume) override;
    [[nodiscard]] float backgroundMusicVolume() const override;
    [[nodiscard]] bool isBackgroundMusicPlaying() const override;

    /// Plays a cached effect (decoding it on first use); the id is unique for the whole process.
    /// Pitch is not supported by the mixer and is ignored; pan -1..1 and gain 0..1 are applied.
    std::uint32_t playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                             float pan = 0.0f, float gain = 1.0f) override;
    /// Stops the effect of that id if it still plays; an older id never stops a newer sound.
    void stopEffect(std::uint32_t id) override;
    /// Fades the effect of that id out over `fadeMs` (at most 1 s) instead of cutting it.
    void stopEffectWithFade(std::uint32_t id, int fadeMs) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    /// 0..1 (clamped), applied to the effects playing now and to later ones.
    void setEffectsVolume(float volume) override;
    [[nodiscard]] float effectsVolume() const override;
    void preloadEffect(const std::string& file) override;

    /// Whether an audio device is open (false: every call is silent).
    [[nodiscard]] bool isOpen() const;
    /// Whether the effect of that id is playing (or paused) right now.
    [[nodiscard]] bool isEffectPlaying(std::uint32_t id) const;
    /// Bytes of the decoded effects kept now.
    [[nodiscard]] std::size_t decodedEffectBytes() const;
    /// Number of mixer channels allocated.
    [[nodiscard]] int channelCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
