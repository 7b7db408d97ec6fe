#pragma once

// What an MP3 file holds, read from its frame headers without decoding any sound: the audio
// service refuses an effect that is not an MP3, or too long to decode whole, before the mixer
// sees it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine::mp3 {

/// What an encoder's tag (LAME's, or ffmpeg's in the same form) says the frames hold besides the
/// sound: the sound's own length and the silence a decoder puts before it, in samples.
struct Gapless {
    std::uint64_t soundSamples = 0;   ///< the sound itself, what a gapless decoder gives
    std::uint64_t audioSamples = 0;   ///< what the frames after the tag's own decode to
    int tagFrameSamples = 0;          ///< the tag's frame, which some decoders play as silence
    int leadSamples = 0;              ///< the encoder's delay and the decoder's own
};

/// The sound an MP3 stream holds: its length and its rate and channels.
struct Length {
    double seconds = 0;
    int sampleRate = 0;
    int channels = 0;
    std::uint64_t frames = 0;
    std::optional<Gapless> gapless;  ///< none without an encoder's tag
};

/// Where the sound lies in `decoded` samples (at the stream's rate) that some decoder made of
/// the stream: all of them, unless the decoder kept what the tag says is not the sound (the
/// tag's frame, the encoder's delay, the padding at the end), which a gapless decoder drops.
struct Span {
    std::uint64_t first = 0;
    std::uint64_t count = 0;
};
[[nodiscard]] Span soundWithin(const Length& length, std::uint64_t decoded);

/// Walks the MPEG audio frames of a whole file (after any ID3v2 tags, up to a closing ID3v1 or
/// APE tag) and adds up what they hold, stopping as soon as they hold more than `maxSeconds`.
/// nullopt and the reason in `why` when the bytes are not an MP3 stream (no frame where one must
/// start, frames that do not follow each other, a free-format or reserved header) or hold more
/// than `maxSeconds`.
[[nodiscard]] std::optional<Length> measure(const std::uint8_t* bytes, std::size_t size, double maxSeconds,
                                            std::string& why);

}  // namespace engine::mp3
