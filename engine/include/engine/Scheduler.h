#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

/// Keyed timers of nodes. Timers fire in the order they were scheduled, per-step updates first.
/// A timer started during a step first counts on the next step. Adding or removing timers inside
/// a callback is safe.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned kRepeatForever = 0xfffffffeu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    /// Calls `cb` every `intervalSec` (0: every step), `repeat` + 1 times (kRepeatForever:
    /// endlessly); the first call comes after `delaySec` when it is positive, else after one
    /// interval. A timer of the same target and key is replaced. `target` may be nullptr.
    void schedule(Callback cb, Node* target, float intervalSec, unsigned repeat, float delaySec,
                  const std::string& key);
    /// Calls `cb` once after `delaySec` (0: on the next step).
    void scheduleOnce(Callback cb, Node* target, float delaySec, const std::string& key) {
        schedule(std::move(cb), target, 0, 0, delaySec, key);
    }
    /// Calls target->update(dt) on every step.
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(Node* target);
    void unschedule(const std::string& key, const Node* target);
    /// Drops every timer (and the update) of a node.
    void unscheduleAllForTarget(const Node* target);
    void unscheduleAll();
    [[nodiscard]] bool isScheduled(const std::string& key, const Node* target) const;
    [[nodiscard]] bool isUpdateScheduled(const Node* target) const;
    /// Number of live timers (updates included).
    [[nodiscard]] std::size_t timerCount() const;
    /// A live keyed timer as state dumps show it.
    struct TimerInfo {
        const Node* target = nullptr;
        std::string key;
        float timeLeft = 0;  ///< seconds until it next fires (0: on the next step)
    };
    /// Every live keyed timer (per-step updates are not listed), in the order they fire.
    [[nodiscard]] std::vector<TimerInfo> keyedTimers() const;

    /// Runs one step of `dt` seconds; `frame` is the number of the step being run. Returns how
    /// many callbacks ran (per-step updates and timers that fired).
    std::size_t update(float dt, std::uint64_t frame);

private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        Callback cb;
        bool isUpdate = false;
        float interval = 0, delay = 0, elapsed = 0;
        unsigned repeat = 0, runs = 0;
        bool firstDone = false;
        std::uint64_t startFrame = 0;
        bool dead = false;
    };
    void kill(Timer& t);
    void compact();
    std::vector<std::unique_ptr<Timer>> timers_;
    int iterating_ = 0;
};

}  // namespace engine
