#pragma once

#include <array>

#include "engine/Engine.h"

/// What the menu shows while a chosen activity's files are still on their way (the web page
/// fetches them when the entry is chosen): a badge with a ring of twelve pearls that light one
/// by one as the files come in, gently breathing so a child sees something is happening.
class LoadingBeads : public engine::Node {
public:
    /// A new indicator with no pearl lit.
    static engine::RefPtr<LoadingBeads> create();
    bool init() override;

    /// Lights the share `done` (0 to 1) of the pearls, clockwise from the top.
    void setProgress(float done);
    /// How many pearls are lit.
    [[nodiscard]] int litPearls() const { return lit_; }

    static constexpr int kPearls = 12;
    /// Where the menu puts it: the middle of the list.
    static constexpr engine::Vec2 kPosition{384, 512};
    /// Its tag on the menu.
    static constexpr int kTag = 610;

private:
    std::array<engine::Sprite*, kPearls> pearls_{};
    int lit_ = 0;
};
