// The mixer-backed audio service, on SDL's dummy audio driver (a real mixer thread, no speakers).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <thread>
#include <chrono>
#include <set>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SdlAudio.h"

namespace fs = std::filesystem;
using engine::SdlAudio;

namespace {

// A mono 16-bit sine tone, long enough to still be playing while a test looks at it.
void writeToneWav(const fs::path& path, double seconds) {
    // At 3 s this makes 66150 samples, which is 132300 bytes of data.
    const std::uint32_t rate = 22050;
    const auto samples = std::uint32_t(rate * seconds);
    std::vector<std::int16_t> pcm(samples);
    for (std::uint32_t i = 0; i < samples; ++i)
        pcm[i] = std::int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream f(path, std::ios::binary);
    // Both helpers write the number as it lies in memory. WAV fields are little-endian, so the
    // file is only right on a little-endian host.
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the fmt chunk and
    // 8 for the data chunk's header make the 36 added to the samples.
    f.write("RIFF", 4); u32(36 + dataBytes); f.write("WAVE", 4);
    // In order: chunk size 16, format 1 (PCM), one channel, sample rate, bytes per second, bytes
    // per sample frame, bits per sample. A change to the sample type or channel count has to reach
    // all of the last four as well as dataBytes.
    f.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    f.write("data", 4); u32(dataBytes);
    f.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(dataBytes));
}

// MPEG 1 layer III frames (128 kbit/s, 44.1 kHz, mono) of silence: what an effect is, `seconds` long.
std::vector<std::uint8_t> silentMp3(double seconds, std::uint8_t bitrateIndex = 9) {
    // Indexed by the bitrate field of the frame header. Callers must pass 1 to 14: 0 gives a frame
    // length of zero, and 15 lies past the end of the table.
    static constexpr int kKbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    // Integer division drops the fraction, as an unpadded frame does: 144 * 128000 / 44100 gives
    // 417 bytes for the default index, and 1044 for index 14. The length must match the header, or
    // a reader would not find the next frame where it looks.
    const std::size_t frameBytes = std::size_t(144 * kKbps[bitrateIndex] * 1000 / 44100);
    // A frame holds 1152 samples, and the count is rounded up, so the file is never shorter than
    // asked: 3 s is 114.84 frames and becomes 115.
    const auto frames = std::size_t(std::ceil(seconds * 44100 / 1152));
    std::vector<std::uint8_t> out;
    out.reserve(frames * frameBytes);
    for (std::size_t i = 0; i < frames; ++i) {
        // Sync bits, MPEG 1 layer III without a checksum, then the bitrate index in the high four
        // bits. The low four stay 0, meaning 44.1 kHz and no padding byte, which the length above
        // relies on. 0xC0 is mono.
        const std::uint8_t header[4] = {0xFF, 0xFB, std::uint8_t(bitrateIndex << 4), 0xC0};
        out.insert(out.end(), header, header + 4);
        // The zeros fill the rest of the frame after its 4 header bytes.
        out.resize(out.size() + frameBytes - 4, 0);
    }
    return out;
}

void writeBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, so the file is flushed and closed by the end of this statement
    // and can be opened at once by the audio service.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void writeSilentMp3(const fs::path& path, double seconds) { writeBytes(path, silentMp3(seconds)); }

// Searches the log from index `from` on and returns copies, so the result stays valid while more
// lines are logged. Nothing found, or a start past the end, gives an empty list.
std::vector<std::string> linesMentioning(std::size_t from, const std::string& word) {
    std::vector<std::string> out;
    const auto& h = engine::log::history();
    for (std::size_t i = from; i < h.size(); ++i)
        if (h[i].find(word) != std::string::npos) out.push_back(h[i]);
    return out;
}

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder,
        // which TearDown deletes whole.
        dir_ = fs::temp_directory_path() / ("tiara_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        writeToneWav(dir_ / "tone.wav", 3.0);
        writeSilentMp3(dir_ / "tone.mp3", 3.0);
        std::ofstream(dir_ / "broken.wav", std::ios::binary) << "RIFF not really a wave file at all";
        // Read before the paths are replaced, since the file lookup is shared by the whole process
        // and TearDown has to put them back.
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({dir_.string() + "/"});
        engine::log::setEchoToStderr(false);
        // With the history emptied, index 0 is where the test's own lines begin, so counts of log
        // lines are not upset by earlier tests.
        engine::log::clearHistory();
        logStart_ = 0;
    }
    void TearDown() override {
        engine::log::setEchoToStderr(true);
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
        // The services are locals of the test bodies and are gone by now, so no audio object
        // outlives its files.
        fs::remove_all(dir_);
    }
    fs::path dir_;
    std::vector<std::string> savedPaths_;
    std::size_t logStart_ = 0;
};

