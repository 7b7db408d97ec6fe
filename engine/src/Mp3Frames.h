#pragma once

// What an MP3 file holds, read from its frame headers without decoding any sound: the audio
// service refuses an effect that is not an MP3, or too long to decode whole, before the mixer
// sees it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine::mp3 {

/// The sound an MP3 stream holds: its length and its rate and channels.
struct Length {
    double seconds = 0;
    int sampleRate = 0;
    int channels = 0;
    std::uint64_t frames = 0;
};

/// Walks the MPEG audio frames of a whole file (after any ID3v2 tags, up to a closing ID3v1 or
/// APE tag) and adds up what they hold, stopping as soon as they hold more than `maxSeconds`.
/// nullopt and the reason in `why` when the bytes are not an MP3 stream (no frame where one must
/// start, frames that do not follow each other, a free-format or reserved header) or hold more
/// than `maxSeconds`.
[[nodiscard]] std::optional<Length> measure(const std::uint8_t* bytes, std::size_t size, double maxSeconds,
                                            std::string& why);

}  // namespace engine::mp3
