#pragma once

#include <csignal>

namespace tiara {

/// While it lives, SIGTERM and SIGINT (the system's logout or shutdown, Ctrl+C in a terminal)
/// ask the run to stop instead of ending the process at once, so the session ends as it normally
/// does (recording saved, settings flushed, the window closed). The handlers that were there
/// before come back when it goes. One at a time per process.
class StopSignals {
public:
    StopSignals();
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    /// The signal that asked the run to stop since this was made (0: none).
    [[nodiscard]] static int caught();
    /// A name for the log: "SIGTERM", "SIGINT".
    [[nodiscard]] static const char* name(int signal);

private:
    struct sigaction term_ {}, int_ {};
};

}  // namespace tiara
