// The frame recorder decides what a frame repaints: only where it differs from the last one,
// everything when there is nothing to compare with, and the draws it paints are the ones that
// touch the damage, clipped to it. A painter that notes what it is asked to do stands in for the
// GPU (the pixels themselves are held by the render tests).

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "core/FrameRecorder.h"

using namespace engine;

namespace {

struct Painted {
    std::uint64_t stamp;
    std::optional<PixelRect> area;
    bool operator==(const Painted&) const = default;
};

class NotingPainter final : public FramePainter {
public:
    std::vector<Painted> draws;
    std::vector<std::optional<PixelRect>> unders;
    std::vector<bool> undersFromBase;
    std::vector<std::size_t> bases;
    void beginPainting() override {}
    void endPainting() override {}
    void paintUnder(const PixelRect* area, bool fromBase) override {
        unders.push_back(area ? std::optional(*area) : std::nullopt);
        undersFromBase.push_back(fromBase);
    }
    void paintDraw(const RecordedDraw& d, const DrawList&, const PixelRect* area) override {
        draws.push_back({d.isClear ? 0 : d.stamp, area ? std::optional(*area) : std::nullopt});
    }
    bool paintBase(const DrawList&, std::size_t n) override {
        bases.push_back(n);
        return true;
    }
    void forget() { *this = NotingPainter(); }
};

// A picture drawn as a quad over whole pixels; `stamp` names its content.
struct Quad {
    std::uint64_t stamp;
    float x, y, w, h;
};

constexpr int kW = 400, kH = 300;

class FrameRecorderTest : public ::testing::Test {
protected:
    FrameRecorder rec;
    NotingPainter painter;

