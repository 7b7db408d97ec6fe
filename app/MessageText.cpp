/*
 * Turns outside text into one display line by walking it a sequence at a time: printable() asks
 * utf8Length() whether the next one is whole, then copies it or writes an escape, and inQuotes()
 * wraps the result.
 */
#include "MessageText.h"

#include <cstdio>

namespace tiara {

namespace {

// Length of the UTF-8 sequence starting at `i`, or 0 when it is not a whole, valid one.
std::size_t utf8Length(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    }
    return n;
}

}  // namespace

std::string printable(std::string_view text, std::size_t maxChars) {
    std::string out;
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size();) {
        // The limit is tested only while input remains, so text of exactly maxChars characters
        // gets no ellipsis. An escape such as \x1B counts as one character.
        if (chars == maxChars) {
            out += "\u2026";
            break;
        }
        const auto b = static_cast<unsigned char>(text[i]);
        const std::size_t n = utf8Length(text, i);
        if (b == '\n') out += "\\n";
        else if (b == '\r') out += "\\r";
        else if (b == '\t') out += "\\t";
        else if (b == '\\') out += "\\\\";
        else if (b < 0x20 || b == 0x7F || n == 0) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02X", b);
            out += esc;
        } else {
            out.append(text.substr(i, n));
            i += n;
            ++chars;
            continue;
        }
        // An escape consumes one byte, so after a broken sequence the next byte is judged afresh.
        ++i;
        ++chars;
    }
    return out;
}

std::string inQuotes(std::string_view text, std::size_t maxChars) { return "'" + printable(text, maxChars) + "'"; }

}  // namespace tiara
