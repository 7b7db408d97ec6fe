#pragma once

#include <vector>

#include "engine/Engine.h"

/// Where a finger's stroke puts its brush stamps: one per unit of distance between the last
/// point that drew and the finger, the two ends themselves left out. Measuring from the last
/// point that drew (rather than from the previous touch event) lets a slow finger, whose every
/// move is a unit or less, still paint once it has covered more than a unit; for moves longer
/// than a unit the two are the same point.
class BrushPath {
public:
    /// A new stroke starting at `p` (touch began).
    void start(engine::Vec2 p) { anchor_ = p; }

    /// The stamps of a move to `current`: current + (k / d) (anchor - current) for k = 1, 2, ...
    /// while k < d, d the distance from the anchor; none when d <= 1 (the anchor then stays).
    std::vector<engine::Vec2> interiorPoints(engine::Vec2 current);

    /// The cake's path: stamps at current + (k / d) (previous - current) for k = 0 .. d
    /// inclusive; a move of length 0 gives the one stamp at `current`.
    static std::vector<engine::Vec2> inclusivePoints(engine::Vec2 current, engine::Vec2 previous);

    [[nodiscard]] engine::Vec2 anchor() const { return anchor_; }

private:
    engine::Vec2 anchor_;
};

/// Whether the running renderer can erase into a picture (custom blend functions); logs one
/// line naming `activity` when it cannot, so a silent eraser is explained in the log.
bool rendererCanErase(const char* activity);
