#include "engine/Scheduler.h"

#include <algorithm>

#include "Internal.h"
#include "engine/Node.h"

namespace engine {

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() = default;

void Scheduler::kill(Timer& t) { t.dead = true; }

void Scheduler::compact() {
    if (iterating_ > 0) return;
    // The dead timers leave the list before any of them is destroyed: a callback may hold the
    // last reference to its node or to a whole scene (a photo being saved holds the pony's), and
    // the node's destructor comes back here to drop its other timers. By then the list is whole.
    std::vector<std::unique_ptr<Timer>> gone;
    auto live = timers_.begin();
    for (auto& t : timers_) {
        if (t->dead) {
            gone.push_back(std::move(t));
        } else {
            if (&*live != &t) *live = std::move(t);
            ++live;
        }
    }
    timers_.erase(live, timers_.end());
}

void Scheduler::schedule(Callback cb, Node* target, float intervalSec, unsigned repeat, float delaySec,
                         const std::string& key) {
    if (!cb) return;
    // the callback replaced may be the last holder of the target: the target then goes once the
    // new timer is in place, and takes it along
    KeepAlive hold(target);
    unschedule(key, target);
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->key = key;
    t->cb = std::move(cb);
    t->interval = std::max(0.f, intervalSec);
    t->delay = std::max(0.f, delaySec);
    t->repeat = repeat;
    t->startFrame = currentStartStamp();
    timers_.push_back(std::move(t));
}

void Scheduler::scheduleUpdate(Node* target) {
    if (!target || isUpdateScheduled(target)) return;
    auto t = std::make_unique<Timer>();
    t->target = target;
    t->isUpdate = true;
    t->repeat = kRepeatForever;
    t->startFrame = currentStartStamp();
    timers_.push_back(std::move(t));
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& t : timers_)
        if (!t->dead && t->isUpdate && t->target == target) kill(*t);
    compact();
}

void Scheduler::unschedule(const std::string& key, const Node* target) {
    for (auto& t : timers_)
        if (!t->dead && !t->isUpdate && t->target == target && t->key == key) kill(*t);
    compact();
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
    if (!target) return;
    bool any = false;
    for (auto& t : timers_)
        if (!t->dead && t->target == target) {
            kill(*t);
            any = true;
        }
    if (any) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) kill(*t);
    compact();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    for (const auto& t : timers_)
        if (!t->dead && !t->isUpdate && t->target == target && t->key == key) return true;
    return false;
}

bool Scheduler::isUpdateScheduled(const Node* target) const {
    for (const auto& t : timers_)
        if (!t->dead && t->isUpdate && t->target == target) return true;
    return false;
}

std::size_t Scheduler::timerCount() const {
    return std::size_t(std::count_if(timers_.begin(), timers_.end(), [](const auto& t) { return !t->dead; }));
}

std::vector<Scheduler::TimerInfo> Scheduler::keyedTimers() const {
    std::vector<TimerInfo> out;
    for (const auto& t : timers_) {
        if (t->dead || t->isUpdate) continue;
        // The same choice as in update(): the delay counts until the first run, the interval after
        // it.
        const float due = (!t->firstDone && t->delay > 0) ? t->delay : t->interval;
        out.push_back({t->target, t->key, std::max(0.f, due - t->elapsed)});
    }
    return out;
}

std::size_t Scheduler::update(float dt, std::uint64_t frame) {
    ++iterating_;
    std::size_t ran = 0;
    // per-step updates first, then timers, each in the order they were scheduled; timers added
    // meanwhile wait for the next step
    std::size_t count = timers_.size();
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t i = 0; i < count; ++i) {
            // A callback may add timers and make the vector reallocate, but that moves only the
            // owning pointers, not the Timer itself.
            Timer* t = timers_[i].get();  // owned by the list until compact(), which waits for us
            if (t->dead || t->isUpdate != (pass == 0) || t->startFrame >= frame) continue;
            if (t->target && t->target->isPaused()) continue;
            KeepAlive hold(t->target);
            if (t->isUpdate) {
                ++ran;
                t->target->update(dt);
                continue;
            }
            t->elapsed += dt;
            float due = (!t->firstDone && t->delay > 0) ? t->delay : t->interval;
            if (t->elapsed + kTimeEpsilon < due) continue;
            float sinceLast = t->elapsed;
            // keep what is left over so long runs of an interval stay on time
            // (one run per step at most: an interval shorter than a step runs every step)
            float left = t->elapsed - due;
            // With an interval of 0.5, an elapsed 0.6 carries 0.1 over, while 1.2 would leave 0.7,
            // more than a whole interval, and restarts from 0.
            t->elapsed = (due > 0 && left > 0 && left < due) ? left : 0.f;
            t->firstDone = true;
            ++t->runs;
            // The repeat count excludes the first run: 0 runs once, 2 runs three times. The timer
            // is marked dead before its callback, so isScheduled() no longer finds it from inside.
            bool last = t->repeat != kRepeatForever && t->runs > t->repeat;
            if (last) t->dead = true;
            ++ran;
            t->cb(sinceLast);
        }
    }
    --iterating_;
    compact();
    return ran;
}

}  // namespace engine
