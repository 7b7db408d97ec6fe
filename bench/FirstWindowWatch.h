#pragma once

#include <string>
#include <vector>

namespace tiara::bench {

/// What a watched start showed on the display, in seconds from exec; -1 for what never came.
struct WindowAppearance {
    double mapped = -1;        // the window is on the display (mapped)
    double firstPicture = -1;  // its first pixels other than black: the game's first frame is in
};

/// Starts `args` with the environment `env`, watches the X `display` until a window appears and
/// shows something other than black, then waits for the program to end. Both times are -1 when
/// the display cannot be watched (no Xlib in this build); each is -1 when it did not come within
/// 10 s.
WindowAppearance watchFirstWindow(const std::string& display, std::vector<std::string> args,
                                  std::vector<std::string> env);

}  // namespace tiara::bench
