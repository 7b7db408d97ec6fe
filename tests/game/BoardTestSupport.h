#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "common/LetterStrip.h"
#include "engine/Engine.h"

/// Helpers shared by the tests of the browsing boards (letters, numbers, tables, rhymes).
class BoardTest : public GameFixture {
protected:
    /// Centre of a node in design coordinates, as it stands now.
    static engine::Vec2 worldCentre(const engine::Node* n) {
        engine::Rect box = n->getBoundingBox();
        engine::Vec2 local{box.midX(), box.midY()};
        return n->getParent() ? n->getParent()->convertToWorldSpace(local) : local;
    }

    /// Taps tile k of a strip where it stands now; fails the test when it is out of the window.
    void tapTile(LetterStrip* strip, int k) {
        auto* tile = strip->tile(k);
        ASSERT_NE(tile, nullptr);
        engine::Vec2 p = worldCentre(tile);
        ASSERT_TRUE(strip->worldViewRect().containsPoint(p)) << "tile " << k << " is out of view at x=" << p.x;
        tap(p);
    }

    /// Scrolls the strip at once so that tile k is in view (as the child would by dragging).
    static void bringIntoView(LetterStrip* strip, int k) {
        const float x = strip->tile(k)->getPositionX();
        float inner = std::clamp(LetterStrip::kWindowWidth / 2 - x,
                                 LetterStrip::kWindowWidth - strip->getInnerContainerSize().width, 0.0f);
        strip->setInnerContainerPosition({inner, 0});
    }

    /// Index of the first call named `call` (with `file`, when given) at or after `from`, or -1.
    int callIndex(const std::string& call, const std::string& file = {}, std::size_t from = 0) const {
        const auto& calls = audio().calls();
        for (std::size_t i = from; i < calls.size(); ++i) {
            if (calls[i].call == call && (file.empty() || calls[i].file == file)) return int(i);
        }
        return -1;
    }

    /// Effects played since the audio record was last cleared.
    [[nodiscard]] std::vector<std::string> effectsNow() const { return audio().playedEffects(); }

    static bool isGrey(const engine::Node* n) { return n->getColor() == LetterStrip::kCurrentTint; }
    static bool isWhite(const engine::Node* n) { return n->getColor() == engine::Color3B{255, 255, 255}; }
};
