#pragma once

#include <cstddef>
#include <vector>

#include "engine/Engine.h"

/// The colouring book's undo stack: after each stroke that painted, a copy of the part of the
/// canvas that paint can reach (the picture area and the brush's margin, not the whole screen),
/// newest last. It holds at most `capacity` copies and drops the oldest beyond that. The copies
/// are render textures of its own, kept off the scene graph, freed when popped or cleared; the
/// oldest's texture is reused when one is dropped.
class CanvasHistory {
public:
    /// `region` is in the canvas's pixels (origin bottom left).
    CanvasHistory(engine::Rect region, std::size_t capacity);

    /// Copies the region of `canvas` as the newest state.
    void push(engine::RenderTexture* canvas);
    /// Clears `canvas` and draws the state before the newest into it (exactly: same colours,
    /// upright), then drops the newest. False, and nothing changes, with fewer than two states.
    bool restorePrevious(engine::RenderTexture* canvas);
    /// Drops every state.
    void clear();

    [[nodiscard]] std::size_t size() const { return states_.size(); }
    [[nodiscard]] bool empty() const { return states_.empty(); }
    /// Whether a state was ever dropped for room since the last clear: the oldest kept state is
    /// then not the blank page.
    [[nodiscard]] bool droppedAny() const { return dropped_; }
    [[nodiscard]] std::size_t capacity() const { return capacity_; }
    [[nodiscard]] const engine::Rect& region() const { return region_; }
    /// Bytes of picture memory the kept states hold.
    [[nodiscard]] std::size_t pixelBytes() const;
    /// The newest state (tests look at it), or nullptr.
    [[nodiscard]] engine::RenderTexture* newest() const { return states_.empty() ? nullptr : states_.back().get(); }

private:
    engine::Rect region_;
    std::size_t capacity_;
    std::vector<engine::RefPtr<engine::RenderTexture>> states_;
    bool dropped_ = false;
};
