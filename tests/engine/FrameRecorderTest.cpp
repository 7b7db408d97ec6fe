// The frame recorder decides what a frame repaints: only where it differs from the last one,
// everything when there is nothing to compare with, and the draws it paints are the ones that
// touch the damage, clipped to it. A painter that notes what it is asked to do stands in for the
// GPU (the pixels themselves are held by the render tests).

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "core/AlphaCover.h"
#include "core/FrameRecorder.h"
#include "engine/Texture.h"

using namespace engine;

namespace {

// One noted draw. An area of nullopt stands for a null pointer from the recorder, meaning the draw
// was painted without being cut to a damage area. The defaulted comparison lets whole lists of
// draws be checked in one EXPECT_EQ, order included.
struct Painted {
    std::uint64_t stamp;
    std::optional<PixelRect> area;
    bool operator==(const Painted&) const = default;
};

// Notes calls instead of drawing. Areas are copied out of the pointers at once, so nothing here
// depends on how long the recorder keeps its rectangles.
class NotingPainter final : public FramePainter {
public:
    std::vector<Painted> draws;
    std::vector<std::optional<PixelRect>> unders;
    // Runs parallel to `unders`: entry i tells whether area i was laid down from the base.
    std::vector<bool> undersFromBase;
    std::vector<std::size_t> bases;
    void beginPainting() override {}
    void endPainting() override {}
    void paintUnder(const PixelRect* area, bool fromBase) override {
        unders.push_back(area ? std::optional(*area) : std::nullopt);
        undersFromBase.push_back(fromBase);
    }
    void paintDraw(const RecordedDraw& d, const DrawList&, const PixelRect* area) override {
        // A clear is noted as stamp 0, so quads in these tests need stamps from 1 up to stay
        // distinguishable from it.
        draws.push_back({d.isClear ? 0 : d.stamp, area ? std::optional(*area) : std::nullopt});
    }
    // `n` is how many draws from the start of the list go into the base. Returning true reports
    // that the base was made; the base test relies on that for the next frame's damage to start
    // from it.
    bool paintBase(const DrawList&, std::size_t n) override {
        bases.push_back(n);
        return true;
    }
    // Assigning a fresh painter empties every list, so one added later is reset too.
    void forget() { *this = NotingPainter(); }
};

// A picture drawn as a quad over whole pixels; `stamp` names its content.
struct Quad {
    std::uint64_t stamp;
    float x, y, w, h;
    // With Unknown nothing is taken as hidden under the quad, so tests that leave it alone expect
    // each draw touching the damage to be painted.
    CoverRule rule = CoverRule::Unknown;
};

constexpr int kW = 400, kH = 300;

class FrameRecorderTest : public ::testing::Test {
protected:
    FrameRecorder rec;
    NotingPainter painter;

