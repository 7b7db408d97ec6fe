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
    // One channel of two-byte samples: three seconds make 66150 samples, or 132300 bytes of sound.
    const std::uint32_t rate = 22050;
    const auto samples = std::uint32_t(rate * seconds);
    std::vector<std::int16_t> pcm(samples);
    for (std::uint32_t i = 0; i < samples; ++i)
        pcm[i] = std::int16_t(8000 * std::sin(2 * 3.14159265 * 440 * i / rate));
    const std::uint32_t dataBytes = samples * 2;
    std::ofstream f(path, std::ios::binary);
    // WAV numbers are little-endian, and these helpers write a value just as it lies in memory, so
    // they rely on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    // The size field leaves out its own eight-byte chunk header. The 36 covers the WAVE tag (4),
    // the whole format chunk (24) and the header of the data chunk (8).
    f.write("RIFF", 4); u32(36 + dataBytes); f.write("WAVE", 4);
    // In order: chunk size, plain PCM, one channel, sample rate, bytes per second, bytes per
    // sample frame and bits per sample.
    f.write("fmt ", 4); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    f.write("data", 4); u32(dataBytes);
    f.write(reinterpret_cast<const char*>(pcm.data()), std::streamsize(dataBytes));
}

// The log history is shared by the whole process, so callers pass its length from before their own
// work and older lines are left out.
std::vector<std::string> linesMentioning(std::size_t from, const std::string& word) {
    std::vector<std::string> out;
    const auto& h = engine::log::history();
    for (std::size_t i = from; i < h.size(); ++i)
        if (h[i].find(word) != std::string::npos) out.push_back(h[i]);
    return out;
}

// Gives each test its own folder of sounds as the only search path, and puts the global search
// paths and the log echo back afterwards.
class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        dir_ = fs::temp_directory_path() / ("tiara_audio_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        writeToneWav(dir_ / "tone.wav", 3.0);
        // The file exists and begins like a WAV, so it is found and then fails on its content,
        // unlike a missing file.
        std::ofstream(dir_ / "broken.wav", std::ios::binary) << "RIFF not really a wave file at all";
        savedPaths_ = engine::FileUtils::instance().searchPaths();
        engine::FileUtils::instance().setSearchPaths({dir_.string() + "/"});
        // Some tests cause errors on purpose; the lines still reach the history, where they are
        // counted.
        engine::log::setEchoToStderr(false);
        logStart_ = engine::log::history().size();
    }
    void TearDown() override {
        engine::log::setEchoToStderr(true);
        engine::FileUtils::instance().setSearchPaths(savedPaths_);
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
    // Forty goes beyond the 32 channels promised at opening. The effects loop, so none can end by
    // itself before it is checked.
    for (int i = 0; i < 40; ++i) {
        auto id = audio.playEffect("tone.wav", true);
        EXPECT_NE(id, 0u);
        ids.insert(id);
    }
    // The set drops duplicates, so a size of 40 means that every id was different.
    EXPECT_EQ(ids.size(), 40u);
    for (auto id : ids) EXPECT_TRUE(audio.isEffectPlaying(id)) << id;
    audio.stopAllEffects();
    for (auto id : ids) EXPECT_FALSE(audio.isEffectPlaying(id)) << id;
    // a second service never hands out an id the first one did
    SdlAudio other;
    EXPECT_EQ(ids.count(other.playEffect("tone.wav")), 0u);
}

TEST_F(SdlAudioTest, StoppingAnOldIdNeverStopsANewerSoundOnTheSameChannel) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    auto first = audio.playEffect("tone.wav", true);
    audio.stopEffect(first);
    EXPECT_FALSE(audio.isEffectPlaying(first));
    // nothing else plays, so the mixer puts the next sound on the channel just freed
    auto second = audio.playEffect("tone.wav", true);
    // The old id must lead nowhere although its channel is in use again, so an id cannot simply be
    // the channel number.
    audio.stopEffect(first);
    EXPECT_TRUE(audio.isEffectPlaying(second));
    audio.stopEffect(second);
    EXPECT_FALSE(audio.isEffectPlaying(second));
}

