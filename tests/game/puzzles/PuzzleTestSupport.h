#pragma once

#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/Engine.h"

/// Helpers shared by the tests of the puzzles (jigsaw, sliding tiles, memory, find the gift).
class PuzzleTest : public GameFixture {
protected:
    /// Where a node's anchor stands, in design coordinates.
    static engine::Vec2 worldPos(const engine::Node* n) {
        return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
    }
    /// Log lines that are warnings or errors (a missing picture or sound says so).
    [[nodiscard]] std::vector<std::string> complaints() const {
        std::vector<std::string> out;
        for (const auto& l : logLines()) {
            if (l.rfind("INFO", 0) != 0) out.push_back(l);
        }
        return out;
    }
    /// Live particle systems in the running scene.
    [[nodiscard]] int liveParticleSystems() const { return int(findAll<engine::ParticleSystem>().size()); }
};