    // Builds the quad from two triangles sharing the diagonal from corner 0 to corner 2. Call it
    // between beginFrame and closeFrame. The painter is passed along because a draw recorded after
    // a spill or after finish is painted during this very call.
    void record(const Quad& q) {
        const Vertex v[4] = {{{q.x, q.y}, {0, 0}, {}}, {{q.x + q.w, q.y}, {1, 0}, {}},
                             {{q.x + q.w, q.y + q.h}, {1, 1}, {}}, {{q.x, q.y + q.h}, {0, 1}, {}}};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        RecordedDraw d;
        d.stamp = q.stamp;
        d.clip = rec.wholeTarget();
        rec.record(d, v, 4, idx, 6, nullptr, painter, q.rule);
    }
    // one whole frame of these quads; what it painted is in `painter`
    void frame(const std::vector<Quad>& quads) {
        // Forgetting first keeps the notes to this frame alone. Nothing is marked presented here:
        // a test that looks at what is still to be shown calls markPresented itself.
        painter.forget();
        rec.beginFrame(kW, kH);
        for (const Quad& q : quads) record(q);
        rec.finish(painter);
        rec.closeFrame();
    }
    bool paintedWhole() const {
        // Both signs are needed: a single under without an area, and a repaint count of the full
        // 400 x 300 = 120000 pixels.
        return painter.unders.size() == 1 && !painter.unders[0] && rec.repaintedPixels() == long(kW) * kH;
    }
};

// the box a quad's draw can touch: one pixel more each way
PixelRect box(const Quad& q) { return {int(q.x) - 1, int(q.y) - 1, int(q.w) + 2, int(q.h) + 2}; }

// The pictures lie far enough apart that their damage stays in separate areas. The stamps differ,
// since a stamp is what tells one content from another.
const Quad kBackdrop{1, 0, 0, kW, kH}, kStar{2, 10, 10, 20, 20}, kMoon{3, 300, 200, 30, 30},
    kCloud{4, 150, 20, 40, 10};

TEST_F(FrameRecorderTest, RepaintsOnlyTheAreasThatDifferWithTheDrawsTouchingThem) {
    struct Case {
        const char* what;
        std::vector<Quad> next;
        std::vector<PixelRect> damage;  // empty: nothing repainted
    };
    // movedStar keeps its stamp and shifts by 4: boxes {9, 9, 22, 22} and {13, 9, 22, 22} give the
    // hull {9, 9, 26, 22}. newMoon stays in place and differs by stamp alone.
    const Quad movedStar{2, 14, 10, 20, 20}, newMoon{7, 300, 200, 30, 30}, movedMoon{3, 303, 200, 30, 30};
    const Case cases[] = {
        {"the same frame again", {kBackdrop, kStar, kCloud, kMoon}, {}},
        {"a picture moved a little: one area round where it was and is", {kBackdrop, movedStar, kCloud, kMoon},
         {box(kStar).hull(box(movedStar))}},
        {"a picture changed content in place", {kBackdrop, kStar, kCloud, newMoon}, {box(kMoon)}},
        {"a picture went: where it was", {kBackdrop, kStar, kMoon}, {box(kCloud)}},
        {"a picture came between others: where it is", {kBackdrop, kStar, kCloud, movedStar, kMoon},
         {box(movedStar)}},
        {"one came before others and the last one moved: not the ones between",
         {kBackdrop, kCloud, kStar, kCloud, movedMoon}, {box(kCloud), box(kMoon).hull(box(movedMoon))}},
    };
    for (const Case& c : cases) {
        // Makes each case start from a whole repaint, whatever the case before left behind.
        rec.forgetLastFrame();
        frame({kBackdrop, kStar, kCloud, kMoon});
        ASSERT_TRUE(paintedWhole()) << c.what;
        // Clears what the first frame left to be shown, so the check of `unpresented` below speaks
        // of the second frame only.
        rec.markPresented();
        frame(c.next);
        std::vector<PixelRect> under;
        for (const auto& u : painter.unders) {
            ASSERT_TRUE(u.has_value()) << c.what << ": painted whole";
            under.push_back(*u);
        }
        // The order of the areas is not part of what is promised, so both sides are sorted.
        // Comparing x alone is enough because the areas within a case start at different columns.
        auto sorted = [](std::vector<PixelRect> v) {
            std::sort(v.begin(), v.end(), [](const PixelRect& a, const PixelRect& b) { return a.x < b.x; });
            return v;
        };
        EXPECT_EQ(sorted(under), sorted(c.damage)) << c.what;
        // A plain sum is right only because the expected areas of a case do not overlap.
        long area = 0;
        for (const PixelRect& r : c.damage) area += r.pixels();
        EXPECT_EQ(rec.repaintedPixels(), area) << c.what;
        // every draw that touches an area is painted there, clipped to it, in the frame's order;
        // no other draw is painted
        std::vector<Painted> want;
        // Walks the areas in the order the painter got them, not sorted, since the draws come area
        // by area. For the moved star that is the backdrop and then the star, both cut to the
        // hull.
        for (const PixelRect& r : under)
            for (const Quad& q : c.next)
                if (box(q).overlaps(r)) want.push_back({q.stamp, r});
        EXPECT_EQ(painter.draws, want) << c.what;
        // the screen is shown the areas painted, or all of it when nothing was
        if (c.damage.empty()) EXPECT_TRUE(rec.unpresentedAll()) << c.what;
        else EXPECT_EQ(sorted(rec.unpresented()), sorted(c.damage)) << c.what;
    }
}

// Hidden parts are left out twice: from the draws painted and from the damage. The frames after
// the first are each compared with the one just before, presented or not.
TEST_F(FrameRecorderTest, WhatALaterDrawOverwritesIsNeitherPaintedNorRepaintedWhenItChanges) {
    // a backdrop and a panel that overwrite what is under them, a star under the panel
    const Quad backdrop{1, 0, 0, kW, kH, CoverRule::Overwrites}, panel{5, 0, 0, 200, kH, CoverRule::Overwrites};
    frame({backdrop, kStar, panel, kMoon});
    EXPECT_TRUE(painter.unders.empty()) << "nothing under the backdrop is laid down";
    const PixelRect right{200, 0, kW - 200, kH};
    EXPECT_EQ(painter.draws, (std::vector<Painted>{{1, right}, {5, std::nullopt}, {3, std::nullopt}}))
        << "the backdrop only beside the panel, the star not at all";
    rec.markPresented();

    // Both the old box {9, 9, 22, 22} and the new one {59, 79, 22, 22} end left of column 200,
    // where the panel ends, so no visible pixel differs.
    frame({backdrop, {2, 60, 80, 20, 20}, panel, kMoon});
    EXPECT_EQ(rec.repaintedPixels(), 0) << "the star moved under the panel";
    frame({backdrop, {2, 190, 80, 20, 20}, panel, kMoon});
    // The star's box {189, 79, 22, 22} reaches column 211 and the panel hides it up to 200, which
    // leaves 11 columns by 22 rows, 242 pixels.
    EXPECT_EQ(rec.repaintedPixels(), PixelRect({200, 79, 11, 22}).pixels()) << "only what shows beside the panel";
    frame({backdrop, {2, 190, 80, 20, 20}, panel, {3, 310, 200, 30, 30}});
    // The moon's two boxes join into {299, 199, 42, 32}. The panel and the star lie left of it, so
    // only the backdrop and the moon are painted.
    EXPECT_EQ(painter.draws, (std::vector<Painted>{{1, box(kMoon).hull(box({3, 310, 200, 30, 30}))},
                                                    {3, box(kMoon).hull(box({3, 310, 200, 30, 30}))}}));
}

TEST(DrawCovers, WhereADrawSurelyWritesOrLeavesThePixelsItCovers) {
    // a picture opaque on its left half and wholly see-through on its right, 256 x 256
    Image picture = Image::filled(256, 256, {0, 0, 0, 0});
    // Only the alpha byte, the fourth of each pixel, is raised, and only for columns 0 to 127.
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 128; ++x) picture.rgba[(std::size_t(y) * 256 + std::size_t(x)) * 4 + 3] = 255;
    const auto texels = AlphaCover::of(picture);
    ASSERT_NE(texels, nullptr);
    EXPECT_EQ(texels->opaque, (std::vector<PixelRect>{{0, 0, 128, 256}}));
    EXPECT_EQ(texels->clear, (std::vector<PixelRect>{{128, 0, 128, 256}}));
    EXPECT_EQ(AlphaCover::of(Image::filled(200, 200, {0, 0, 0, 0})), nullptr) << "too small to be worth it";

