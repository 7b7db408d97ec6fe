#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Options.h"
#include "Script.h"

namespace engine {
class Application;
struct Image;
}

namespace host {
class DesktopHost;
}

namespace tiara {

/// Makes the application the session runs (the game's launcher, or the demo).
using ApplicationFactory = std::function<std::unique_ptr<engine::Application>()>;

/// Installs the process-wide host and returns the desktop host whose dialogs the session draws
/// and offers input to first (owned by the host slot, or by the installed host).
using HostInstaller = std::function<host::DesktopHost*()>;

/// The whole `tiara` program: parses `args` (without the program name), then runs a session.
/// Returns the exit status: 0 done, 1 the run failed (no window, launch refused, a shot or dump
/// could not be written), 2 bad options or a bad script line (one message on stderr), 128 + the
/// signal's number when SIGTERM or SIGINT stopped a script before its end (a run in a window they
/// end normally).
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

    // A loop owned by someone else (the browser's): start(), then tick() once a frame, then
    // finish().
    /// Installs this host instead of the desktop's own; call before start().
    void setHostInstaller(HostInstaller install);
    /// Sets everything up and launches the game. False (one message on stderr): it cannot run.
    bool start(const ApplicationFactory& makeApp);
    /// One turn of the real-time loop: the window's events, then every fixed step due by now
    /// (at most the catch-up limit; only the last one drawn). False once the game has ended.
    bool tick();
    /// The window's input now, between two steps, as the next tick() would take it: a loop that
    /// hears of input as it happens (the browser's) need not hold a tap's sound until its next
    /// frame.
    void handleInput();
    /// Plays script commands at once, as a script run does (shots and dumps go to the out
    /// folder); the real-time grid starts again after them.
    void play(const std::vector<ScriptCommand>& commands);
    /// The whole frame at the design size, as a `shot` writes it (straight alpha, opaque).
    engine::Image frameShot();
    /// The back key, as the keyboard's.
    void backKey();
    /// Ends the game and puts back what the session changed; the exit status.
    int finish();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace tiara
