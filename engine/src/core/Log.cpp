#include "engine/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <string>

namespace engine::log {

namespace {
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
    std::size_t limit = kDefaultHistoryLimit;
    bool full = false;
    // a picture saved on a worker thread may log while the game thread does
    std::mutex mutex;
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
    const std::lock_guard lock(s.mutex);
    std::string line = std::string(levelName(level)) + ": " + std::string(message);
    if (s.echo) std::fprintf(stderr, "[tiara] %s\n", line.c_str());
    // a long session that keeps repeating a line must not grow without end: past the limit the
    // history keeps its start and says so once; stderr still gets every line
    if (s.full) return;
    if (s.lines.size() + 1 >= s.limit) {
        s.full = true;
        s.lines.push_back("WARNING: the log history is full; later lines go to stderr only");
        return;
    }
    s.lines.push_back(std::move(line));
}

const std::vector<std::string>& history() { return state().lines; }

void clearHistory() {
    const std::lock_guard lock(state().mutex);
    state().lines.clear();
    state().full = false;
}

void setHistoryLimit(std::size_t lines) {
    auto& s = state();
    const std::lock_guard lock(s.mutex);
    s.limit = std::max<std::size_t>(2, lines);
    s.full = s.lines.size() >= s.limit;
}

void setEchoToStderr(bool on) { state().echo = on; }

}  // namespace engine::log
