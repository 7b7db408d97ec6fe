#pragma once

// Engine-private helpers shared by the core sources.

#include <cstdint>

#include "engine/Ref.h"

namespace engine {

class Director;

/// The director while it exists (nullptr before it is made and after it is gone), so that nodes
/// dying during shutdown do not bring it back.
Director* liveDirector();

/// The number stamped on actions and timers started now: they first count on the step after it.
std::uint64_t currentStartStamp();

/// Keeps an object alive for a scope (a handler may drop the last other holder). An object that
/// nobody holds yet (count 0, still being built) is left alone rather than freed at scope end.
class KeepAlive {
public:
    explicit KeepAlive(const Ref* r) : r_(r && r->referenceCount() > 0 ? r : nullptr) {
        if (r_) r_->retain();
    }
    ~KeepAlive() {
        if (r_) r_->release();
    }
    KeepAlive(const KeepAlive&) = delete;
    KeepAlive& operator=(const KeepAlive&) = delete;

private:
    const Ref* r_;
};

/// Tolerance against float accumulation when comparing game times.
inline constexpr float kTimeEpsilon = 1e-4f;

}  // namespace engine
