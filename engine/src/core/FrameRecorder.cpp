#include "core/FrameRecorder.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// past this share of the frame, one whole repaint is cheaper than a pass per damaged area
constexpr double kWholeRepaintShare = 0.6;
// an area is cut into no more pieces than this to leave out what is hidden
constexpr std::size_t kMaxPieces = 24;
// every piece of what is still seen costs a draw call of each draw under it, more than painting
// this many hidden pixels does: a hidden sliver (the steps of a rounded corner) stays painted
constexpr long kMinHiddenPixelsPerPiece = 64 * 64;
// how far ahead a draw is looked for in the other frame when draws came or went
constexpr std::size_t kPairingLookahead = 16;
// frames in a row whose unchanged start is the same length before it gets a base of its own,
// and before a base grows to a longer unchanged start
constexpr int kFramesBeforeBase = 2;
constexpr int kFramesBeforeLongerBase = 30;

std::uint64_t g_contentStamp = 0;
}  // namespace

std::uint64_t FrameRecorder::nextContentStamp() { return ++g_contentStamp; }

void FrameRecorder::setPartialRedraw(bool on) {
    partialOn_ = on;
    shownValid_ = false;
}

void FrameRecorder::setSubPixelTolerance(float pixels) { subPixelTolerance_ = std::max(0.f, pixels); }

void FrameRecorder::beginFrame(int w, int h) {
    // a frame begun and never ended is dropped: the target still holds the last one
    current_.clear();
    frameOpen_ = spilled_ = false;
    recording_ = true;
    target_ = {0, 0, std::max(0, w), std::max(0, h)};
    ++frameSerial_;
}

void FrameRecorder::beginUnrecordedFrame() {
    current_.clear();
    frameOpen_ = spilled_ = recording_ = false;
    shownValid_ = false;
}

void FrameRecorder::reset() {
    recording_ = spilled_ = frameOpen_ = shownValid_ = false;
    current_.clear();
}

void FrameRecorder::dropAll() {
    current_.clear();
    shown_.clear();
}

void FrameRecorder::drawnOutsideFrame() {
    shownValid_ = false;
    noteRepainted(nullptr);
}

void FrameRecorder::markPresented() {
    unpresented_.clear();
    unpresentedAll_ = false;
}

void FrameRecorder::noteRepainted(const PixelRect* r) {
    if (!r) unpresentedAll_ = true;
    else if (!unpresentedAll_) unpresented_.push_back(*r);
}

void FrameRecorder::record(RecordedDraw d, const Vertex* v, std::size_t nv, const int* idx, std::size_t ni,
                           Texture* shows, FramePainter& painter, CoverRule rule, const AlphaCover* texels) {
    d.isClear = false;
    d.bounds = drawBounds(v, nv, d.clip).common(target_);
    if (d.bounds.pixels() == 0) return;  // nothing of it can show
    add(d, v, nv, idx, ni, shows, painter, rule, texels);
}

void FrameRecorder::recordClear(std::uint32_t colour, FramePainter& painter) {
    RecordedDraw d;
    d.isClear = true;
    d.colour = colour;
    d.clip = d.bounds = target_;
    add(d, nullptr, 0, nullptr, 0, nullptr, painter, CoverRule::Overwrites, nullptr);
}

void FrameRecorder::add(RecordedDraw d, const Vertex* v, std::size_t nv, const int* idx, std::size_t ni,
                        Texture* shows, FramePainter& painter, CoverRule rule, const AlphaCover* texels) {
    if (recording_) {
        const RecordedDraw& kept = current_.add(d, v, nv, idx, ni);
        current_.findCovers(current_.draws.size() - 1, rule, texels);
        if (spilled_) {
            painter.beginPainting();
            painter.paintDraw(kept, current_, nullptr);
            painter.endPainting();
        } else if (shows) {
            current_.holds.emplace_back(shows);
        }
        return;
    }
    // drawn after the frame ended (an overlay before the present): on top of it, and part of it
    RecordedDraw& kept = shown_.add(d, v, nv, idx, ni);
    shown_.findCovers(shown_.draws.size() - 1, rule, texels);
    noteRepainted(&kept.bounds);
    painter.beginPainting();
    painter.paintDraw(kept, shown_, nullptr);
    painter.endPainting();
    kept.gpu = nullptr;
}

