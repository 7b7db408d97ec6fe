#include "engine/Log.h"

#include <cstdio>
#include <string>

namespace engine::log {

namespace {
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
};
LogState& state() {
    static LogState s;
    return s;
}
const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "DEBUG";
        case LogLevel::Info: return "INFO";
        case LogLevel::Warning: return "WARNING";
        case LogLevel::Error: return "ERROR";
    }
    return "INFO";
}
}  // namespace

void write(LogLevel level, std::string_view message) {
    auto& s = state();
    std::string line = std::string(levelName(level)) + ": " + std::string(message);
    if (s.echo) std::fprintf(stderr, "[tiara] %s\n", line.c_str());
    s.lines.push_back(std::move(line));
}

const std::vector<std::string>& history() { return state().lines; }

void clearHistory() { state().lines.clear(); }

void setEchoToStderr(bool on) { state().echo = on; }

}  // namespace engine::log
