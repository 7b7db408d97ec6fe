#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace tiara {

/// One line of a play script. Points are in design units, origin bottom left.
struct ScriptCommand {
    enum class Kind { Wait, Tap, Down, Move, Up, Drag, KeyBack, Shot, Dump, Quit };
    Kind kind = Kind::Quit;
    engine::Vec2 from;       ///< the point (tap, down, move, up) or the start of a drag
    engine::Vec2 to;         ///< the end of a drag
    double seconds = 0;      ///< wait and drag
    std::string name;        ///< shot and dump: a plain file name without extension
    std::int64_t line = 0;   ///< 1-based line in the script
};

/// A parsed script, or the first bad line.
struct ScriptResult {
    std::vector<ScriptCommand> commands;
    std::int64_t errorLine = 0;  ///< 0 when the script is good
    std::string error;       ///< what is wrong with that line
    [[nodiscard]] bool ok() const { return errorLine == 0; }
};

/// Parses a script: one command a line, '#' starts a comment, blank lines are skipped. A move
/// or up with no touch down, or a new touch while one is down, is a bad line too.
ScriptResult parseScript(std::string_view text);

/// Whether a shot or dump name is a plain file name (letters, digits, '-', '_', '.'; no
/// folders, not starting with a dot), so a script can only write inside the out folder.
bool isSafeName(std::string_view name);

/// Number of fixed steps a wait of `seconds` takes at `stepSec` per step (nearest whole step).
long long stepsFor(double seconds, double stepSec);

}  // namespace tiara