void FrameRecorder::spill(FramePainter& painter) {
    if (!recording_ || spilled_) return;
    spilled_ = true;
    paintFrame(nullptr, 0, painter);
}

void FrameRecorder::paintFrame(const std::vector<PixelRect>* damage, std::size_t fromBase, FramePainter& painter) {
    painter.beginPainting();
    if (!damage) {
        paintArea(nullptr, fromBase, painter);
        repaintedPixels_ = target_.pixels();
        noteRepainted(nullptr);
    } else {
        repaintedPixels_ = 0;
        for (const PixelRect& r : *damage) {
            paintArea(&r, fromBase, painter);
            repaintedPixels_ += r.pixels();
            noteRepainted(&r);
        }
    }
    painter.endPainting();
}

void FrameRecorder::paintArea(const PixelRect* area, std::size_t fromBase, FramePainter& painter) {
    const DrawList& list = current_;
    const PixelRect whole = area ? *area : target_;
    // back to front: each draw paints only what no later draw overwrites, and not where it
    // leaves the pixels as they are; what lies under the last such draws is not laid down
    seen_.assign(1, whole);
    shares_.clear();
    for (std::size_t i = list.draws.size(); i-- > fromBase && !seen_.empty();) {
        const RecordedDraw& d = list.draws[i];
        if (!d.bounds.overlaps(whole)) continue;
        share_.clear();
        for (const PixelRect& r : seen_)
            if (r.overlaps(d.bounds)) share_.push_back(r);
        for (const PixelRect* c = list.clearBegin(d); c != list.clearEnd(d); ++c) cutOut(share_, *c, kMaxPieces);
        for (const PixelRect& r : share_)
            if (r.overlaps(d.bounds)) shares_.emplace_back(i, r);
        for (const PixelRect* c = list.solidBegin(d); c != list.solidEnd(d); ++c)
            cutOut(seen_, *c, kMaxPieces, kMinHiddenPixelsPerPiece);
    }
    // the whole area as one piece is painted as the whole area (a whole frame: no clip)
    auto asAsked = [&](const PixelRect& r) { return r == whole ? area : &r; };
    for (const PixelRect& r : seen_) painter.paintUnder(asAsked(r), fromBase > 0);
    for (auto it = shares_.rbegin(); it != shares_.rend(); ++it)
        painter.paintDraw(list.draws[it->first], list, asAsked(it->second));
}

void FrameRecorder::buildBase(std::size_t draws, FramePainter& painter) {
    baseValid_ = painter.paintBase(current_, draws);
    painter.endPainting();
    if (!baseValid_) return;
    baseLen_ = draws;
    baseArea_ = target_;
}

