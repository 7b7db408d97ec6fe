#include "engine/ActionManager.h"

#include <algorithm>

#include "Internal.h"
#include "engine/Log.h"
#include "engine/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

// The result is the action that really runs. That is a copy when the given one was busy, so a
// caller who wants to remove it later must keep the result and not the argument.
Action* ActionManager::addAction(Action* action, Node* target) {
    if (!action || !target) return nullptr;
    RefPtr<Action> run(action);
    if (action->isRunningOnTarget()) {
        // one action object cannot drive two nodes at once; the second one gets its own copy
        log::warn(std::string("runAction: a ") + action->typeName() + " already running was started again; running a copy");
        run = action->clone();
        if (!run) return nullptr;
    }
    // The entry is listed and counted before the start, so code run by startWithTarget can already
    // find or remove it.
    entries_.push_back(Entry{run, target, currentStartStamp(), false});
    ++perTarget_[target];
    ++running_;
    // keep the target alive while its action starts (it may do anything)
    KeepAlive hold(target);
    run->startWithTarget(target);
    return run.get();
}

// Marks the entry without stopping the action; callers take a reference first and call stop
// afterwards. The early return keeps a second kill from lowering the counts twice.
void ActionManager::kill(std::size_t index) {
    Entry& e = entries_[index];
    if (e.dead) return;
    e.dead = true;
    --running_;
    auto it = perTarget_.find(e.target);
    if (it != perTarget_.end() && --it->second == 0) perTarget_.erase(it);
}

void ActionManager::compact() {
    if (iterating_ > 0) return;
    // The finished actions leave the list before any of them is destroyed: an action (a call
    // holding a node) may be what keeps its node or a whole scene alive, and the node's destructor
    // comes back here to stop its other actions. By then the list is whole.
    std::vector<RefPtr<Action>> gone;
    auto live = entries_.begin();
    for (auto& e : entries_) {
        if (e.dead) {
            gone.push_back(std::move(e.action));
        } else {
            if (&*live != &e) *live = std::move(e);
            ++live;
        }
    }
    entries_.erase(live, entries_.end());
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].dead && entries_[i].action.get() == action) {
            RefPtr<Action> a = entries_[i].action;
            // Killed before stop, so a removal made from inside stop finds the entry dead and
            // leaves it alone.
            kill(i);
            if (a->isRunningOnTarget()) a->stop();
            break;
        }
    }
    compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].dead && entries_[i].target == target && entries_[i].action->getTag() == tag) {
            RefPtr<Action> a = entries_[i].action;
            kill(i);
            if (a->isRunningOnTarget()) a->stop();
            break;
        }
    }
    compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target || perTarget_.find(target) == perTarget_.end()) return;
    // stopping one action may start or stop others; collect first
    std::vector<RefPtr<Action>> stopped;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].dead && entries_[i].target == target) {
            stopped.push_back(entries_[i].action);
            kill(i);
        }
    }
    for (auto& a : stopped)
        if (a->isRunningOnTarget()) a->stop();
    compact();
}

void ActionManager::removeAllActions() {
    std::vector<RefPtr<Action>> stopped;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].dead) {
            stopped.push_back(entries_[i].action);
            kill(i);
        }
    }
    for (auto& a : stopped)
        if (a->isRunningOnTarget()) a->stop();
    compact();
}

// Entries keep the order they were added in, so with a repeated tag the oldest live action is
// found, the same one removeActionByTag takes.
Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : entries_)
        if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action.get();
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    auto it = perTarget_.find(target);
    return it == perTarget_.end() ? 0 : it->second;
}

std::vector<const Action*> ActionManager::runningActionsInTarget(const Node* target) const {
    std::vector<const Action*> out;
    if (numberOfRunningActionsInTarget(target) == 0) return out;
    for (const auto& e : entries_)
        if (!e.dead && e.target == target) out.push_back(e.action.get());
    return out;
}

// An entry stamped 5 is first stepped in frame 6. Returns how many actions were stepped.
std::size_t ActionManager::update(float dt, std::uint64_t frame) {
    ++iterating_;
    std::size_t stepped = 0;
    // entries added while we run (by callbacks) wait for the next step; the vector may grow, so
    // index it afresh each time
    std::size_t count = entries_.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (entries_[i].dead || entries_[i].startFrame >= frame) continue;
        Node* target = entries_[i].target;
        if (target->isPaused()) continue;
        KeepAlive hold(target);
        RefPtr<Action> a = entries_[i].action;
        a->step(dt);
        ++stepped;
        // The step may have removed this action already; the dead flag then prevents a second
        // stop.
        if (!entries_[i].dead && a->isDone()) {
            kill(i);
            if (a->isRunningOnTarget()) a->stop();
        }
    }
    --iterating_;
    compact();
    return stepped;
}

}  // namespace engine
