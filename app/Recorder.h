#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace tiara {

/// Notes the session's input with the step it arrived before, and writes it out as a script
/// whose waits put every event back before the same step, so the session replays exactly.
class InputRecorder {
public:
    /// Comment lines written at the top (without the leading '#').
    void setHeader(std::vector<std::string> lines) { header_ = std::move(lines); }

    void down(std::uint64_t frame, engine::Vec2 design) { add(frame, "down", design); }
    void move(std::uint64_t frame, engine::Vec2 design) { add(frame, "move", design); }
    void up(std::uint64_t frame, engine::Vec2 design) { add(frame, "up", design); }
    void keyBack(std::uint64_t frame) { events_.push_back({frame, "key back"}); }

    /// The script so far, ending with the wait up to `endFrame` and "quit".
    [[nodiscard]] std::string script(std::uint64_t endFrame, double stepSec) const;
    /// Writes script() to a file (temporary file, then rename). False on failure.
    bool save(const std::string& path, std::uint64_t endFrame, double stepSec) const;
    [[nodiscard]] std::size_t eventCount() const { return events_.size(); }

private:
    struct Event {
        std::uint64_t frame;
        std::string text;
    };
    void add(std::uint64_t frame, const char* verb, engine::Vec2 p);
    std::vector<std::string> header_;
    std::vector<Event> events_;
};

/// A number as a script writes it: shortest text that reads back as the same float.
std::string formatNumber(float v);
/// Seconds of `steps` fixed steps, with enough digits to give back exactly that many steps.
std::string formatSteps(std::uint64_t steps, double stepSec);

}  // namespace tiara