    void record(const Quad& q) {
        const Vertex v[4] = {{{q.x, q.y}, {0, 0}, {}}, {{q.x + q.w, q.y}, {1, 0}, {}},
                             {{q.x + q.w, q.y + q.h}, {1, 1}, {}}, {{q.x, q.y + q.h}, {0, 1}, {}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        RecordedDraw d;
        d.stamp = q.stamp;
        d.clip = rec.wholeTarget();
        rec.record(d, v, 4, idx, 6, nullptr, painter);
    }
    // one whole frame of these quads; what it painted is in `painter`
    void frame(const std::vector<Quad>& quads) {
        painter.forget();
        rec.beginFrame(kW, kH);
        for (const Quad& q : quads) record(q);
        rec.finish(painter);
        rec.closeFrame();
    }
    bool paintedWhole() const {
        return painter.unders.size() == 1 && !painter.unders[0] && rec.repaintedPixels() == long(kW) * kH;
    }
};

// the box a quad's draw can touch: one pixel more each way
PixelRect box(const Quad& q) { return {int(q.x) - 1, int(q.y) - 1, int(q.w) + 2, int(q.h) + 2}; }

const Quad kBackdrop{1, 0, 0, kW, kH}, kStar{2, 10, 10, 20, 20}, kMoon{3, 300, 200, 30, 30},
    kCloud{4, 150, 20, 40, 10};

TEST_F(FrameRecorderTest, RepaintsOnlyTheAreasThatDifferWithTheDrawsTouchingThem) {
    struct Case {
        const char* what;
        std::vector<Quad> next;
        std::vector<PixelRect> damage;  // empty: nothing repainted
    };
    const Quad movedStar{2, 14, 10, 20, 20}, newMoon{7, 300, 200, 30, 30};
    const Case cases[] = {
        {"the same frame again", {kBackdrop, kStar, kCloud, kMoon}, {}},
        {"a picture moved a little: one area round where it was and is", {kBackdrop, movedStar, kCloud, kMoon},
         {box(kStar).hull(box(movedStar))}},
        {"a picture changed content in place", {kBackdrop, kStar, kCloud, newMoon}, {box(kMoon)}},
        {"a picture went: where it was", {kBackdrop, kStar, kMoon}, {box(kCloud)}},
        {"a picture came between others: where it is", {kBackdrop, kStar, kCloud, movedStar, kMoon},
         {box(movedStar)}},
    };
    for (const Case& c : cases) {
        rec.forgetLastFrame();
        frame({kBackdrop, kStar, kCloud, kMoon});
        ASSERT_TRUE(paintedWhole()) << c.what;
        rec.markPresented();
        frame(c.next);
        std::vector<PixelRect> under;
        for (const auto& u : painter.unders) {
            ASSERT_TRUE(u.has_value()) << c.what << ": painted whole";
            under.push_back(*u);
        }
        auto sorted = [](std::vector<PixelRect> v) {
            std::sort(v.begin(), v.end(), [](const PixelRect& a, const PixelRect& b) { return a.x < b.x; });
            return v;
        };
        EXPECT_EQ(sorted(under), sorted(c.damage)) << c.what;
        long area = 0;
        for (const PixelRect& r : c.damage) area += r.pixels();
        EXPECT_EQ(rec.repaintedPixels(), area) << c.what;
        // every draw that touches an area is painted there, clipped to it, in the frame's order;
        // no other draw is painted
        std::vector<Painted> want;
        for (const PixelRect& r : under)
            for (const Quad& q : c.next)
                if (box(q).overlaps(r)) want.push_back({q.stamp, r});
        EXPECT_EQ(painter.draws, want) << c.what;
        // the screen is shown the areas painted, or all of it when nothing was
        if (c.damage.empty()) EXPECT_TRUE(rec.unpresentedAll()) << c.what;
        else EXPECT_EQ(sorted(rec.unpresented()), sorted(c.damage)) << c.what;
    }
}

TEST_F(FrameRecorderTest, PaintsEverythingWhenThereIsNothingToCompareWith) {
    const std::vector<Quad> scene{kBackdrop, kStar};
    struct Case {
        const char* what;
        std::function<void()> before;
        std::vector<Quad> next;
    };
    const Case cases[] = {
        {"told to forget the last frame", [&] { rec.forgetLastFrame(); }, scene},
        {"partial redraw off", [&] { rec.setPartialRedraw(false); }, scene},
        {"the target was drawn into past the recorder", [&] { rec.drawnOutsideFrame(); }, scene},
        {"the target was reset (a new size)", [&] { rec.reset(); }, scene},
        {"an unrecorded frame came between", [&] { rec.beginUnrecordedFrame(); }, scene},
        {"more than most of the frame changed", [] {}, {{9, 0, 0, kW, kH}, kStar}},
    };
    for (const Case& c : cases) {
        rec.setPartialRedraw(true);
        frame(scene);
        frame(scene);
        ASSERT_EQ(rec.repaintedPixels(), 0);
        c.before();
        frame(c.next);
        EXPECT_TRUE(paintedWhole()) << c.what;
        EXPECT_EQ(painter.draws.size(), c.next.size()) << c.what;
        EXPECT_TRUE(rec.unpresentedAll()) << c.what;
    }
}

TEST_F(FrameRecorderTest, AnUnchangedStartOfTheFrameBecomesABaseThatDamageStartsFrom) {
    frame({kBackdrop, kCloud, kStar});
    for (float x : {12.f, 14.f}) {
        frame({kBackdrop, kCloud, {2, x, 10, 20, 20}});
        EXPECT_TRUE(painter.bases.empty());
    }
    frame({kBackdrop, kCloud, {2, 16, 10, 20, 20}});
    ASSERT_EQ(painter.bases, (std::vector<std::size_t>{2})) << "the backdrop and the cloud, three frames unchanged";
    frame({kBackdrop, kCloud, {2, 18, 10, 20, 20}});
    EXPECT_TRUE(painter.bases.empty());
    ASSERT_FALSE(painter.unders.empty());
    for (bool fromBase : painter.undersFromBase) EXPECT_TRUE(fromBase);
    for (const Painted& p : painter.draws) EXPECT_EQ(p.stamp, 2u) << "what the base holds is not painted again";
    // a change in the base's draws drops it
    frame({{8, 0, 0, kW, kH}, kCloud, {2, 20, 10, 20, 20}});
    for (bool fromBase : painter.undersFromBase) EXPECT_FALSE(fromBase);
}

TEST_F(FrameRecorderTest, ASpilledFrameAndLateDrawsArePaintedAsTheyCome) {
    frame({kBackdrop, kStar});
    painter.forget();
    rec.beginFrame(kW, kH);
    record(kBackdrop);
    // a picture the frame showed is about to change: what was recorded is painted with it
    rec.spill(painter);
    EXPECT_TRUE(paintedWhole());
    EXPECT_EQ(painter.draws, (std::vector<Painted>{{1, std::nullopt}}));
    record(kMoon);
    EXPECT_EQ(painter.draws.back(), (Painted{3, std::nullopt})) << "painted at once";
    const std::size_t painted = painter.draws.size();
    rec.finish(painter);
    EXPECT_EQ(painter.draws.size(), painted) << "nothing is painted twice";

    // an overlay drawn after the frame's end goes on top at once and is part of the frame
    rec.markPresented();
    ASSERT_TRUE(rec.takesDraws());
    record(kCloud);
    EXPECT_EQ(painter.draws.back(), (Painted{4, std::nullopt}));
    EXPECT_EQ(rec.unpresented(), (std::vector<PixelRect>{box(kCloud)}));
    rec.closeFrame();
    EXPECT_FALSE(rec.takesDraws());
    frame({kBackdrop, kMoon, kCloud});
    EXPECT_EQ(rec.repaintedPixels(), 0) << "the same frame as the one shown, overlay and all";
}

TEST(FrameDamage, AreasNearEachOtherMergeAndThereAreNeverMoreThanSix) {
    std::vector<PixelRect> d;
    addDamage(d, {0, 0, 10, 10});
    addDamage(d, {12, 0, 10, 10});  // the hull adds less than the slack: one area
    EXPECT_EQ(d, (std::vector<PixelRect>{{0, 0, 22, 10}}));
    addDamage(d, {0, 0, 0, 5});  // empty
    EXPECT_EQ(d.size(), 1u);
    d.clear();
    for (int i = 0; i < 10; ++i) addDamage(d, {i * 300, i * 300, 5, 5});
    EXPECT_EQ(d.size(), 6u);
    long covered = 0;
    for (int i = 0; i < 10; ++i) {
        const PixelRect r{i * 300, i * 300, 5, 5};
        for (const PixelRect& a : d) covered += a.common(r).pixels();
    }
    EXPECT_GE(covered, 10 * 25) << "every area added is still covered";
}

TEST(FrameDamage, ADrawsBoundsAreItsBoxAndAPixelInItsClipOrTheWholeClipWhenACornerIsNotFinite) {
    const PixelRect clip{0, 0, 100, 100};
    const Vertex tri[3] = {{{10.5f, 20}, {}, {}}, {{30, 20}, {}, {}}, {{10.5f, 40.2f}, {}, {}}};
    EXPECT_EQ(drawBounds(tri, 3, clip), (PixelRect{9, 19, 22, 23}));
    EXPECT_EQ(drawBounds(tri, 3, {20, 0, 5, 100}), (PixelRect{20, 19, 5, 23}));
    const Vertex far[3] = {{{-1e30f, 5}, {}, {}}, {{50, 5}, {}, {}}, {{50, 6}, {}, {}}};
    EXPECT_EQ(drawBounds(far, 3, clip), (PixelRect{0, 4, 51, 3}));
    const Vertex bad[3] = {{{std::nanf(""), 5}, {}, {}}, {{50, 5}, {}, {}}, {{50, 6}, {}, {}}};
    EXPECT_EQ(drawBounds(bad, 3, clip), clip);
}

}  // namespace