void FrameRecorder::finish(FramePainter& painter) {
    if (!recording_) return;
    recording_ = false;
    const DrawList& was = shown_;
    const DrawList& now = current_;
    const std::size_t n = was.draws.size(), m = now.draws.size();
    if (shownValid_ && partialOn_ && subPixelTolerance_ > 0 && n == m) keepSubPixelMoves();
    // the draws before the first difference are the same in both frames
    std::size_t p = 0;
    if (shownValid_)
        while (p < n && p < m && was.same(p, now, p)) ++p;
    // the base is the first baseLen_ draws of the last frames: still so while they are unchanged
    if (!shownValid_ || !partialOn_ || p < baseLen_ || baseArea_ != target_) baseValid_ = false;
    if (!spilled_) {
        std::vector<PixelRect> damage;
        bool all = !shownValid_ || !partialOn_;
        if (!all) {
            std::size_t q = 0;
            while (q < n - p && q < m - p && was.same(n - 1 - q, now, m - 1 - q)) ++q;
            // every draw that is not the same draw in both frames is damaged where it was or is,
            // but for what a later draw, the same in both, overwrites there
            pairDraws(p, q);
            for (std::size_t i = p; i < n - q; ++i)
                if (!wasKept_[i]) addUnhidden(was, wasKept_, i, damage);
            for (std::size_t i = p; i < m - q; ++i)
                if (!nowKept_[i]) addUnhidden(now, nowKept_, i, damage);
            long area = 0;
            for (const PixelRect& r : damage) area += r.pixels();
            all = double(area) > kWholeRepaintShare * double(target_.pixels());
            // a start of the list that stays unchanged frame after frame gets a base of its own
            prefixStreak_ = p == prefixSeen_ ? prefixStreak_ + 1 : 0;
            prefixSeen_ = p;
            if (p > 0 && p < m && !damage.empty() &&
                ((!baseValid_ && prefixStreak_ >= kFramesBeforeBase) ||
                 (baseValid_ && p > baseLen_ && prefixStreak_ >= kFramesBeforeLongerBase)))
                buildBase(p, painter);
        }
        const std::size_t from = baseValid_ ? baseLen_ : 0;
        if (all) {
            paintFrame(nullptr, from, painter);
        } else if (!damage.empty()) {
            paintFrame(&damage, from, painter);
        } else {
            // asked to draw the same again (the window was uncovered?): show it all
            repaintedPixels_ = 0;
            noteRepainted(nullptr);
        }
    }
    std::swap(current_, shown_);
    current_.clear();
    shown_.holds.clear();
    for (RecordedDraw& d : shown_.draws) d.gpu = nullptr;
    shownValid_ = true;
    frameOpen_ = true;
}

void FrameRecorder::pairDraws(std::size_t p, std::size_t q) {
    const DrawList& was = shown_;
    const DrawList& now = current_;
    const std::size_t n = was.draws.size(), m = now.draws.size();
    wasKept_.assign(n, 1);
    nowKept_.assign(m, 1);
    std::size_t i = p, j = p;
    const std::size_t wasEnd = n - q, nowEnd = m - q;
    std::fill(wasKept_.begin() + long(p), wasKept_.begin() + long(wasEnd), 0);
    std::fill(nowKept_.begin() + long(p), nowKept_.begin() + long(nowEnd), 0);
    // in order: a draw the same in both pairs up; draws that came or went are passed over when
    // the next ones pair up a little further on
    while (i < wasEnd && j < nowEnd) {
        if (was.same(i, now, j)) {
            wasKept_[i++] = nowKept_[j++] = 1;
            continue;
        }
        std::size_t came = 0, went = 0;
        for (std::size_t k = 1; k <= kPairingLookahead && !came && !went; ++k) {
            if (j + k < nowEnd && was.same(i, now, j + k)) came = k;
            else if (i + k < wasEnd && was.same(i + k, now, j)) went = k;
        }
        if (came) j += came;
        else if (went) i += went;
        else ++i, ++j;  // changed (moved, another picture...): damage in both
    }
}

void FrameRecorder::addUnhidden(const DrawList& list, const std::vector<char>& kept, std::size_t i,
                                std::vector<PixelRect>& damage) {
    std::vector<PixelRect>& area = share_;
    area.assign(1, list.draws[i].bounds);
    for (std::size_t k = i + 1; k < list.draws.size() && !area.empty(); ++k) {
        if (!kept[k]) continue;
        const RecordedDraw& d = list.draws[k];
        for (const PixelRect* c = list.solidBegin(d); c != list.solidEnd(d); ++c) cutOut(area, *c, kMaxPieces);
    }
    for (const PixelRect& r : area) addDamage(damage, r);
}

void FrameRecorder::keepSubPixelMoves() {
    const DrawList& was = shown_;
    DrawList& now = current_;
    for (std::size_t i = 0; i < now.draws.size(); ++i) {
        if (was.same(i, now, i) || !now.movedWithin(i, was, i, subPixelTolerance_)) continue;
        // drawn where the screen shows it: the next frame measures its motion from there
        RecordedDraw& d = now.draws[i];
        const RecordedDraw& w = was.draws[i];
        std::copy_n(&was.vertices[w.v0], w.nv, &now.vertices[d.v0]);
        d.bounds = w.bounds;
    }
}

}  // namespace engine