    // The texture is stretched over the whole quad, and `alpha` fades it through the vertex
    // colours. `turned` lowers one corner by 5, so the shape is no longer an upright rectangle.
    auto quad = [](float x0, float y0, float x1, float y1, std::uint8_t alpha = 255, bool turned = false) {
        std::vector<Vertex> v{{{x0, y0}, {0, 0}, {255, 255, 255, alpha}}, {{x1, y0}, {1, 0}, {255, 255, 255, alpha}},
                              {{x1, y1}, {1, 1}, {255, 255, 255, alpha}}, {{x0, y1}, {0, 1}, {255, 255, 255, alpha}}};
        if (turned) v[1].pos.y += 5;
        return v;
    };
    struct Case {
        const char* what;
        std::vector<Vertex> v;
        CoverRule rule;
        bool textured;
        PixelRect clip;
        // `solid` is what the draw surely overwrites, `clear` what it surely leaves as it was.
        // Pixels in neither list are undecided and must be treated as touched but not hidden.
        std::vector<PixelRect> solid, clear;
    };
    const PixelRect all{0, 0, 1000, 1000};
    // For x from 10.3 to 50.5 the first centre inside is 10.5 and the last 49.5, so 40 pixels from
    // 10; for y from 20.6 to 40.2 they are 21.5 and 39.5, so 19 from 21. At twice the size the
    // picture's middle falls on 100 + 256 = 356; one pixel is given up on each side, so solid ends
    // at 355 and clear starts at 357.
    const Case cases[] = {
        {"unblended: the pixels whose centres lie inside", quad(10.3f, 20.6f, 50.5f, 40.2f), CoverRule::Overwrites,
         false, all, {{10, 21, 40, 19}}, {}},
        {"unblended, in its clip", quad(10.3f, 20.6f, 50.5f, 40.2f), CoverRule::Overwrites, false, {0, 0, 30, 30},
         {{10, 21, 20, 9}}, {}},
        {"turned: nothing known", quad(10, 20, 50, 40, 255, true), CoverRule::Overwrites, false, all, {}, {}},
        {"blended over: the opaque half less the pixels that sample across the middle", quad(0, 0, 256, 256),
         CoverRule::Over, true, all, {{0, 0, 127, 256}}, {{129, 0, 127, 256}}},
        {"blended over at twice the size", quad(100, 0, 612, 512), CoverRule::Over, true, all, {{100, 0, 255, 512}},
         {{357, 0, 255, 512}}},
        {"faded: only what it leaves", quad(0, 0, 256, 256, 200), CoverRule::Over, true, all, {}, {{129, 0, 127, 256}}},
        {"added: only what it leaves", quad(0, 0, 256, 256), CoverRule::Adds, true, all, {}, {{129, 0, 127, 256}}},
        {"blended, nothing known of its texels", quad(0, 0, 256, 256), CoverRule::Over, false, all, {}, {}},
    };
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    for (const Case& c : cases) {
        DrawList list;
        RecordedDraw d;
        d.clip = c.clip;
        list.add(d, c.v.data(), c.v.size(), idx, 6);
        // Has to follow `add`, as it works on a draw already in the list, here number 0. Without
        // texels a blended draw gets no covers at all.
        list.findCovers(0, c.rule, c.textured ? texels.get() : nullptr);
        const RecordedDraw& got = list.draws[0];
        EXPECT_EQ(std::vector<PixelRect>(list.solidBegin(got), list.solidEnd(got)), c.solid) << c.what;
        EXPECT_EQ(std::vector<PixelRect>(list.clearBegin(got), list.clearEnd(got)), c.clear) << c.what;
    }
}

