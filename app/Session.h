#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Options.h"
#include "Script.h"

namespace engine {
class Application;
}

namespace tiara {

/// Makes the application the session runs (the game's launcher, or the demo).
using ApplicationFactory = std::function<std::unique_ptr<engine::Application>()>;

/// The whole `tiara` program: parses `args` (without the program name), then runs a session.
/// Returns the exit status: 0 done, 1 the run failed (no window, launch refused, a shot or dump
/// could not be written), 2 bad options or a bad script line (one message on stderr).
int runTiara(const std::vector<std::string>& args, const ApplicationFactory& makeApp);

/// One run of the game: window, renderer and sound set up from the options, the application
/// launched, then either the script played or the window's input handled until it closes.
/// Everything process-wide it changes is put back to a neutral state when it ends, so tests
/// can run several sessions in one process.
class Session {
public:
    Session(Options options, std::vector<ScriptCommand> script);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    /// Runs to the end; the exit status as runTiara() gives it.
    int run(const ApplicationFactory& makeApp);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tiara
