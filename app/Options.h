#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tiara {

/// What the command line asked for.
struct Options {
    bool help = false;
    bool headless = false;       ///< offscreen video, dummy audio, no real-time wait
    bool fullscreen = false;
    bool mute = false;           ///< no sound device at all; calls are still recorded
    bool kiosk = false;          ///< fullscreen; only the parent's chord quits
    std::string scriptFile;      ///< "" : interactive
    std::string recordFile;      ///< "" : no recording
    std::string outDir = "out";  ///< where shots and dumps go
    bool outDirGiven = false;    ///< --out was on the command line
    std::string dataDir;         ///< "" : defaultDataDir()
    std::string assetsDir;       ///< "" : the packaged assets
    std::optional<std::uint32_t> seed;
};

/// The result of parsing: options, or one line saying what is wrong.
struct OptionsResult {
    Options options;
    std::string error;  ///< empty when the command line was good
    [[nodiscard]] bool ok() const { return error.empty(); }
};

/// Parses the arguments after the program name with CLI11 ("--out DIR" and "--out=DIR" both work).
OptionsResult parseOptions(const std::vector<std::string>& args);

/// The text of `tiara --help`.
std::string usageText();

/// The writable folder when --data-dir is not given: $XDG_DATA_HOME/tiara, else
/// ~/.local/share/tiara, else ./tiara-data.
std::string defaultDataDir();

}  // namespace tiara
