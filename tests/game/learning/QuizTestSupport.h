#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "GameFixture.h"
#include "engine/Engine.h"

/// Single draws from a fixed list, then zeros: lets a test choose exactly what "r mod n" gives.
class ScriptedRandom final : public engine::RandomSource {
public:
    explicit ScriptedRandom(std::vector<std::uint32_t> values) : values_(std::move(values)) {}
    std::uint32_t next() override { return at_ < values_.size() ? values_[at_++] : 0u; }

private:
    std::vector<std::uint32_t> values_;
    std::size_t at_ = 0;
};

/// Helpers shared by the tests of the matching boards, the counting screen and the quiz.
class QuizTest : public GameFixture {
protected:
    /// Single draws come from `values` (then zeros); shuffles from the default-seeded engine.
    static void scriptDraws(std::vector<std::uint32_t> values) {
        engine::random::setSource(std::make_unique<ScriptedRandom>(std::move(values)));
        engine::random::reseedShuffle();
    }
    /// Single draws from a seeded source; shuffles from the default-seeded engine.
    static void seedDraws(std::uint32_t seed) {
        engine::random::setSource(engine::random::makeSeededSource(seed));
        engine::random::reseedShuffle();
    }

    /// Where a node's anchor stands, in design coordinates.
    static engine::Vec2 worldPos(const engine::Node* n) {
        return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition();
    }

    /// Press at `from`, one step, move half way, one step, move to `to`, one step, release there.
    void dragTo(engine::Vec2 from, engine::Vec2 to) {
        press(from);
        stepFrames(1);
        move((from + to) * 0.5f);
        stepFrames(1);
        move(to);
        stepFrames(1);
        release(to);
        stepFrames(1);
    }

    /// Press and release at `p` with one step between, and no step after the release: what the
    /// release did can be looked at before anything else runs.
    void tapAndLook(engine::Vec2 p) {
        press(p);
        stepFrames(1);
        release(p);
    }
    /// Like dragTo, without the step after the release.
    void dragAndLook(engine::Vec2 from, engine::Vec2 to) {
        press(from);
        stepFrames(1);
        move(to);
        stepFrames(1);
        release(to);
    }

    /// Effects played since the audio record was last cleared.
    [[nodiscard]] std::vector<std::string> effectsNow() const { return audio().playedEffects(); }
    [[nodiscard]] int countEffect(const std::string& file) const {
        int n = 0;
        for (const auto& f : effectsNow()) n += f == file;
        return n;
    }

    /// The celebration bursts on `owner` (tags 1001..1004) that are present.
    static int burstCount(engine::Node* owner) {
        int n = 0;
        for (int tag = 1001; tag <= 1004; ++tag) n += owner->getChildByTag<engine::ParticleSystem>(tag) != nullptr;
        return n;
    }
};
