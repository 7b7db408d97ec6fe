/*
 * Collects input as ready-made script lines tagged with their step, then turns the gaps between
 * steps into waits that parseScript() can read back.
 */
#include "Recorder.h"

#include <charconv>
#include <cstdio>

#include "engine/FileUtils.h"

namespace tiara {

std::string formatNumber(float v) {
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    if (ec != std::errc()) return "0";
    return std::string(buf, p);
}

std::string formatSteps(std::uint64_t steps, double stepSec) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.6f", double(steps) * stepSec);
    // With steps of 1/60 s, 30 steps print as 0.500000 and become 0.5; zero steps shrink to "0."
    // and then to "0".
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

void InputRecorder::add(std::uint64_t frame, const char* verb, engine::Vec2 p) {
    events_.push_back({frame, std::string(verb) + " " + formatNumber(p.x) + " " + formatNumber(p.y)});
}

std::string InputRecorder::script(std::uint64_t endFrame, double stepSec) const {
    std::string out;
    for (const auto& h : header_) out += "# " + h + "\n";
    std::uint64_t at = 0;
    for (const auto& e : events_) {
        // Events on the same step get no wait between them: at 1/60 s, events at 30, 30 and 90
        // give wait 0.5, two lines, wait 1, one line. The test also keeps the unsigned difference
        // from wrapping.
        if (e.frame > at) {
            out += "wait " + formatSteps(e.frame - at, stepSec) + "\n";
            at = e.frame;
        }
        out += e.text + "\n";
    }
    if (endFrame > at) out += "wait " + formatSteps(endFrame - at, stepSec) + "\n";
    out += "quit\n";
    return out;
}

bool InputRecorder::save(const std::string& path, std::uint64_t endFrame, double stepSec) const {
    std::string text = script(endFrame, stepSec);
    return engine::FileUtils::writeAtomically(path, text.data(), text.size());
}

}  // namespace tiara
