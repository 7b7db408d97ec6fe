#include "engine/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "Mp3Frames.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

// Channels begin at the lower count and double when all are busy: 32, 64, 128, 256.
constexpr int kMinChannels = 32;
constexpr int kMaxChannels = 256;

// Ids stay unique across every service the process ever makes, so a stale id held by a screen
// can never name a sound of a later service either.
std::atomic<std::uint32_t> gNextEffectId{1};

std::uint32_t takeEffectId() {
    std::uint32_t id = gNextEffectId.fetch_add(1);
    // 2^32 plays is beyond any session, but never hand out 0 even then
    if (id == 0) id = gNextEffectId.fetch_add(1);
    return id;
}

// NaN and infinities become 0, that is silence. std::clamp alone would let NaN through, and
// rounding that to an integer has no defined result.
float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
int mixVolume(float v) { return int(std::lround(clamp01(v) * MIX_MAX_VOLUME)); }

// Number of services alive: the last one closes the mixer's codecs.
int gInstances = 0;

}  // namespace

struct SdlAudio::Impl {
    bool open = false;
    // Kept apart from open because the audio subsystem can start while opening the mixer fails; it
    // must be shut down in that case too.
    bool sdlAudioInit = false;
    // Set at the first attempt whatever its outcome, so a failed device is not tried again.
    bool deviceTried = false;

    // effects
    struct Decoded {
        Mix_Chunk* chunk = nullptr;  // nullptr: could not be decoded (logged once)
        // Taken from the counter starts, not from a clock; a larger number means more recent use.
        std::uint64_t lastStarted = 0;
    };
    std::map<std::string, Decoded> chunks;
    std::size_t decodedBytes = 0;
    std::uint64_t starts = 0;
    std::set<std::string> reportedMissing;
    std::vector<std::uint32_t> channelIds;      // id of the sound last started on each channel
    // The gain of each sound without the general volume, so that setEffectsVolume() can work out
    // the product afresh.
    std::vector<float> channelGain;
    std::vector<const Mix_Chunk*> channelChunk;  // the sound last started on each channel
    float effectsVolume = 1.0f;

    // music
    Mix_Music* music = nullptr;
    std::string musicFile;
    bool musicLoops = false;
    std::set<std::string> reportedBadMusic;
    bool musicPlaying = false, musicPaused = false;
    float musicVolume = 1.0f;

    // Sizes the arrays by the count the mixer reports, which may differ from the one asked for.
    // New entries get id 0, which channelOf() never matches; existing entries keep their values.
    void resizeChannels(int n) {
        int got = Mix_AllocateChannels(n);
        channelIds.resize(std::size_t(got), 0);
        channelGain.resize(std::size_t(got), 1.0f);
        channelChunk.resize(std::size_t(got), nullptr);
    }

    Mix_Chunk* chunkFor(const std::string& file) {
        if (auto it = chunks.find(file); it != chunks.end()) {
            it->second.lastStarted = ++starts;
            return it->second.chunk;
        }
        std::string path = FileUtils::instance().fullPathFor(file);
        Mix_Chunk* chunk = nullptr;
        if (path.empty()) {
            if (reportedMissing.insert(file).second) log::warn("audio: sound file not found: " + file);
        } else if (open) {
            chunk = decodeEffect(file, path);
        } else {
            // no device: nothing to decode into; stay quiet and try again if a device ever opens
            return nullptr;
        }
        chunks[file] = Decoded{chunk, ++starts};
        if (chunk) {
            decodedBytes += chunk->alen;
            keepWithinBudget(chunk);
        }
        return chunk;
    }