TEST_F(SdlAudioTest, OpensOnTheDummyDriverWithAtLeast32Channels) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    EXPECT_GE(audio.channelCount(), 32);
}

TEST_F(SdlAudioTest, EffectIdsAreUniqueNonZeroAndMoreThan32CanPlayAtOnce) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    std::set<std::uint32_t> ids;
    for (int i = 0; i < 40; ++i) {
        // Looped, so that no effect can end by itself before all 40 have been checked together.
        auto id = audio.playEffect("tone.mp3", true);
        EXPECT_NE(id, 0u);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 40u);
    for (auto id : ids) EXPECT_TRUE(audio.isEffectPlaying(id)) << id;
    audio.stopAllEffects();
    for (auto id : ids) EXPECT_FALSE(audio.isEffectPlaying(id)) << id;
    // a second service never hands out an id the first one did
    SdlAudio other;
    EXPECT_EQ(ids.count(other.playEffect("tone.mp3")), 0u);
}

TEST_F(SdlAudioTest, StoppingAnOldIdNeverStopsANewerSoundOnTheSameChannel) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    auto first = audio.playEffect("tone.mp3", true);
    audio.stopEffect(first);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    // nothing else plays, so the mixer puts the next sound on the channel just freed
    auto second = audio.playEffect("tone.mp3", true);
    // The old id is stale but its channel is in use again. A stop that went by channel alone,
    // without checking which id holds it, would silence the second sound here.
    audio.stopEffect(first);
    EXPECT_TRUE(audio.isEffectPlaying(second));
    audio.stopEffect(second);
    EXPECT_FALSE(audio.isEffectPlaying(second));
}

TEST_F(SdlAudioTest, AFadedStopEndsTheEffectWithinItsFade) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    // A looping effect does not end by itself, so if it is silent after the wait, the fade ended
    // it.
    auto id = audio.playEffect("tone.mp3", true);
    audio.stopEffectWithFade(id, 15);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // the dummy device plays in real time
    EXPECT_FALSE(audio.isEffectPlaying(id));
    audio.stopEffectWithFade(id, 15);  // an id that is over is ignored
}

TEST_F(SdlAudioTest, DecodedEffectsStayWithinTheirBudgetAndAFreedOneComesBackOnItsNextPlay) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    // 3 s each: about 0.5 MB decoded (44.1 kHz stereo), so a dozen is more than the budget
    for (int i = 1; i <= 12; ++i) writeSilentMp3(dir_ / ("t" + std::to_string(i) + ".mp3"), 3.0);
    const auto looping = audio.playEffect("tone.mp3", true);
    const auto paused = audio.playEffect("t1.mp3", true);
    // Both loops are paused and resumed before the budget comes under pressure, so the variable
    // called paused is sounding again when the others are decoded.
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    // Each effect is stopped as soon as it starts, which leaves its decoded sound unused and free
    // to be dropped. The two loops stay in use throughout.
    for (int i = 2; i <= 12; ++i) audio.stopEffect(audio.playEffect("t" + std::to_string(i) + ".mp3"));
    EXPECT_LE(audio.decodedEffectBytes(), SdlAudio::kKeptEffectBytes);
    EXPECT_TRUE(audio.isEffectPlaying(looping)) << "a sounding effect is never freed under it";
    EXPECT_TRUE(audio.isEffectPlaying(paused));
    // the first ones were freed; played again, they are decoded again and sound
    const auto again = audio.playEffect("t2.mp3");
    EXPECT_TRUE(audio.isEffectPlaying(again));
    EXPECT_LE(audio.decodedEffectBytes(), SdlAudio::kKeptEffectBytes);
    EXPECT_TRUE(linesMentioning(logStart_, "t2.mp3").empty()) << "nothing to report";
}

