#pragma once

#include <string>
#include <vector>

namespace tiara::bench {

/// Starts `args` with the environment `env` and returns the seconds from exec until a window
/// appears (is mapped) on the X `display`, then waits for the program to end. -1 when the
/// display cannot be watched (no Xlib in this build) or no window came within 10 s.
double secondsUntilWindowMapped(const std::string& display, std::vector<std::string> args,
                                std::vector<std::string> env);

}  // namespace tiara::bench