    // Decodes an effect whole, once its file has shown it is an MP3 (the one format the game's
    // effects come in) short enough to decode whole: anything else is refused with one log line
    // before the mixer sees it, so no file can make the game thread decode for long or without
    // bound (a MIDI synthesised for ever, hours of FLAC or Ogg).
    Mix_Chunk* decodeEffect(const std::string& file, const std::string& path) const {
        auto refuse = [&](const std::string& why) -> Mix_Chunk* {
            log::warn("audio: refusing sound " + file + ": " + why);
            return nullptr;
        };
        std::error_code ec;
        const std::uintmax_t fileBytes = std::filesystem::file_size(path, ec);
        if (ec) return refuse("cannot be read (" + ec.message() + ")");
        if (fileBytes > SdlAudio::kMaxEffectFileBytes) {
            return refuse("a file of " + std::to_string(fileBytes) + " bytes is larger than an effect may be (" +
                          std::to_string(SdlAudio::kMaxEffectFileBytes) + ")");
        }
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(fileBytes));
        std::ifstream in(path, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) return refuse("cannot be read");
        std::string why;
        const auto length = mp3::measure(bytes.data(), bytes.size(), SdlAudio::kMaxEffectSeconds, why);
        if (!length) return refuse(why);
        // what it takes decoded for the device, checked before it is decoded
        int rate = 0, channels = 0;
        Uint16 format = 0;
        Mix_QuerySpec(&rate, &format, &channels);
        const double decoded = length->seconds * rate * channels * (SDL_AUDIO_BITSIZE(format) / 8);
        if (decoded > double(SdlAudio::kMaxEffectDecodedBytes)) {
            return refuse("it would take " + std::to_string(std::uint64_t(decoded)) + " bytes decoded");
        }
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
        if (!chunk) {
            log::warn("audio: cannot decode sound " + file + ": " + Mix_GetError());
            return nullptr;
        }
        if (chunk->alen > SdlAudio::kMaxEffectDecodedBytes) {
            Mix_FreeChunk(chunk);
            return refuse("it decoded to " + std::to_string(chunk->alen) + " bytes");
        }
        keepOnlyTheSound(chunk, *length, rate, channels * (SDL_AUDIO_BITSIZE(format) / 8));
        return chunk;
    }

    // A decoder that is not gapless (the browser's) plays the encoder's tag frame and delay as
    // silence before every effect (51 ms of the game's), which a child hears as a late tap: the
    // chunk keeps the sound alone, as the desktop's decoder gives it.
    static void keepOnlyTheSound(Mix_Chunk* chunk, const mp3::Length& length, int deviceRate, int frameBytes) {
        if (frameBytes <= 0 || deviceRate <= 0 || length.sampleRate <= 0) return;
        const double toStream = double(length.sampleRate) / deviceRate;
        const std::uint64_t frames = chunk->alen / std::uint64_t(frameBytes);
        const mp3::Span span = mp3::soundWithin(length, std::uint64_t(std::llround(double(frames) * toStream)));
        if (span.first == 0 && double(span.count) >= double(frames) * toStream - 1) return;
        const auto first = std::min(frames, std::uint64_t(std::llround(double(span.first) / toStream)));
        const auto count = std::min(frames - first, std::uint64_t(std::llround(double(span.count) / toStream)));
        std::memmove(chunk->abuf, chunk->abuf + first * std::uint64_t(frameBytes), count * std::uint64_t(frameBytes));
        chunk->alen = Uint32(count * std::uint64_t(frameBytes));
    }

    // channelChunk still names a sound after it has ended, so the mixer must confirm that the
    // channel is active.
    bool sounding(const Mix_Chunk* chunk) const {
        for (std::size_t ch = 0; ch < channelIds.size(); ++ch)
            if (channelChunk[ch] == chunk && Mix_Playing(int(ch))) return true;
        return false;
    }

    // Frees the least recently started effects, none that is sounding (or `keep`), until the
    // decoded ones fit the budget again.
    void keepWithinBudget(const Mix_Chunk* keep) {
        // Each round removes one chunk. With start numbers 3, 7 and 9 and the first still
        // sounding, 7 goes first. The total can stay above the budget when nothing may be freed.
        while (decodedBytes > SdlAudio::kKeptEffectBytes) {
            auto oldest = chunks.end();
            for (auto it = chunks.begin(); it != chunks.end(); ++it) {
                const Mix_Chunk* c = it->second.chunk;
                // Entries without a chunk hold no audio to free and stay as a record of the
                // failure.
                if (!c || c == keep || sounding(c)) continue;
                if (oldest == chunks.end() || it->second.lastStarted < oldest->second.lastStarted) oldest = it;
            }
            if (oldest == chunks.end()) return;  // everything else is sounding
            // The length is read before the chunk is freed, as it lives inside it.
            decodedBytes -= oldest->second.chunk->alen;
            Mix_FreeChunk(oldest->second.chunk);
            chunks.erase(oldest);
        }
    }

    // An id stays in the array after its sound ends, so a match counts only while the channel is
    // active. Once a channel is reused its old id is overwritten and finds nothing.
    int channelOf(std::uint32_t id) const {
        if (id == 0 || !open) return -1;
        for (std::size_t ch = 0; ch < channelIds.size(); ++ch)
            if (channelIds[ch] == id) return Mix_Playing(int(ch)) ? int(ch) : -1;
        return -1;
    }

    // Does nothing without loaded music, so it can be called twice or without a device.
    void freeMusic() {
        if (music) {
            Mix_HaltMusic();
            Mix_FreeMusic(music);
            music = nullptr;
        }
    }
};

