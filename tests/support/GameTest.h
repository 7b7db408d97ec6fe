#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Engine.h"

/// Each test gets a fresh director (null renderer unless a test installs one), recording audio,
/// a temporary writable folder with a fresh key-value store, fixed random sources (seed 1 for
/// single draws, the default seed for shuffles) and a captured engine log.
/// Helpers inject input at design coordinates and advance the fixed 1/60 s clock.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // ---- time -----------------------------------------------------------------------------
    /// Runs `n` fixed steps.
    void stepFrames(int n = 1);
    /// Runs whole steps covering `seconds` (rounded to the nearest step).
    void advance(double seconds);
    [[nodiscard]] double now() const;

    // ---- input (design coordinates) ------------------------------------------------------
    void press(engine::Vec2 p);
    void move(engine::Vec2 p);
    void release(engine::Vec2 p);
    /// Press, one step, release, one step.
    void tap(engine::Vec2 p);
    /// Press at `from`, move along the line every step for `seconds`, release at `to`.
    void drag(engine::Vec2 from, engine::Vec2 to, double seconds = 0.3);
    /// The device back key (released), then one step.
    void pressBack();
    void pressKey(engine::KeyCode key);

    // ---- scenes --------------------------------------------------------------------------
    /// Runs a scene as the first scene and steps once so it has entered.
    void runScene(engine::Scene* scene);
    [[nodiscard]] engine::Scene* runningScene() const;
    /// The first child of the running (or incoming) scene cast to T, or nullptr.
    template <class T>
    [[nodiscard]] T* screen() const {
        auto* s = engine::Director::instance().getCurrentOrIncomingScene();
        if (!s || s->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(s->getChildren().front().get());
    }

    // ---- services ------------------------------------------------------------------------
    [[nodiscard]] engine::RecordingAudio& audio() const;
    /// Files of every playEffect call so far.
    [[nodiscard]] std::vector<std::string> effects() const { return audio().playedEffects(); }
    [[nodiscard]] bool effectPlayed(const std::string& file) const;
    /// The temporary writable folder (ends with '/').
    [[nodiscard]] const std::string& writableDir() const { return writable_; }
    /// Log lines captured during the test.
    [[nodiscard]] std::vector<std::string> logLines() const;
    /// Live Ref objects right now.
    [[nodiscard]] static std::int64_t liveRefs() { return engine::Ref::liveCount(); }

    /// Finds a node in the running scene's tree by tag (depth-first), or nullptr.
    [[nodiscard]] engine::Node* findByTag(int tag) const;
    template <class T>
    [[nodiscard]] std::vector<T*> findAll() const;

private:
    std::string writable_;
    std::size_t logStart_ = 0;
};

/// Depth-first search of a subtree.
engine::Node* findNodeByTag(engine::Node* root, int tag);
void forEachNode(engine::Node* root, const std::function<void(engine::Node*)>& fn);

template <class T>
std::vector<T*> GameTest::findAll() const {
    std::vector<T*> out;
    forEachNode(runningScene(), [&](engine::Node* n) {
        if (auto* t = dynamic_cast<T*>(n)) out.push_back(t);
    });
    return out;
}
