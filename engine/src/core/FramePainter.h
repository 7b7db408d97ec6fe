#pragma once

#include <cstddef>

#include "core/DrawList.h"
#include "core/PixelRect.h"

namespace engine {

/// What a back end does for the frame recorder: paints recorded draws into the frame's target
/// (which keeps its pixels between frames) and keeps a copy of the frame's first draws (the base).
class FramePainter {
public:
    virtual ~FramePainter() = default;
    /// The frame's target becomes the one painted into.
    virtual void beginPainting() = 0;
    /// Painting is over: whatever was bound before must be bound again before the next draw.
    virtual void endPainting() = 0;
    /// Lays down what lies under the draws painted anew, in `area` (nullptr: the whole target):
    /// opaque black, or with `fromBase` the base's pixels.
    virtual void paintUnder(const PixelRect* area, bool fromBase) = 0;
    /// Paints one recorded draw of `list`, within `area` only when given.
    virtual void paintDraw(const RecordedDraw& d, const DrawList& list, const PixelRect* area) = 0;
    /// Paints the first `draws` draws of `list` on black into the base (a target of the frame
    /// target's size). False when no base can be had.
    virtual bool paintBase(const DrawList& list, std::size_t draws) = 0;
};

}  // namespace engine