SdlAudio::SdlAudio(DeviceStart start) : impl_(std::make_unique<Impl>()) {
    ++gInstances;
    if (start == DeviceStart::Now) openDevice();
}

void SdlAudio::openDevice() {
    auto& m = *impl_;
    if (m.deviceTried) return;
    m.deviceTried = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::warn(std::string("audio: no sound device, playing silently (") + SDL_GetError() + ")");
        return;
    }
    m.sdlAudioInit = true;
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, kChunkFrames) != 0) {
        log::warn(std::string("audio: no sound device, playing silently (") + Mix_GetError() + ")");
        return;
    }
    // Must be set before the music is restarted below, since playBackgroundMusic() only touches
    // the mixer when this is true.
    m.open = true;
    m.resizeChannels(kMinChannels);
    Mix_VolumeMusic(mixVolume(m.musicVolume));
    // the music asked for while there was no device starts now, as it was left
    if (m.musicPlaying && !m.musicFile.empty()) {
        // Copies are needed: playBackgroundMusic() takes the name by reference and clears both
        // musicFile and the paused flag before using its argument.
        const std::string file = m.musicFile;
        const bool paused = m.musicPaused;
        playBackgroundMusic(file, m.musicLoops);
        if (paused) pauseBackgroundMusic();
    }
}

SdlAudio::~SdlAudio() {
    auto& m = *impl_;
    if (m.open) {
        // Channels read from the chunks while they play, so all are halted before any chunk is
        // freed, and the device is closed last.
        Mix_HaltChannel(-1);
        m.freeMusic();
        for (auto& [name, decoded] : m.chunks)
            if (decoded.chunk) Mix_FreeChunk(decoded.chunk);
        m.chunks.clear();
        m.decodedBytes = 0;
        Mix_CloseAudio();
    }
    // The codecs are shared by the whole process, so they are closed only with the last service.
    // SDL counts subsystem starts, so each successful start is matched by one quit.
    if (--gInstances == 0 && m.sdlAudioInit) Mix_Quit();
    if (m.sdlAudioInit) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::isOpen() const { return impl_->open; }
std::size_t SdlAudio::decodedEffectBytes() const { return impl_->decodedBytes; }
int SdlAudio::channelCount() const { return int(impl_->channelIds.size()); }

// ---- music ------------------------------------------------------------------------------------

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    auto& m = *impl_;
    // The old track ends first, so a file that is missing or cannot be decoded leaves silence
    // rather than the previous music.
    m.freeMusic();
    m.musicPlaying = m.musicPaused = false;
    m.musicFile.clear();
    std::string path = FileUtils::instance().fullPathFor(file);
    if (path.empty()) {
        if (m.reportedBadMusic.insert(file).second) log::warn("audio: music file not found: " + file);
        return;
    }
    m.musicFile = file;
    m.musicLoops = loop;
    if (!m.open) {
        // silent service: keep the state the game can ask about
        m.musicPlaying = true;
        return;
    }
    m.music = Mix_LoadMUS(path.c_str());
    if (!m.music) {
        if (m.reportedBadMusic.insert(file).second)
            log::warn("audio: cannot decode music " + file + ": " + Mix_GetError());
        m.musicFile.clear();
        return;
    }
    Mix_VolumeMusic(mixVolume(m.musicVolume));
    // For music, 1 means played once and -1 endless; for effects, playEffect() passes 0 for a
    // single play. If starting fails, musicPlaying stays false and the loaded track is freed by
    // the next play or stop.
    if (Mix_PlayMusic(m.music, loop ? -1 : 1) != 0) {
        log::warn("audio: cannot play music " + file + ": " + Mix_GetError());
        return;
    }
    m.musicPlaying = true;
}

void SdlAudio::stopBackgroundMusic() {
    auto& m = *impl_;
    m.freeMusic();
    m.musicPlaying = m.musicPaused = false;
    m.musicFile.clear();
}

// The flag is kept even without a device, so that openDevice() can start the track and pause it
// again.
void SdlAudio::pauseBackgroundMusic() {
    auto& m = *impl_;
    if (!m.musicPlaying) return;
    if (m.open) Mix_PauseMusic();
    m.musicPaused = true;
}

