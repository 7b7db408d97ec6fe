#include "StopSignals.h"

#include <atomic>

namespace tiara {

namespace {
// written by the handler only: a lock-free atomic is safe there
std::atomic<int> g_caught{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onStopSignal(int signal) {
    int none = 0;
    g_caught.compare_exchange_strong(none, signal);
}
}  // namespace

StopSignals::StopSignals() {
    g_caught = 0;
    struct sigaction a {};
    a.sa_handler = onStopSignal;
    sigemptyset(&a.sa_mask);
    // a sleep or a read the signal breaks into goes on: the loop looks at caught() each turn
    a.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &a, &term_);
    sigaction(SIGINT, &a, &int_);
}

StopSignals::~StopSignals() {
    sigaction(SIGTERM, &term_, nullptr);
    sigaction(SIGINT, &int_, nullptr);
}

int StopSignals::caught() { return g_caught.load(); }

const char* StopSignals::name(int signal) {
    switch (signal) {
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        default: return "a signal";
    }
}

}  // namespace tiara
