#include "Script.h"

#include <charconv>
#include <cstdint>
#include <cmath>
#include <sstream>

#include "MessageText.h"

namespace tiara {

namespace {

// A wait this long is a typing slip, not a session (and keeps the step count in range).
constexpr double kLongestWaitSec = 24 * 3600;
// Points this far outside the 768 x 1024 design area are typing slips too; farther still, a
// stroke's length or a float's range would give out.
constexpr double kFarthestPoint = 1e5;
// The most words a command takes (drag X1 Y1 X2 Y2 S).
constexpr std::size_t kMostWords = 6;

// The line's words, but no more than one past kMostWords: a line with more is bad whatever it
// says, however long it is.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size() && words.size() <= kMostWords) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

bool parseNumber(std::string_view word, double& out) {
    const char* end = word.data() + word.size();
    // from_chars stops at the first character it cannot use, so p == end turns away 12px; it also
    // reads inf and nan, which isfinite refuses.
    auto [p, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && p == end && std::isfinite(out);
}

struct LineParser {
    std::int64_t line;
    std::vector<std::string_view> words;
    std::string error;

    bool expectArgs(std::size_t n, const char* shape) {
        if (words.size() - 1 == n) return true;
        std::ostringstream s;
        s << inQuotes(words[0]) << " takes " << shape << ", got "
          << (words.size() > kMostWords ? "more than " + std::to_string(kMostWords - 1) : std::to_string(words.size() - 1))
          << (words.size() == 2 ? " argument" : " arguments");
        error = s.str();
        return false;
    }
    bool number(std::size_t i, double& out) {
        if (parseNumber(words[i], out)) return true;
        error = inQuotes(words[i]) + " is not a number";
        return false;
    }
    bool point(std::size_t i, engine::Vec2& out) {
        double x = 0, y = 0;
        if (!number(i, x) || !number(i + 1, y)) return false;
        if (std::fabs(x) > kFarthestPoint || std::fabs(y) > kFarthestPoint) {
            error = "points must lie within -100000 to 100000, not " + printable(words[i]) + " " + printable(words[i + 1]);
            return false;
        }
        out = {float(x), float(y)};
        return true;
    }
    bool duration(std::size_t i, double& out) {
        if (!number(i, out)) return false;
        if (out < 0 || out > kLongestWaitSec) {
            error = "seconds must be from 0 to 86400, not " + printable(words[i]);
            return false;
        }
        return true;
    }
};

}  // namespace

bool isSafeName(std::string_view name) {
    // Refusing a leading dot rules out "." and ".." as well as hidden files; a slash fails the
    // character test below.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '_' || c == '.';
        if (!ok) return false;
    }
    return true;
}

long long stepsFor(double seconds, double stepSec) {
    // Written as negated comparisons so that NaN also gives 0, and a zero step never reaches the
    // division.
    if (!(seconds > 0) || !(stepSec > 0)) return 0;
    // At 1/60 s per step, 0.5 s gives 30 steps, 0.01 s (0.6 of a step) gives 1 and 0.008 s (0.48)
    // gives 0.
    return std::llround(seconds / stepSec);
}

ScriptResult parseScript(std::string_view text) {
    using Kind = ScriptCommand::Kind;
    ScriptResult result;
    std::int64_t lineNo = 0;
    // one finger: a move or an up needs a touch down, and a new touch needs the last one lifted
    bool touching = false;
    // a UTF-8 byte-order mark some editors put at the start is no part of the first line
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::size_t pos = 0;
    while (pos <= text.size()) {
        // lines end in LF, CR LF or a CR alone (as older editors save them)
        std::size_t eol = text.find_first_of("\r\n", pos);
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view raw = text.substr(pos, eol - pos);
        pos = eol + (text.substr(eol, 2) == "\r\n" ? 2 : 1);
        ++lineNo;
        if (auto hash = raw.find('#'); hash != std::string_view::npos) raw = raw.substr(0, hash);

        LineParser p{lineNo, splitWords(raw), {}};
        if (p.words.empty()) {
            if (eol == text.size()) break;
            continue;
        }
        ScriptCommand c;
        c.line = lineNo;
        std::string_view verb = p.words[0];
        bool good = false;
        if (verb == "wait") {
            c.kind = Kind::Wait;
            good = p.expectArgs(1, "1 argument (S)") && p.duration(1, c.seconds);
        } else if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
            c.kind = verb == "tap" ? Kind::Tap : verb == "down" ? Kind::Down : verb == "move" ? Kind::Move : Kind::Up;
            good = p.expectArgs(2, "2 arguments (X Y)") && p.point(1, c.from);
        } else if (verb == "drag") {
            c.kind = Kind::Drag;
            good = p.expectArgs(5, "5 arguments (X1 Y1 X2 Y2 S)") && p.point(1, c.from) && p.point(3, c.to) &&
                   p.duration(5, c.seconds);
        } else if (verb == "key") {
            c.kind = Kind::KeyBack;
            good = p.expectArgs(1, "1 argument (back)");
            if (good && p.words[1] != "back") {
                p.error = "unknown key " + inQuotes(p.words[1]) + " (only 'back')";
                good = false;
            }
        } else if (verb == "shot" || verb == "dump") {
            c.kind = verb == "shot" ? Kind::Shot : Kind::Dump;
            good = p.expectArgs(1, "1 argument (NAME)");
            if (good) {
                c.name = std::string(p.words[1]);
                if (!isSafeName(c.name)) {
                    p.error = inQuotes(c.name) + " is not a plain file name (letters, digits, - _ . only)";
                    good = false;
                }
            }
        } else if (verb == "quit") {
            c.kind = Kind::Quit;
            good = p.expectArgs(0, "no arguments");
        } else {
            p.error = "unknown command " + inQuotes(verb);
        }
        if (good) {
            const bool startsTouch = c.kind == Kind::Down || c.kind == Kind::Tap || c.kind == Kind::Drag;
            const bool needsTouch = c.kind == Kind::Move || c.kind == Kind::Up;
            if (startsTouch && touching) {
                p.error = inQuotes(verb) + " while a touch is down (lift it with 'up' first)";
                good = false;
            } else if (needsTouch && !touching) {
                p.error = inQuotes(verb) + " without a touch down (start one with 'down')";
                good = false;
            } else if (c.kind == Kind::Down) {
                touching = true;
            } else if (c.kind == Kind::Up) {
                touching = false;
            }
        }
        if (!good) {
            result.commands.clear();
            result.errorLine = lineNo;
            result.error = p.error;
            return result;
        }
        result.commands.push_back(std::move(c));
        if (eol == text.size()) break;
    }
    return result;
}

}  // namespace tiara
