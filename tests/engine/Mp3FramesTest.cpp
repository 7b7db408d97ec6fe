// What an MP3's encoder tag says lies around the sound, and where the sound is in what a decoder
// made of it: the game's effects must start with their first sound, whatever the decoder.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Mp3Frames.h"
#include "engine/FileUtils.h"

namespace mp3 = engine::mp3;

namespace {

std::vector<std::uint8_t> packagedSound(const std::string& name) {
    const std::string path = engine::FileUtils::instance().fullPathFor(name);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// the tap's tag (LAME 3.100, 44.1 kHz mono): four frames of sound after the tag's own, an
// encoder delay of 576 and a padding of 961
mp3::Length tapLength() {
    mp3::Length l;
    l.sampleRate = 44100;
    l.channels = 1;
    l.frames = 5;
    l.gapless = mp3::Gapless{3071, 4608, 1152, 576 + 529};
    return l;
}

TEST(Mp3Frames, ThePackagedTapsTagGivesItsSoundsLengthAndLead) {
    const auto bytes = packagedSound("Tap_Sound.mp3");
    if (bytes.empty()) GTEST_SKIP() << "assets not generated";
    std::string why;
    const auto length = mp3::measure(bytes.data(), bytes.size(), 10.0, why);
    ASSERT_TRUE(length) << why;
    ASSERT_TRUE(length->gapless);
    const mp3::Gapless expected = *tapLength().gapless;
    EXPECT_EQ(length->gapless->soundSamples, expected.soundSamples);
    EXPECT_EQ(length->gapless->audioSamples, expected.audioSamples);
    EXPECT_EQ(length->gapless->tagFrameSamples, expected.tagFrameSamples);
    EXPECT_EQ(length->gapless->leadSamples, expected.leadSamples);
}

TEST(Mp3Frames, TheSoundIsFoundWhereverTheDecoderPutIt) {
    struct Case {
        const char* decoder;
        std::uint64_t decoded;
        mp3::Span expected;
    };
    const Case cases[] = {
        {"gapless (the desktop's): all of it is sound", 3071, {0, 3071}},
        {"gapless but a sample short", 3070, {0, 3070}},
        {"plays the tag's frame, the delay and the padding", 5760, {1152 + 1105, 3071}},
        {"skips the tag's frame only", 4608, {1105, 3071}},
        {"stops early: what is left after the lead", 2000, {1105, 895}},
        {"nothing beyond the lead: left whole", 1000, {0, 1000}},
        {"nothing at all", 0, {0, 0}},
    };
    for (const auto& c : cases) {
        const mp3::Span s = mp3::soundWithin(tapLength(), c.decoded);
        EXPECT_EQ(s.first, c.expected.first) << c.decoder;
        EXPECT_EQ(s.count, c.expected.count) << c.decoder;
    }
    mp3::Length untagged = tapLength();
    untagged.gapless.reset();
    const mp3::Span s = mp3::soundWithin(untagged, 5760);
    EXPECT_EQ(s.first, 0u);
    EXPECT_EQ(s.count, 5760u) << "without a tag nothing is known to be silence";
}

TEST(Mp3Frames, ADamagedTagIsNoTag) {
    auto bytes = packagedSound("Tap_Sound.mp3");
    if (bytes.empty()) GTEST_SKIP() << "assets not generated";
    std::string why;
    // the tag claims more delay and padding than its frames hold
    auto claimsTooMuch = bytes;
    const std::size_t lame = std::string(claimsTooMuch.begin(), claimsTooMuch.begin() + 400).find("LAME");
    ASSERT_NE(lame, std::string::npos);
    claimsTooMuch[lame + 21] = 0xFF;
    claimsTooMuch[lame + 22] = 0xFF;
    claimsTooMuch[lame + 23] = 0xFF;
    auto length = mp3::measure(claimsTooMuch.data(), claimsTooMuch.size(), 10.0, why);
    ASSERT_TRUE(length) << why;
    EXPECT_FALSE(length->gapless);
    // the encoder's name overwritten: not a tag this reader knows
    auto unnamed = bytes;
    unnamed[lame] = 'X';
    length = mp3::measure(unnamed.data(), unnamed.size(), 10.0, why);
    ASSERT_TRUE(length) << why;
    EXPECT_FALSE(length->gapless);
}

}  // namespace