TEST_F(SdlAudioTest, AFadedStopEndsTheEffectWithinItsFade) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    // A looping effect has no end of its own, so only the fade can account for its silence
    // afterwards.
    auto id = audio.playEffect("tone.wav", true);
    audio.stopEffectWithFade(id, 15);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // the dummy device plays in real time
    EXPECT_FALSE(audio.isEffectPlaying(id));
    audio.stopEffectWithFade(id, 15);  // an id that is over is ignored
}

TEST_F(SdlAudioTest, DecodedEffectsStayWithinTheirBudgetAndAFreedOneComesBackOnItsNextPlay) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    // 3 s each: about 0.5 MB decoded (44.1 kHz stereo), so a dozen is more than the budget
    for (int i = 1; i <= 12; ++i) writeToneWav(dir_ / ("t" + std::to_string(i) + ".wav"), 3.0);
    const auto looping = audio.playEffect("tone.wav", true);
    // Despite its name, this one is resumed again with the other before the rest are played; both
    // must survive the freeing that follows.
    const auto paused = audio.playEffect("t1.wav", true);
    audio.pauseAllEffects();
    audio.resumeAllEffects();
    // Each effect is stopped as soon as it starts, which leaves its decoded data unused and free
    // to be dropped.
    for (int i = 2; i <= 12; ++i) audio.stopEffect(audio.playEffect("t" + std::to_string(i) + ".wav"));
    // Decoded, 3 s take 3 x 44100 x 4 = 529200 bytes, so the thirteen files together would need
    // about 6.9 MB.
    EXPECT_LE(audio.decodedEffectBytes(), SdlAudio::kKeptEffectBytes);
    EXPECT_TRUE(audio.isEffectPlaying(looping)) << "a sounding effect is never freed under it";
    EXPECT_TRUE(audio.isEffectPlaying(paused));
    // the first ones were freed; played again, they are decoded again and sound
    const auto again = audio.playEffect("t2.wav");
    EXPECT_TRUE(audio.isEffectPlaying(again));
    EXPECT_LE(audio.decodedEffectBytes(), SdlAudio::kKeptEffectBytes);
    // Freeing and decoding again is ordinary work and must not show up in the log.
    EXPECT_TRUE(linesMentioning(logStart_, "t2.wav").empty()) << "nothing to report";
}

TEST_F(SdlAudioTest, PauseAndResumeAllKeepEffectsAlive) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    auto id = audio.playEffect("tone.wav", true);
    audio.pauseAllEffects();
    // A paused effect still counts as playing, since its id stays valid. Music differs: while
    // paused it is reported as not playing.
    EXPECT_TRUE(audio.isEffectPlaying(id));
    audio.resumeAllEffects();
    EXPECT_TRUE(audio.isEffectPlaying(id));
    audio.setEffectsVolume(0.5f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 0.5f);
    // Volumes are held between 0 and 1, so 7 becomes 1.
    audio.setEffectsVolume(7.0f);
    EXPECT_FLOAT_EQ(audio.effectsVolume(), 1.0f);
}

