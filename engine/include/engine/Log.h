#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// The engine log: every line goes to stderr (unless silenced) and to the sink, if any.
namespace log {

/// Writes one line at a level.
void write(LogLevel level, std::string_view message);
inline void debug(std::string_view m) { write(LogLevel::Debug, m); }
inline void info(std::string_view m) { write(LogLevel::Info, m); }
inline void warn(std::string_view m) { write(LogLevel::Warning, m); }
inline void error(std::string_view m) { write(LogLevel::Error, m); }

/// Every line written since the start of the process (or the last clearHistory()), formatted
/// as "LEVEL: message". Dumps and tests read it.
const std::vector<std::string>& history();
void clearHistory();
/// Lines the history keeps at most (the last one says it is full); later lines reach stderr only.
inline constexpr std::size_t kDefaultHistoryLimit = 100000;
/// Changes the history's limit (tests).
void setHistoryLimit(std::size_t lines);
/// Whether lines also go to stderr (on by default; tests may silence it).
void setEchoToStderr(bool on);

/// Text from outside the game (a name out of a data file, a script's words, a path) made safe
/// to quote in one line: control characters (C0, DEL and C1), the bidirectional overrides and
/// isolates (U+202A to U+202E, U+2066 to U+2069) and bytes that are not UTF-8 become \n, \t,
/// \xNN or \u202E escapes, a backslash doubles, and anything past `maxChars` characters is cut,
/// ending in "…". Every line is also rid of those characters when written, so a line that quotes
/// raw text cannot retitle or clear a terminal; this is the readable, shortened form for quotes.
std::string printable(std::string_view text, std::size_t maxChars = 120);
/// printable(), in single quotes.
std::string quoted(std::string_view text, std::size_t maxChars = 120);

}  // namespace log
}  // namespace engine
