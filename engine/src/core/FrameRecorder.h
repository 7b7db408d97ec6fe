#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/DrawList.h"
#include "core/FramePainter.h"
#include "core/PixelRect.h"

namespace engine {

/// Partial redraw, whatever draws the pixels: the main frame's draws are recorded and compared
/// with the last finished frame's, and only the areas where the two differ are painted again
/// (through a FramePainter), each draw that touches them clipped to them, so the pixels come out
/// as a whole repaint would give them. The frame's target keeps its pixels in between. Whatever
/// cannot be compared (the first frame, a new size, a draw outside a frame) paints everything.
///
/// It also keeps what the screen has not been shown yet (the areas painted since the last
/// present), for back ends that present only what changed.
class FrameRecorder {
public:
    FrameRecorder() = default;
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    /// Every change of a picture's GPU content gets a new stamp, unique over the whole run, so a
    /// recorded draw names the content it showed even after the picture is gone.
    static std::uint64_t nextContentStamp();

    /// Off: every frame is painted whole (still recorded, so draws after the frame's end land on it).
    void setPartialRedraw(bool on);
    [[nodiscard]] bool partialRedraw() const { return partialOn_; }
    /// A draw that only moved, by no more than this many pixels since it was last painted, is not
    /// painted again: the screen keeps showing it where it was until its motion adds up.
    void setSubPixelTolerance(float pixels);
    [[nodiscard]] float subPixelTolerance() const { return subPixelTolerance_; }
    /// The next frame is painted whole, whatever it shares with the last one.
    void forgetLastFrame() { shownValid_ = false; }

    /// Starts recording a frame painted into a target of w x h pixels.
    void beginFrame(int w, int h);
    /// Starts a frame drawn straight into its target: nothing is recorded, and the next recorded
    /// frame is painted whole.
    void beginUnrecordedFrame();
    /// Forgets the frame being recorded and what the target holds (a new size or destination).
    void reset();
    /// Releases every picture held by the records (before the back end goes).
    void dropAll();

    /// Whether main-frame draws come here now: while a frame is recorded, and after its end until
    /// it is presented (late draws go on top of it).
    [[nodiscard]] bool takesDraws() const { return recording_ || frameOpen_; }
    [[nodiscard]] bool isRecording() const { return recording_; }
    /// Whether the frame being recorded already went to its target (its draws are painted as they come).
    [[nodiscard]] bool spilled() const { return spilled_; }
    /// Counts the recorded frames; back ends mark the pictures a frame used with it.
    [[nodiscard]] std::uint64_t frameSerial() const { return frameSerial_; }
    /// The frame target's whole area.
    [[nodiscard]] PixelRect wholeTarget() const { return target_; }

    /// Records a draw (its clip and content set; bounds, v0... are set here) of `nv` vertices in
    /// the target's pixels. `shows`, when given, is held until the draw is painted. Draws that
    /// cannot show are dropped. `rule` and `texels` (of the picture it shows) say what it does to
    /// the pixels under it: where it overwrites them, what lies under there is not painted (nor
    /// repainted when it changes), and where it leaves them, it is not painted.
    void record(RecordedDraw d, const Vertex* v, std::size_t nv, const int* idx, std::size_t ni, Texture* shows,
                FramePainter& painter, CoverRule rule = CoverRule::Unknown, const AlphaCover* texels = nullptr);
    /// Records a clear of the whole frame to a premultiplied RGBA colour (red in the top byte).
    void recordClear(std::uint32_t colour, FramePainter& painter);
    /// A picture this frame already showed is about to change: the frame so far is painted now,
    /// with the content it saw; the rest of the frame is painted as it comes.
    void spill(FramePainter& painter);
    /// Ends the frame being recorded: paints what differs from the last frame.
    void finish(FramePainter& painter);
    /// The frame went to the screen: later draws belong to the next frame.
    void closeFrame() { frameOpen_ = false; }
    /// The frame's target was drawn into past the recorder: its record no longer says what it holds.
    void drawnOutsideFrame();

    /// Pixels painted (cleared and drawn over) by the last finished frame.
    [[nodiscard]] long repaintedPixels() const { return repaintedPixels_; }
    /// The areas painted since the screen was last shown the target (all of it when
    /// unpresentedAll()).
    [[nodiscard]] const std::vector<PixelRect>& unpresented() const { return unpresented_; }
    [[nodiscard]] bool unpresentedAll() const { return unpresentedAll_; }
    /// The screen was shown what was painted.
    void markPresented();
    /// The screen must be shown the whole target next time.
    void markAllUnpresented() { unpresentedAll_ = true; }
    /// The last finished frame's record.
    [[nodiscard]] const DrawList& shownFrame() const { return shown_; }

private:
    void paintFrame(const std::vector<PixelRect>* damage, std::size_t fromBase, FramePainter& painter);
    void buildBase(std::size_t draws, FramePainter& painter);
    void keepSubPixelMoves();
    void add(RecordedDraw d, const Vertex* v, std::size_t nv, const int* idx, std::size_t ni, Texture* shows,
             FramePainter& painter, CoverRule rule, const AlphaCover* texels);
    void pairDraws(std::size_t p, std::size_t q);
    void addUnhidden(const DrawList& list, const std::vector<char>& kept, std::size_t i, std::vector<PixelRect>& damage);
    void paintArea(const PixelRect* area, std::size_t fromBase, FramePainter& painter);
    void noteRepainted(const PixelRect* r);

    // `shown_` is what the frame target holds (painting it whole gives its pixels) while
    // `shownValid_`; `current_` is the frame being recorded
    DrawList current_, shown_;
    PixelRect target_;
    bool partialOn_ = true;
    float subPixelTolerance_ = 0;
    bool shownValid_ = false;
    bool recording_ = false;  // between beginFrame and the frame's end
    bool spilled_ = false;    // this frame's draws go to the target at once (and are recorded)
    bool frameOpen_ = false;  // ended but not presented: late draws go on top of it
    std::uint64_t frameSerial_ = 0;
    long repaintedPixels_ = 0;
    // the frame's first baseLen_ draws (unchanged for a while: the backdrop, still buttons)
    // painted on their own: damaged areas start from a copy of it
    std::size_t baseLen_ = 0;
    bool baseValid_ = false;
    PixelRect baseArea_;
    std::size_t prefixSeen_ = 0;
    int prefixStreak_ = 0;
    std::vector<PixelRect> unpresented_;
    // which draws of the last frame and of this one are the same draw in both
    std::vector<char> wasKept_, nowKept_;
    // scratch of paintArea: what is still seen, and each draw's share of it, back to front
    std::vector<PixelRect> seen_, share_;
    std::vector<std::pair<std::size_t, PixelRect>> shares_;
    bool unpresentedAll_ = true;
};

}  // namespace engine
