#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tiara {

/// Text from outside (a script's words, a path, an option) made safe to show in one line of an
/// error message: control characters and bytes that are not UTF-8 become \n, \t, \xNN escapes,
/// and anything past `maxChars` characters is cut, ending in "…".
std::string printable(std::string_view text, std::size_t maxChars = 80);

/// printable(), in single quotes (not std::quoted, which escapes nothing but quotes).
std::string inQuotes(std::string_view text, std::size_t maxChars = 80);

}  // namespace tiara
