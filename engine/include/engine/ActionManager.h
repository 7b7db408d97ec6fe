#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Action.h"
#include "engine/Ref.h"

namespace engine {

class Node;

/// Runs every action of every node, in the order they were started. It holds the actions (not
/// their nodes): a node's actions are stopped and dropped when the node is cleaned up or destroyed.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target`; it first advances on the next step. An action already running
    /// elsewhere is cloned first; the action actually started is returned.
    Action* addAction(Action* action, Node* target);
    /// Stops (stop() is called) and drops one action.
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    /// Stops and drops every action of a node.
    void removeAllActionsFromTarget(Node* target);
    /// Stops and drops every action of every node.
    void removeAllActions();
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    /// Actions of the node that have not finished or been stopped.
    [[nodiscard]] std::size_t numberOfRunningActionsInTarget(const Node* target) const;
    /// The node's running actions, in the order they were started (dumps).
    [[nodiscard]] std::vector<const Action*> runningActionsInTarget(const Node* target) const;
    /// Every running action (tests, dumps).
    [[nodiscard]] std::size_t numberOfRunningActions() const { return running_; }

    /// Advances every action started before this step by `dt` seconds; `frame` is the number of
    /// the step being run (actions started during it wait for the next one).
    /// Steps every running action; returns how many were stepped (any of them may have moved something).
    std::size_t update(float dt, std::uint64_t frame);

private:
    struct Entry {
        RefPtr<Action> action;
        Node* target = nullptr;
        std::uint64_t startFrame = 0;
        bool dead = false;
    };
    void kill(std::size_t index);
    void compact();
    std::vector<Entry> entries_;
    std::unordered_map<const Node*, std::size_t> perTarget_;
    std::size_t running_ = 0;
    int iterating_ = 0;
};

}  // namespace engine
