#pragma once

#include "engine/Engine.h"

/// A node whose subtree is drawn everywhere except inside one rectangle (in the node's own
/// space): where an opaque picture above it covers it, or where its own pictures are wholly
/// transparent. Every pixel outside the hole is drawn once, exactly as without it; the pixels
/// inside cost the renderer nothing. An empty hole draws the subtree as a plain node does.
class HoleClipNode : public engine::Node {
public:
    static engine::RefPtr<HoleClipNode> create(const engine::Rect& hole = {});

    void setHole(const engine::Rect& hole) { hole_ = hole; }
    [[nodiscard]] const engine::Rect& hole() const { return hole_; }

    void visit(engine::Renderer& r, const engine::AffineTransform& parentToWorld, std::uint8_t parentOpacity) override;

private:
    engine::Rect hole_;
};