// The third argument of cutOut limits how many pieces the area may end up in. A refused cut
// returns false and leaves the area untouched.
TEST(FrameDamage, CuttingARectangleOutOfAnAreaLeavesTheRestInPiecesThatDoNotOverlap) {
    std::vector<PixelRect> area{{0, 0, 100, 100}};
    ASSERT_TRUE(cutOut(area, {20, 30, 50, 40}, 8));
    long pixels = 0;
    for (std::size_t i = 0; i < area.size(); ++i) {
        pixels += area[i].pixels();
        EXPECT_FALSE(area[i].overlaps({20, 30, 50, 40}));
        for (std::size_t j = i + 1; j < area.size(); ++j) EXPECT_FALSE(area[i].overlaps(area[j]));
    }
    // Since the pieces were just shown not to overlap, their sum equals the pixels left: 10000 -
    // 2000 = 8000.
    EXPECT_EQ(pixels, 100 * 100 - 50 * 40);
    EXPECT_FALSE(cutOut(area, {10, 10, 80, 80}, 4)) << "too many pieces: left as it was";
    EXPECT_EQ(area.size(), 4u);
    // A cut that swallows the whole area succeeds and leaves an empty list, not an empty
    // rectangle.
    ASSERT_TRUE(cutOut(area, {-5, -5, 200, 200}, 8));
    EXPECT_TRUE(area.empty());
}