TEST_F(SdlAudioTest, PauseAndResumeAllKeepEffectsAlive) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    auto id = audio.playEffect("tone.mp3", true);
    audio.pauseAllEffects();
    // For effects, paused still counts as playing. Music differs: isBackgroundMusicPlaying is
    // false while paused.
    EXPECT_TRUE(audio.isEffectPlaying(id));
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(id));
    audio.setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.5f);
    // Volumes are held to the range 0 to 1, so 7 becomes 1.
    audio.setEffectsVolume(7.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
}

TEST_F(SdlAudioTest, MissingOrBrokenFilesLogOneLineEachAndPlayNothing) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    // Three rounds show that a failure is logged on the first try and not repeated. Each play
    // still returns a non-zero id, so a caller learns of the failure from isEffectPlaying and not
    // from the id.
    for (int i = 0; i < 3; ++i) {
        auto missing = audio.playEffect("nowhere.mp3");
        auto broken = audio.playEffect("broken.wav");
        EXPECT_NE(missing, 0u);
        EXPECT_NE(broken, 0u);
        EXPECT_FALSE(audio.isEffectPlaying(missing));
        EXPECT_FALSE(audio.isEffectPlaying(broken));
    }
    EXPECT_EQ(linesMentioning(logStart_, "nowhere.mp3").size(), 1u);
    EXPECT_EQ(linesMentioning(logStart_, "broken.wav").size(), 1u);

    audio.playBackgroundMusic("nomusic.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    EXPECT_EQ(linesMentioning(logStart_, "nomusic.mp3").size(), 1u);
}

// Effects are decoded whole: only an MP3 (the one format the game's effects come in) short
// enough for that is decoded. Anything else is refused from its first bytes or its frame headers
// with one line, before the mixer sees it: a MIDI under an effect's name would be synthesised
// without end, hours of FLAC or Ogg decoded into gigabytes.
TEST_F(SdlAudioTest, EffectsThatAreNotShortMp3sAreRefusedBeforeDecoding) {
    const fs::path fixtures = TIARA_HOSTILE_FILES;
    fs::copy_file(fixtures / "midi.mp3", dir_ / "Tap_Sound.mp3");
    for (const char* f : {"ten-hours.flac", "vorbis.ogg", "huge.wav"}) fs::copy_file(fixtures / f, dir_ / f);
    // About 958 kB, less than large.mp3, so it gets past the size check and is refused for its
    // length.
    writeBytes(dir_ / "minute.mp3", silentMp3(60));
    // At 30 s this is over the time limit too, yet the reason expected below is its size, so size
    // has to be judged before length.
    writeBytes(dir_ / "large.mp3", silentMp3(30, 14));  // 320 kbit/s: 1.2 MB
    // Good frames, then text, then good frames again, about 2 s in all. Neither the first bytes
    // nor the length gives it away, so the check has to follow the frames through the file.
    std::vector<std::uint8_t> spliced = silentMp3(1);
    for (char c : std::string("MThd and then hours of something else")) spliced.push_back(std::uint8_t(c));
    const auto more = silentMp3(1);
    spliced.insert(spliced.end(), more.begin(), more.end());
    writeBytes(dir_ / "spliced.mp3", spliced);
    struct Case {
        const char* file;
        const char* why;
    };
    const Case cases[] = {
        {"Tap_Sound.mp3", "not an MP3"}, {"ten-hours.flac", "not an MP3"}, {"vorbis.ogg", "not an MP3"},
        {"huge.wav", "not an MP3"},      {"minute.mp3", "longer than 10 s"}, {"large.mp3", "larger than an effect"},
        {"spliced.mp3", "something other than MP3 frames"},
    };
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    for (const Case& c : cases) {
        // The preload already causes the one line, and the three plays after it must add none.
        audio.preloadEffect(c.file);
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(audio.isEffectPlaying(audio.playEffect(c.file))) << c.file;
        const auto lines = linesMentioning(logStart_, c.file);
        // An ASSERT, because lines[0] is read next and must exist.
        ASSERT_EQ(lines.size(), 1u) << c.file << ": one line, not one per play";
        EXPECT_NE(lines[0].find("refusing sound"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.why), std::string::npos) << lines[0];
    }
    EXPECT_EQ(audio.decodedEffectBytes(), 0u);
    // just within the limits, an effect plays
    writeSilentMp3(dir_ / "long.mp3", SdlAudio::kMaxEffectSeconds - 0.1);
    EXPECT_TRUE(audio.isEffectPlaying(audio.playEffect("long.mp3")));
    EXPECT_TRUE(linesMentioning(logStart_, "long.mp3").empty());
}

