#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/PixelRect.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"

namespace engine {

struct AlphaCover;

/// What a draw does to the pixels under the ones it covers, where its back end knows.
enum class CoverRule : std::uint8_t {
    Unknown,
    /// writes them whatever they held (no blending)
    Overwrites,
    /// blends over them: opaque texels (at full vertex alpha) replace them, all-zero texels leave them
    Over,
    /// adds to them: all-zero texels leave them
    Adds,
};

/// One recorded draw of the main frame (or a clear of the whole frame). Its vertices are in the
/// frame target's pixels; what it draws with is named by content, so two frames compare even
/// after a picture is gone.
struct RecordedDraw {
    /// The picture's GPU copy, while the frame is being recorded (nullptr: plain colour, or a
    /// draw already painted).
    Texture::GpuHandle* gpu = nullptr;
    std::uint64_t stamp = 0;      ///< the content drawn (0: plain colour)
    std::uint32_t blendMode = 0;  ///< the back end's own blend mode, compared as a number
    bool nearest = false;
    bool isClear = false;
    std::uint32_t colour = 0;  ///< of a clear: premultiplied RGBA, red in the top byte
    PixelRect clip;            ///< in the target's pixels
    PixelRect bounds;          ///< the pixels it can touch: its vertices' box (one pixel more) in its clip
    std::uint32_t v0 = 0, nv = 0, i0 = 0, ni = 0;
    /// its covers (DrawList::covers from c0): first the areas whose every pixel it writes whatever
    /// was under it, then the areas it leaves as they were
    std::uint32_t c0 = 0;
    std::uint16_t nSolid = 0, nClear = 0;
};

/// A frame's recorded draws, their vertices and indices, and the pictures they show.
struct DrawList {
    std::vector<RecordedDraw> draws;
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<PixelRect> covers;
    /// what the frame's draws show lives until they are painted
    std::vector<RefPtr<Texture>> holds;

    void clear();
    /// Appends a draw with its vertices and indices (v0/nv/i0/ni are set here); returns the one kept.
    RecordedDraw& add(RecordedDraw d, const Vertex* v, std::size_t nv, const int* idx, std::size_t ni);
    /// Whether draw i of this list and draw j of `o` show the same content the same way over the
    /// same triangles (their vertices aside).
    [[nodiscard]] bool sameSettings(std::size_t i, const DrawList& o, std::size_t j) const;
    /// Whether draw i of this list paints the same pixels as draw j of `o`.
    [[nodiscard]] bool same(std::size_t i, const DrawList& o, std::size_t j) const;
    /// Whether draw i of this list differs from draw j of `o` only in where its corners lie, none
    /// of them by more than `tolerance` pixels either way.
    [[nodiscard]] bool movedWithin(std::size_t i, const DrawList& o, std::size_t j, float tolerance) const;
    /// Finds the covers of draw i (of a rectangle of `texels`, or of none) by `rule`. Equal draws
    /// of the same content get equal covers, so they are not compared.
    void findCovers(std::size_t i, CoverRule rule, const AlphaCover* texels);
    [[nodiscard]] const PixelRect* solidBegin(const RecordedDraw& d) const { return covers.data() + d.c0; }
    [[nodiscard]] const PixelRect* solidEnd(const RecordedDraw& d) const { return solidBegin(d) + d.nSolid; }
    [[nodiscard]] const PixelRect* clearBegin(const RecordedDraw& d) const { return solidEnd(d); }
    [[nodiscard]] const PixelRect* clearEnd(const RecordedDraw& d) const { return clearBegin(d) + d.nClear; }
};

/// The pixels a draw of these vertices can touch within `clip`: their box, one pixel more each
/// way (whatever the rasteriser covers lies inside); the whole clip when a corner is not finite.
[[nodiscard]] PixelRect drawBounds(const Vertex* v, std::size_t nv, const PixelRect& clip);

}  // namespace engine
