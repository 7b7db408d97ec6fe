#pragma once

// Engine-private helpers shared by the core sources.

#include <cstdint>

namespace engine {

class Director;

/// The director while it exists (nullptr before it is made and after it is gone), so that nodes
/// dying during shutdown do not bring it back.
Director* liveDirector();

/// The number stamped on actions and timers started now: they first count on the step after it.
std::uint64_t currentStartStamp();

/// Tolerance against float accumulation when comparing game times.
inline constexpr float kTimeEpsilon = 1e-4f;

}  // namespace engine