TEST_F(SdlAudioTest, MissingOrBrokenFilesLogOneLineEachAndPlayNothing) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    // Each file is asked for three times yet must be logged once, so a game that keeps playing a
    // bad effect does not flood the log.
    for (int i = 0; i < 3; ++i) {
        auto missing = audio.playEffect("nowhere.mp3");
        auto broken = audio.playEffect("broken.wav");
        // A failed effect still gets an id, so a caller cannot tell failure from a zero; only
        // isEffectPlaying() shows it.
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

TEST_F(SdlAudioTest, MusicPlaysPausesResumesAndKeepsItsVolume) {
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    // Set before any track is loaded, the volume has to carry over to the music started next.
    audio.setBackgroundMusicVolume(0.1f);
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
    // What was asked of the music while no device was open, and whether it should be heard once
    // there is one.
    struct Case {
        const char* what;
        bool pauseBefore, stopBefore;
        bool playingAfterOpen;
    };
    for (const Case c : {Case{"playing", false, false, true}, Case{"paused", true, false, false},
                         Case{"stopped", false, true, false}}) {
        SCOPED_TRACE(c.what);
        // No device is opened here, so the calls up to openDevice() can only be remembered.
        SdlAudio audio(SdlAudio::DeviceStart::Later);
        EXPECT_FALSE(audio.isOpen());
        audio.setBackgroundMusicVolume(0.2f);
        audio.playBackgroundMusic("tone.wav", true);
        if (c.pauseBefore) audio.pauseBackgroundMusic();
        if (c.stopBefore) audio.stopBackgroundMusic();
        // before the device, an effect is silent but still gets its own id
        const auto early = audio.playEffect("tone.wav", true);
        EXPECT_NE(early, 0u);
        EXPECT_FALSE(audio.isEffectPlaying(early));

        audio.openDevice();
        audio.openDevice();  // a second call changes nothing
        ASSERT_TRUE(audio.isOpen());
        EXPECT_EQ(audio.isBackgroundMusicPlaying(), c.playingAfterOpen);
        EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.2f);
        // A track paused before the device existed must be kept and not dropped, so that a later
        // resume finds it. A stopped one has nothing to resume.
        if (c.pauseBefore) {
            audio.resumeBackgroundMusic();
            EXPECT_TRUE(audio.isBackgroundMusicPlaying());
        }
        EXPECT_TRUE(audio.isEffectPlaying(audio.playEffect("tone.wav", true)));
    }
}

TEST_F(SdlAudioTest, WithoutADeviceItLogsOnceAndStillAnswersWithIds) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv may overwrite or free the text that getenv points to. The pointer
    // itself is later tested only for null, to tell a variable that was unset from one to be
    // restored.
    std::string saved = old ? old : "";
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        // The inner block destroys the service before the variable is put back, so its whole life
        // is spent with the unknown driver.
        SdlAudio audio;
        EXPECT_FALSE(audio.isOpen());
        auto a = audio.playEffect("tone.wav");
        auto b = audio.playEffect("tone.wav");
        EXPECT_NE(a, 0u);
        EXPECT_NE(b, 0u);
        EXPECT_NE(a, b);
        // Without a device the calls from here on must simply do nothing, apart from the volume,
        // which is still remembered.
        audio.stopEffect(a);
        audio.pauseAllEffects();
        audio.resumeAllEffects();
        audio.playBackgroundMusic("tone.wav", true);
        audio.setBackgroundMusicVolume(0.1f);
        EXPECT_FLOAT_EQ(audio.backgroundMusicVolume(), 0.1f);
    }
    if (old) ::setenv("SDL_AUDIODRIVER", saved.c_str(), 1); else ::unsetenv("SDL_AUDIODRIVER");
    // Two effects and a music track were asked for, yet the missing device is reported a single
    // time.
    EXPECT_EQ(linesMentioning(logStart_, "no sound device").size(), 1u);
}

}  // namespace

namespace {

// Does without the fixture on purpose, because its search path would hide the packaged files.
TEST(SdlAudioAssets, ThePackagedMp3sDecodeAsMusicAndAsEffects) {
    auto& files = engine::FileUtils::instance();
    // The sounds are generated separately; where they are absent the test is skipped and not
    // failed.
    if (!files.exists("music_game.mp3") || !files.exists("effect_clap.mp3")) GTEST_SKIP() << "assets not generated";
    const std::size_t logStart = engine::log::history().size();
    SdlAudio audio;
    ASSERT_TRUE(audio.isOpen());
    audio.playBackgroundMusic("music_game.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    auto id = audio.playEffect("effect_clap.mp3");
    EXPECT_TRUE(audio.isEffectPlaying(id));
    // Covers both files at once: neither the music nor the effect may leave an audio line in the
    // log.
    EXPECT_TRUE(linesMentioning(logStart, "audio:").empty());
}

}  // namespace