// The fourth argument is the least number of pixels a cut must remove for a piece it adds. The
// sliver takes 200 for one more piece, below 1000, so it is refused.
TEST(FrameDamage, ACutThatTakesOutTooLittleForThePiecesItAddsIsNotMade) {
    // a sliver (one step of a rounded corner) would split the area in two for 2 x 100 pixels
    std::vector<PixelRect> area{{0, 0, 100, 100}};
    EXPECT_FALSE(cutOut(area, {0, 49, 100, 2}, 8, 1000));
    EXPECT_EQ(area, (std::vector<PixelRect>{{0, 0, 100, 100}}));
    ASSERT_TRUE(cutOut(area, {0, 30, 100, 40}, 8, 1000)) << "4000 pixels for one more piece";
    EXPECT_EQ(area.size(), 2u);
    // Trimming ten rows off the upper piece only shrinks it from {0, 0, 100, 30} to {0, 10, 100,
    // 20}; the count stays at two.
    ASSERT_TRUE(cutOut(area, {0, 0, 100, 10}, 8, 1000)) << "a cut that adds no piece is always made";
    EXPECT_EQ(area, (std::vector<PixelRect>{{0, 10, 100, 20}, {0, 70, 100, 30}}));
}

TEST_F(FrameRecorderTest, PaintsEverythingWhenThereIsNothingToCompareWith) {
    const std::vector<Quad> scene{kBackdrop, kStar};
    struct Case {
        const char* what;
        // Runs between a frame that repainted nothing and `next`, so it is the only thing that can
        // force the whole repaint when `next` is the same scene.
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
        // Needed on each round, since one of the cases switches partial redraw off.
        rec.setPartialRedraw(true);
        frame(scene);
        // The second identical frame must repaint nothing; this proves the comparison was working
        // before the case disturbs it.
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
    // Only the star moves, so the first two draws match in each comparison. These are the second
    // and third frames, still too early for a base.
    for (float x : {12.f, 14.f}) {
        frame({kBackdrop, kCloud, {2, x, 10, 20, 20}});
        EXPECT_TRUE(painter.bases.empty());
    }
    frame({kBackdrop, kCloud, {2, 16, 10, 20, 20}});
    ASSERT_EQ(painter.bases, (std::vector<std::size_t>{2})) << "the backdrop and the cloud, three frames unchanged";
    frame({kBackdrop, kCloud, {2, 18, 10, 20, 20}});
    EXPECT_TRUE(painter.bases.empty());
    // Without this the loop after it would pass on an empty list and prove nothing.
    ASSERT_FALSE(painter.unders.empty());
    for (bool fromBase : painter.undersFromBase) EXPECT_TRUE(fromBase);
    for (const Painted& p : painter.draws) EXPECT_EQ(p.stamp, 2u) << "what the base holds is not painted again";
    // a change in the base's draws drops it
    frame({{8, 0, 0, kW, kH}, kCloud, {2, 20, 10, 20, 20}});
    for (bool fromBase : painter.undersFromBase) EXPECT_FALSE(fromBase);
}

TEST_F(FrameRecorderTest, ASpilledFrameAndLateDrawsArePaintedAsTheyCome) {
    frame({kBackdrop, kStar});
    // Does the steps of `frame` by hand, as the spill has to come in the middle of recording.
    painter.forget();
    rec.beginFrame(kW, kH);
    record(kBackdrop);
    // a picture the frame showed is about to change: what was recorded is painted with it
    rec.spill(painter);
    EXPECT_TRUE(paintedWhole());
    EXPECT_EQ(painter.draws, (std::vector<Painted>{{1, std::nullopt}}));
    record(kMoon);
    EXPECT_EQ(painter.draws.back(), (Painted{3, std::nullopt})) << "painted at once";
    // Everything recorded was already painted by the spill or straight after it, so finish must
    // add no draw.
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
    // A match here shows that the draws painted at once were also kept for comparison, in their
    // order: backdrop, moon, then the late cloud.
    frame({kBackdrop, kMoon, kCloud});
    EXPECT_EQ(rec.repaintedPixels(), 0) << "the same frame as the one shown, overlay and all";
}

TEST(FrameDamage, AreasNearEachOtherMergeAndThereAreNeverMoreThanSix) {
    std::vector<PixelRect> d;
    addDamage(d, {0, 0, 10, 10});
    // The hull is 22 x 10 = 220 pixels against 200 for the two areas, so merging costs only 20
    // more.
    addDamage(d, {12, 0, 10, 10});  // the hull adds less than the slack: one area
    EXPECT_EQ(d, (std::vector<PixelRect>{{0, 0, 22, 10}}));
    addDamage(d, {0, 0, 0, 5});  // empty
    EXPECT_EQ(d.size(), 1u);
    d.clear();
    // Ten small squares 300 apart along a diagonal are too far from each other to merge cheaply,
    // so the limit of six must force merges.
    for (int i = 0; i < 10; ++i) addDamage(d, {i * 300, i * 300, 5, 5});
    EXPECT_EQ(d.size(), 6u);
    long covered = 0;
    for (int i = 0; i < 10; ++i) {
        const PixelRect r{i * 300, i * 300, 5, 5};
        for (const PixelRect& a : d) covered += a.common(r).pixels();
    }
    // At least 250 rather than exactly that, because a square lying in two merged areas is counted
    // twice.
    EXPECT_GE(covered, 10 * 25) << "every area added is still covered";
}

TEST(FrameDamage, ADrawsBoundsAreItsBoxAndAPixelInItsClipOrTheWholeClipWhenACornerIsNotFinite) {
    const PixelRect clip{0, 0, 100, 100};
    const Vertex tri[3] = {{{10.5f, 20}, {}, {}}, {{30, 20}, {}, {}}, {{10.5f, 40.2f}, {}, {}}};
    // Corners are rounded outwards before the extra pixel: x from 10.5 to 30 becomes 10 to 30,
    // then 9 to 31, width 22; y from 20 to 40.2 becomes 20 to 41, then 19 to 42, height 23.
    EXPECT_EQ(drawBounds(tri, 3, clip), (PixelRect{9, 19, 22, 23}));
    EXPECT_EQ(drawBounds(tri, 3, {20, 0, 5, 100}), (PixelRect{20, 19, 5, 23}));
    // -1e30 is finite but far outside the range of an int, so the box must still come out right:
    // held at the clip's left edge 0, and ending at 50 + 1.
    const Vertex far[3] = {{{-1e30f, 5}, {}, {}}, {{50, 5}, {}, {}}, {{50, 6}, {}, {}}};
    EXPECT_EQ(drawBounds(far, 3, clip), (PixelRect{0, 4, 51, 3}));
    // No box can be worked out from a NaN corner, so the answer is the largest one possible, the
    // clip itself.
    const Vertex bad[3] = {{{std::nanf(""), 5}, {}, {}}, {{50, 5}, {}, {}}, {{50, 6}, {}, {}}};
    EXPECT_EQ(drawBounds(bad, 3, clip), clip);
}

}  // namespace
