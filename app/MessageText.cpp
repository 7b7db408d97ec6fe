/*
 * Hands both helpers straight to engine::log, so the escaping rules live in one place.
 */
#include "MessageText.h"

#include "engine/Log.h"

namespace tiara {

std::string printable(std::string_view text, std::size_t maxChars) { return engine::log::printable(text, maxChars); }

std::string inQuotes(std::string_view text, std::size_t maxChars) { return engine::log::quoted(text, maxChars); }

}  // namespace tiara
