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

// Length of the UTF-8 sequence starting at `i`, or 0 when it is not a whole, valid one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    }
    return n;
}

// The code point of a whole UTF-8 sequence of `n` bytes at `p`.
char32_t decode(const char* p, std::size_t n) {
    static constexpr unsigned char kLead[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t c = static_cast<unsigned char>(p[0]) & kLead[n];
    for (std::size_t k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(p[k]) & 0x3F);
    return c;
}

// Characters a terminal acts on rather than shows: C1 controls (0x9B starts a command like ESC
// [ does) and the ones that turn the rest of the line around
bool isHiddenControl(char32_t c) {
    return (c >= 0x80 && c <= 0x9F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The escaper behind printable() and every written line: `quoting` also doubles backslashes (so
// an escape in the text reads apart from one we made) and stops at maxChars.
std::string escaped(std::string_view text, bool quoting, std::size_t maxChars) {
    std::string out;
    out.reserve(text.size());
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (quoting && chars == maxChars) {
            out += "\u2026";
            break;
        }
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8Length(text, i);
        char esc[16];
        if (b == '\n') out += "\\n";
        else if (b == '\r') out += "\\r";
        else if (b == '\t') out += "\\t";
        else if (b == '\\' && quoting) out += "\\\\";
        else if (b < 0x20 || b == 0x7F || n == 0) {
            std::snprintf(esc, sizeof esc, "\\x%02X", b);
            out += esc;
        } else {
            if (n > 1) {
                const char32_t c = decode(text.data() + i, n);
                if (isHiddenControl(c)) {
                    std::snprintf(esc, sizeof esc, "\\u%04X", unsigned(c));
                    out += esc;
                } else {
                    out.append(text.substr(i, n));
                }
            } else {
                out += char(b);
            }
            i += n;
            ++chars;
            continue;
        }
        ++i;
        ++chars;
    }
    return out;
}

}  // namespace

std::string printable(std::string_view text, std::size_t maxChars) { return escaped(text, true, maxChars); }

std::string quoted(std::string_view text, std::size_t maxChars) { return "'" + printable(text, maxChars) + "'"; }

void write(LogLevel level, std::string_view message) {
    // whatever a caller quoted, no line carries a character a terminal would act on
    std::string line = std::string(levelName(level)) + ": " + escaped(message, false, 0);
    auto& s = state();
    const std::lock_guard lock(s.mutex);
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