void SdlAudio::resumeBackgroundMusic() {
    auto& m = *impl_;
    if (!m.musicPlaying) return;
    if (m.open) Mix_ResumeMusic();
    m.musicPaused = false;
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    auto& m = *impl_;
    // Stored in every case; without a device it takes effect when one opens.
    m.musicVolume = clamp01(volume);
    if (m.open) Mix_VolumeMusic(mixVolume(m.musicVolume));
}

float SdlAudio::backgroundMusicVolume() const { return impl_->musicVolume; }

// Without a device nothing can end a track, so one played once also counts as playing until it is
// stopped or paused.
bool SdlAudio::isBackgroundMusicPlaying() const {
    const auto& m = *impl_;
    if (!m.musicPlaying || m.musicPaused) return false;
    // a track played once ends by itself
    return !m.open || Mix_PlayingMusic() != 0;
}

// ---- effects ----------------------------------------------------------------------------------

std::uint32_t SdlAudio::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan,
                                   float gain) {
    auto& m = *impl_;
    // An id is handed out even when no sound starts; it then matches no channel, and stopping or
    // querying it is harmless.
    const std::uint32_t id = takeEffectId();
    Mix_Chunk* chunk = m.chunkFor(file);
    if (!chunk || !m.open) return id;

    int ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (ch < 0 && m.channelIds.size() < std::size_t(kMaxChannels)) {
        // every channel busy: grow rather than drop the sound
        m.resizeChannels(std::min(kMaxChannels, int(m.channelIds.size()) * 2));
        ch = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (ch < 0) {
        log::warn("audio: no free channel for " + file);
        return id;
    }
    // Writing the new id retires the one of the sound that used this channel before.
    m.channelIds[std::size_t(ch)] = id;
    m.channelChunk[std::size_t(ch)] = chunk;
    m.channelGain[std::size_t(ch)] = clamp01(gain);
    // A channel keeps the volume of its previous sound, so it is set on every start. Effects
    // volume 0.5 with gain 0.5 gives 0.25, or 32 of the mixer's 128.
    Mix_Volume(ch, mixVolume(m.effectsVolume * m.channelGain[std::size_t(ch)]));
    // Panning only lowers the far side: 0 gives 255 on both, 0.5 gives left 128 and right 255, and
    // -1 gives left 255 and right 0. A pan that is not finite counts as centre.
    const float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    const auto left = std::uint8_t(std::lround(255 * std::min(1.0f, 1.0f - p)));
    const auto right = std::uint8_t(std::lround(255 * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(ch, left, right);
    return id;
}

void SdlAudio::stopEffect(std::uint32_t id) {
    int ch = impl_->channelOf(id);
    if (ch >= 0) Mix_HaltChannel(ch);
}

// The fade time is held between 1 and 1000 ms, so zero or negative values still make a valid, very
// short fade.
void SdlAudio::stopEffectWithFade(std::uint32_t id, int fadeMs) {
    int ch = impl_->channelOf(id);
    if (ch < 0) return;
    // the channel stays taken while it fades; an older id never reaches a newer sound
    Mix_FadeOutChannel(ch, std::clamp(fadeMs, 1, 1000));
}

void SdlAudio::stopAllEffects() {
    if (impl_->open) Mix_HaltChannel(-1);
}

void SdlAudio::pauseAllEffects() {
    if (impl_->open) Mix_Pause(-1);
}

void SdlAudio::resumeAllEffects() {
    if (impl_->open) Mix_Resume(-1);
}

void SdlAudio::setEffectsVolume(float volume) {
    auto& m = *impl_;
    m.effectsVolume = clamp01(volume);
    if (!m.open) return;
    // Idle channels are included without harm, since playEffect() sets the volume again on each
    // start.
    for (std::size_t ch = 0; ch < m.channelIds.size(); ++ch)
        Mix_Volume(int(ch), mixVolume(m.effectsVolume * m.channelGain[ch]));
}

float SdlAudio::effectsVolume() const { return impl_->effectsVolume; }

// Decodes ahead of the first play and marks the effect as recently used. Without a device nothing
// is decoded or remembered.
void SdlAudio::preloadEffect(const std::string& file) { impl_->chunkFor(file); }

// A paused effect still counts as playing, because Mix_Playing does not consider pauses.
bool SdlAudio::isEffectPlaying(std::uint32_t id) const { return impl_->channelOf(id) >= 0; }

}  // namespace engine
