#include "Mp3Frames.h"

#include <algorithm>
#include <cstring>

namespace engine::mp3 {
namespace {

struct Frame {
    std::size_t bytes = 0;
    int samples = 0;
    int sampleRate = 0;
    int channels = 0;
};

// The frame whose four-byte header starts at `p`, or nullopt when it is no frame header this
// game's sounds could have (free-format and reserved values are refused).
std::optional<Frame> frameAt(const std::uint8_t* p) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return std::nullopt;
    const int version = (p[1] >> 3) & 3;  // 0: MPEG 2.5, 2: MPEG 2, 3: MPEG 1
    const int layer = (p[1] >> 1) & 3;    // 1: III, 2: II, 3: I
    const int bitrateIndex = p[2] >> 4;
    const int rateIndex = (p[2] >> 2) & 3;
    const int padding = (p[2] >> 1) & 1;
    if (version == 1 || layer == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return std::nullopt;
    static constexpr int kKbps[2][3][16] = {
        // MPEG 1: layer I, II, III
        {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
         {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
         {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
        // MPEG 2 and 2.5: layer I, II, III
        {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
         {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
    };
    static constexpr int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int layerIndex = 3 - layer;  // 0: I, 1: II, 2: III
    Frame f;
    const int bitrate = kKbps[mpeg1 ? 0 : 1][layerIndex][bitrateIndex] * 1000;
    f.sampleRate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    f.channels = (p[3] >> 6) == 3 ? 1 : 2;
    if (layerIndex == 0) {
        f.samples = 384;
        f.bytes = std::size_t((12 * bitrate / f.sampleRate + padding) * 4);
    } else {
        f.samples = layerIndex == 2 && !mpeg1 ? 576 : 1152;
        f.bytes = std::size_t(f.samples / 8 * bitrate / f.sampleRate + padding);
    }
    if (f.bytes < 4) return std::nullopt;
    return f;
}

bool startsWith(const std::uint8_t* p, std::size_t left, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return left >= n && std::memcmp(p, tag, n) == 0;
}

}  // namespace

std::optional<Length> measure(const std::uint8_t* b, std::size_t n, double maxSeconds, std::string& why) {
    std::size_t i = 0;
    // ID3v2 tags: "ID3", version, flags, then a size of four 7-bit bytes (and a footer when flagged)
    while (startsWith(b + i, n - i, "ID3") && n - i >= 10) {
        const std::uint8_t* t = b + i;
        if ((t[6] | t[7] | t[8] | t[9]) & 0x80) {
            why = "a damaged ID3 tag";
            return std::nullopt;
        }
        const std::size_t size = (std::size_t(t[6]) << 21) | (std::size_t(t[7]) << 14) | (std::size_t(t[8]) << 7) | t[9];
        i += 10 + size + ((t[5] & 0x10) ? 10 : 0);
        if (i > n) {
            why = "an ID3 tag longer than the file";
            return std::nullopt;
        }
    }
    Length total;
    std::uint64_t samples = 0;
    while (n - i >= 4) {
        const auto frame = frameAt(b + i);
        if (!frame) break;
        if (total.frames == 0) {
            total.sampleRate = frame->sampleRate;
            total.channels = frame->channels;
        } else if (frame->sampleRate != total.sampleRate) {
            break;  // not a continuation of this stream
        }
        ++total.frames;
        samples += std::uint64_t(frame->samples);
        total.channels = std::max(total.channels, frame->channels);
        if (double(samples) / total.sampleRate > maxSeconds) {
            why = "longer than " + std::to_string(int(maxSeconds)) + " s";
            return std::nullopt;
        }
        // the last frame may be cut short; the decoder makes what it can of it
        i = frame->bytes < n - i ? i + frame->bytes : n;
    }
    if (total.frames == 0) {
        why = "not an MP3 file";
        return std::nullopt;
    }
    // what may follow the last frame: the frame cut short, an ID3v1 or APE tag, Lyrics3
    const bool tail = n - i < 4 || startsWith(b + i, n - i, "TAG") || startsWith(b + i, n - i, "APETAGEX") ||
                      startsWith(b + i, n - i, "LYRICSBEGIN");
    if (!tail) {
        why = "something other than MP3 frames at byte " + std::to_string(i);
        return std::nullopt;
    }
    total.seconds = double(samples) / total.sampleRate;
    return total;
}

}  // namespace engine::mp3