TEST_F(SdlAudioTest, MusicPlaysPausesResumesAndKeepsItsVolume) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    audio.setBackgroundMusicVolume(0.1f);
    // A WAV is accepted as music, though as an effect it would be refused.
    audio.playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.1f);
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setBackgroundMusicVolume(-3.0f);
    EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.0f);
    audio.stopBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    // resuming a stopped track does not bring it back
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, ADeviceOpenedLaterStartsTheMusicAskedForMeanwhileAsItWasLeft) {
    struct Case {
        const char* what;
        bool pauseBefore, stopBefore;
        bool playingAfterOpen;
    };
    for (const Case c : {Case{"playing", false, false, true}, Case{"paused", true, false, false},
                         Case{"stopped", false, true, false}}) {
        SCOPED_TRACE(c.what);
        // Until openDevice is called, the service has to remember the track, its volume and
        // whether it was paused or stopped, and apply them on opening.
        SdlAudio audio(SdlAudio::DeviceStart::Later);
        EXPECT_FALSE(audio.isOpen());
        audio.setBackgroundMusicVolume(0.2f);
        audio.playBackgroundMusic("tone.wav", true);
        if (c.pauseBefore) audio.pauseBackgroundMusic();
        if (c.stopBefore) audio.stopBackgroundMusic();
        // before the device, an effect is silent but still gets its own id
        const auto early = audio.playEffect("tone.mp3", true);
        EXPECT_NE(early, 0u);
        EXPECT_FALSE(audio.isEffectPlaying(early));

        audio.openDevice();
        audio.openDevice();  // a second call changes nothing
        ASSERT_TRUE(audio.isOpen());
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.playingAfterOpen);
        EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.2f);
        // The paused track must have been kept, not dropped: one resume after opening makes it
        // sound.
        if (c.pauseBefore) {
            audio.resumeBackgroundMusic();
            EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        }
        EXPECT_TRUE(audio.isEffectPlaying(audio.playEffect("tone.mp3", true)));
    }
}

TEST_F(SdlAudioTest, WithoutADeviceItLogsOnceAndStillAnswersWithIds) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may invalidate the pointer from getenv. Afterwards `old` only tells
    // whether the variable was set.
    std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        // Built after the variable is changed, since SDL picks its driver on opening. The checks
        // in this block are EXPECTs: a failing ASSERT would return before the variable is restored
        // and leave later tests without a device.
        SdlAudio audio;
        EXPECT_FALSE(audio.isOpen());
        auto a = audio.playEffect("tone.mp3");
        auto b = audio.playEffect("tone.mp3");
        EXPECT_NE(a, 0u);
        EXPECT_NE(b, 0u);
        EXPECT_NE(a, b);
        audio.stopEffect(a);
        audio.pauseAllEffects();
        audio.resumeAllEffects();
        audio.playBackgroundMusic("tone.wav", true);
        audio.setBackgroundMusicVolume(0.1f);
        EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.1f);
    }
    if (old) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(linesMentioning(logStart_, "no sound device").size(), 1u);
}

}  // namespace

namespace {

TEST(SdlAudioAssets, ThePackagedMp3sDecodeAsMusicAndAsEffects) {
    auto& files = engine::FileUtils::instance();
    if (!files.exists("music_game.mp3") || !files.exists("effect_clap.mp3")) GTEST_SKIP() << "assets not generated";
    // These tests do not use the fixture, so the log may hold earlier lines and the search starts
    // at its present end.
    const std::size_t logStart = engine::log::history().size();
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    audio.playBackgroundMusic("music_game.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    auto id = audio.playEffect("effect_clap.mp3");
    EXPECT_TRUE(audio.isEffectPlaying(id));
    EXPECT_TRUE(linesMentioning(logStart, "audio:").empty());
}

TEST(SdlAudioAssets, AnEffectKeepsItsWholeSoundAndNothingBeforeIt) {
    if (!engine::FileUtils::instance().exists("Tap_Sound.mp3")) GTEST_SKIP() << "assets not generated";
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    audio.playEffect("Tap_Sound.mp3");
    // its encoder's tag says 3071 samples of sound: 16-bit stereo on the dummy device's 44.1 kHz,
    // neither the silence a decoder may add before it nor a cut into the sound itself
    EXPECT_EQ(audio.decodedEffectBytes(), 3071u * 4u);
}

}  // namespace
