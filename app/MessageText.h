#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tiara {

/// Text from outside (a script's words, a path, an option) made safe to show in one line of an
/// error message: engine::log::printable (control characters, C1 controls, bidirectional
/// overrides and bytes that are not UTF-8 escaped; cut after `maxChars` characters with "…").
std::string printable(std::string_view text, std::size_t maxChars = 80);

/// printable(), in single quotes (not std::quoted, which escapes nothing but quotes).
std::string inQuotes(std::string_view text, std::size_t maxChars = 80);

}  // namespace tiara
