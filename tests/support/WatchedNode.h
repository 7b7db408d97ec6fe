#pragma once

#include "engine/Node.h"

/// A node that says when it is destroyed: `*gone` turns true in its destructor. The engine's
/// tests use it to see that a node held only by its own timer, action or listener really dies.
struct WatchedNode : engine::Node {
    explicit WatchedNode(bool* gone) : gone_(gone) {}
    ~WatchedNode() override { *gone_ = true; }
    bool* gone_;
};
