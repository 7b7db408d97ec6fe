#pragma once

#include <string>

#include "Options.h"

namespace tiara {

/// What the options ask of the file system that cannot work, found before anything runs: one
/// line for the first fault, or "" when all is well. Refused: --headless without --script; an
/// --out (when a script will write there, or when given) or a --data-dir (when given) that is
/// not a folder, cannot be created or cannot be written; a --record target that is a symbolic
/// link or not a regular file (a folder, a device, a pipe), or whose folder cannot be written.
/// It creates the out and data folders, as the run would.
std::string refusedOptions(const Options& options);

/// Why `dir` cannot serve as a writable folder ("" when it can): not a folder, cannot be
/// created, or cannot be written (tried with a file made and removed again).
std::string folderProblem(const std::string& dir);

}  // namespace tiara
