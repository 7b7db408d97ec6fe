/*
 * Counts references inside each object, deletes it when release() drops the last one, and keeps an
 * atomic total of the objects alive.
 */
#include "engine/Ref.h"

#include <atomic>

namespace engine {

namespace {
std::atomic<std::int64_t> g_live{0};
}

Ref::Ref() { g_live.fetch_add(1, std::memory_order_relaxed); }

Ref::~Ref() { g_live.fetch_sub(1, std::memory_order_relaxed); }

void Ref::release() const noexcept {
    if (refCount_ == 0) return;  // never held: nothing to drop
    if (--refCount_ == 0) delete this;
}

std::int64_t Ref::liveCount() noexcept { return g_live.load(std::memory_order_relaxed); }

}  // namespace engine
