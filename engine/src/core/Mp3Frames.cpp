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

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// Every MP3 decoder's own delay (the synthesis filter bank's), in samples.
constexpr int kDecoderDelay = 529;

// The encoder's tag in the first frame (`bytes` long): a Xing or Info header after the side
// information, then LAME's extension with the encoder's delay and padding.
std::optional<Gapless> tagIn(const std::uint8_t* p, std::size_t bytes, const Frame& frame, bool mpeg1) {
    const bool mono = frame.channels == 1;
    const std::size_t sideInfo = mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
    std::size_t at = 4 + sideInfo;
    if (at + 8 > bytes || !(startsWith(p + at, bytes - at, "Xing") || startsWith(p + at, bytes - at, "Info"))) return std::nullopt;
    const std::uint32_t flags = bigEndian32(p + at + 4);
    at += 8;
    std::uint32_t audioFrames = 0;
    if (flags & 1) {
        if (at + 4 > bytes) return std::nullopt;
        audioFrames = bigEndian32(p + at);
        at += 4;
    }
    at += (flags & 2 ? 4 : 0) + (flags & 4 ? 100 : 0) + (flags & 8 ? 4 : 0);
    // the extension: a nine-byte encoder name, then at 21 the delay and padding (12 bits each)
    if (!(flags & 1) || at + 24 > bytes) return std::nullopt;
    if (!(startsWith(p + at, bytes - at, "LAME") || startsWith(p + at, bytes - at, "Lavc") ||
          startsWith(p + at, bytes - at, "Lavf")))
        return std::nullopt;
    const std::uint8_t* d = p + at + 21;
    const int delay = (d[0] << 4) | (d[1] >> 4);
    const int padding = ((d[1] & 0x0F) << 8) | d[2];
    Gapless g;
    g.audioSamples = std::uint64_t(audioFrames) * std::uint64_t(frame.samples);
    if (g.audioSamples <= std::uint64_t(delay + padding)) return std::nullopt;
    g.soundSamples = g.audioSamples - std::uint64_t(delay + padding);
    g.tagFrameSamples = frame.samples;
    g.leadSamples = delay + kDecoderDelay;
    return g;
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
            total.gapless = tagIn(b + i, std::min(frame->bytes, n - i), *frame, ((b[i + 1] >> 3) & 3) == 3);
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

Span soundWithin(const Length& length, std::uint64_t decoded) {
    const Span all{0, decoded};
    if (!length.gapless) return all;
    const Gapless& g = *length.gapless;
    // a decoder that made the sound's own length of it has dropped what is not sound already
    const std::uint64_t slack = std::uint64_t(g.tagFrameSamples / 2);
    if (decoded + slack >= g.soundSamples && decoded <= g.soundSamples + slack) return all;
    // more than the frames after the tag hold: the decoder played the tag's frame too
    const std::uint64_t tagFrame = decoded > g.audioSamples ? std::min<std::uint64_t>(decoded - g.audioSamples, std::uint64_t(g.tagFrameSamples)) : 0;
    const std::uint64_t first = tagFrame + std::uint64_t(g.leadSamples);
    if (first >= decoded) return all;
    return {first, std::min(g.soundSamples, decoded - first)};
}

}  // namespace engine::mp3
