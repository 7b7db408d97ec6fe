/*
 * Plays through the CakeView screen: picking up flavours and creams, painting them on a two-tier
 * cake, deleting, serving and eating it. Strokes are described by where the probe should go, and
 * paint() and paintLine() turn that into finger moves. Results are read from tags, picture names
 * and button states, and from pixels of the cake's snapshot. The snapshot holds what has been
 * painted so far, while look() draws the four sprites as they stand, so comparing the two shows
 * where new paint was revealed. Several tests keep an earlier snapshot to prove what did not
 * change.
 */
#include <algorithm>
#include <initializer_list>

#include "PaintingTestSupport.h"
#include "painting/CakeView.h"
#include "painting/HitDetectHelper.h"

using namespace engine;

namespace {

class CakeViewTest : public PaintingTest {
protected:
    // The audio record is cleared after opening, so the tests hear only sounds caused by their own
    // touches.
    CakeView* open() {
        auto* cake = openActivity<CakeView>(14);
        EXPECT_NE(cake, nullptr);
        audio().clear();
        return cake;
    }
    // Thumbnails stand 125 units apart, starting with k = 1 at x 258, so k = 3 is at 508. The
    // creams share these columns, one row lower.
    static Vec2 flavourAt(int k) { return {258 + 125.0f * float(k - 1), 775}; }
    static Vec2 creamAt(int k) { return {258 + 125.0f * float(k - 1), 630}; }
    /// Picks up a thumbnail, moves the probe along `probePath` (the finger is `reach` away from
    /// it), and lifts the finger unless asked not to.
    void paint(Vec2 thumbnail, Vec2 reach, std::initializer_list<Vec2> probePath, bool lift = true) {
        press(thumbnail);
        stepFrames(1);
        // Starting from the thumbnail gives the release a sensible place even if the probe path is
        // empty.
        Vec2 last = thumbnail;
        for (Vec2 probe : probePath) {
            last = probe - reach;
            move(last);
            stepFrames(1);
        }
        // With the finger left down, the caller can look at the screen in mid-stroke and has to
        // send the release itself.
        if (!lift) return;
        release(last);
        stepFrames(1);
    }
    /// A straight probe path of 10-unit steps.
    void paintLine(Vec2 thumbnail, Vec2 reach, Vec2 from, Vec2 to, bool lift = true) {
        press(thumbnail);
        stepFrames(1);
        // Rounding up keeps each step at 10 units or less: from x 320 to 460 there are 14 steps
        // and so 15 moves, both ends included. The ends must differ, because zero steps would make
        // the fraction below 0 / 0.
        const int steps = int(std::ceil((to - from).length() / 10));
        for (int i = 0; i <= steps; ++i) {
            move(from + (to - from) * (float(i) / float(steps)) - reach);
            stepFrames(1);
        }
        if (!lift) return;
        release(to - reach);
        stepFrames(1);
    }
    Image snapshot(CakeView* cake) { return cake->snapshot()->readPixels(); }
    /// The largest difference of one channel between two pictures of one size.
    static int largestDifference(const Image& a, const Image& b) {
        // 256 is more than two bytes can differ, so pictures of different sizes fail whatever
        // limit the caller sets.
        if (a.rgba.size() != b.rgba.size()) return 256;
        int most = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i) most = std::max(most, std::abs(int(a.rgba[i]) - int(b.rgba[i])));
        return most;
    }
    /// The cake as its four sprites show it now, drawn once into a clear picture.
    Image look(CakeView* cake) {
        auto rt = RenderTexture::create(768, 1024);
        rt->beginWithClear(0, 0, 0, 0);
        for (Sprite* s : {cake->lowerTier(), cake->lowerCream(), cake->upperTier(), cake->upperCream()}) rt->drawNode(s);
        rt->end();
        Director::instance().getRenderer().flush();
        return rt->readPixels();
    }
};

}  // namespace

TEST_F(CakeViewTest, TheCakePicturesFitTheirRoles) {
    auto* cake = open();
    ASSERT_NE(cake, nullptr);
    for (Sprite* s : {cake->lowerTier(), cake->upperTier(), cake->lowerMask(), cake->upperMask()}) {
        const Size size = s->getContentSize();
        // The point is in the sprite's own coordinates, two units in from the corner. A hit there
        // would mean the picture is solid where it should be clear, and a touch beside the cake
        // would count as one on it.
        EXPECT_FALSE(HitDetectHelper::hitTest(s, {2, size.height - 2})) << s->getFileName() << ": top-left corner";
        EXPECT_FALSE(HitDetectHelper::hitTest(s, {size.width - 2, size.height - 2})) << s->getFileName();
    }
    // the lower tier leaves room for the upper one, and every bite point is on the cake
    EXPECT_FALSE(HitDetectHelper::hitTest(cake->lowerTier(), cake->lowerTier()->parentToNodeTransform().apply({386.5f, 450})));
    // The shared point is first turned into each tier's own coordinates. It has to miss the lower
    // tier and hit the upper one, so the two do not compete for the same touch.
    EXPECT_TRUE(HitDetectHelper::hitTest(cake->upperTier(), cake->upperTier()->parentToNodeTransform().apply({386.5f, 450})));
    for (Vec2 p : CakeView::kBitePoints) EXPECT_TRUE(cake->lowerTier()->getBoundingBox().containsPoint(p));
    EXPECT_EQ(cake->creamThumbnail(2)->getPositionX(), 383);
    EXPECT_EQ(cake->creamThumbnail(3)->getPositionX(), 508);
    EXPECT_EQ(cake->flavourThumbnail(3)->getPositionX(), 508);
    EXPECT_EQ(cake->deleteButton()->getScale(), 0);
    EXPECT_EQ(cake->lowerCream()->getOpacity(), 0);
    EXPECT_EQ(cake->upperTier()->getTag(), 1);
}

// The finger is kept down at first, because the buttons pass through two stages: Due as soon as a
// tier has changed, and Shown only after the lift.
TEST_F(CakeViewTest, AFlavourPaintsTheTierUnderTheFingerAndTheButtonsComeWhenItLifts) {
    auto* cake = open();
    ASSERT_NE(cake, nullptr);
    const Image before = snapshot(cake);
    EXPECT_EQ(at(before, {390, 300}).a, 255) << "the snapshot shows the starting cake";

    paintLine(flavourAt(2), CakeView::kFlavourReach, {320, 300}, {460, 300}, /*lift=*/false);
    EXPECT_TRUE(effectPlayed("Tap_Sound.mp3"));
    EXPECT_EQ(cake->tool(), 2);
    EXPECT_FALSE(cake->flavourThumbnail(2)->isVisible());
    EXPECT_EQ(cake->draggedFlavour()->getRotation(), 150);
    EXPECT_EQ(cake->lowerTier()->getTag(), 2);
    EXPECT_EQ(cake->lowerTier()->getFileName(), "cake_down_cake_2.png");
    EXPECT_EQ(cake->upperTier()->getTag(), 1);
    EXPECT_EQ(cake->buttonsState(), CakeView::Buttons::Due);
    EXPECT_EQ(cake->deleteButton()->getScale(), 0) << "not while the finger is down";
    const Image painted = snapshot(cake);
    // The tier's sprite already has the whole new picture, but the snapshot shows it only where
    // the brush went. On the path the two must agree. The point at y 265 lies 35 units off the
    // path and must still have its old colour.
    EXPECT_EQ(at(painted, {390, 300}), at(look(cake), {390, 300})) << "the new flavour along the path";
    EXPECT_NE(at(painted, {390, 300}), at(before, {390, 300}));
    EXPECT_EQ(at(painted, {390, 265}), at(before, {390, 265})) << "and only there";

    // This is the finger position of the stroke's last move: the probe's end point less the reach.
    release(Vec2{460, 300} - CakeView::kFlavourReach);
    stepFrames(1);
    EXPECT_EQ(cake->buttonsState(), CakeView::Buttons::Shown);
    EXPECT_EQ(cake->deleteButton()->getScale(), 1);
    EXPECT_EQ(cake->doneButton()->getScale(), 1);
    EXPECT_TRUE(cake->flavourThumbnail(2)->isVisible());
    EXPECT_EQ(cake->draggedFlavour()->getPosition(), CakeView::kParked);
    EXPECT_EQ(cake->tool(), 0);
}

TEST_F(CakeViewTest, AFingerWhoseLiftIsLostLaysItsFlavourDown) {
    auto* cake = open();
    ASSERT_NE(cake, nullptr);
    paintLine(flavourAt(2), CakeView::kFlavourReach, {320, 300}, {460, 300}, /*lift=*/false);
    ASSERT_EQ(cake->tool(), 2);
    // the window never delivered the lift: the next touch comes down first, and the old one is
    // cancelled
    press(creamAt(1));
    // The second press arrives with no release before it. The screen must first put the old
    // flavour back as if it had been lifted, and only then pick up the new tool.
    stepFrames(1);
    EXPECT_TRUE(cake->flavourThumbnail(2)->isVisible()) << "the flavour went back to its place";
    EXPECT_EQ(cake->draggedFlavour()->getPosition(), CakeView::kParked);
    EXPECT_EQ(cake->buttonsState(), CakeView::Buttons::Shown);
    // Tools share one numbering: flavour 2 is tool 2, and the first cream follows the three
    // flavours as tool 4.
    EXPECT_EQ(cake->tool(), 4) << "and the new touch picked up the cream";
    release(creamAt(1));
    stepFrames(1);
    EXPECT_EQ(cake->tool(), 0);
}

TEST_F(CakeViewTest, InvisibleStartingCreamsDoNotCoverTheCakeButAVisibleCreamDoes) {
    auto* cake = open();
    ASSERT_NE(cake, nullptr);
    // over the top of the upper tier, where its starting cream lies at opacity 0
    paint(flavourAt(3), CakeView::kFlavourReach, {{380, 495}, {392, 495}});
    // The starting cream lies over this spot but has opacity 0, so the touch has to pass through
    // it to the tier.
    EXPECT_EQ(cake->upperTier()->getTag(), 3);

    paint(creamAt(1), CakeView::kCreamReach, {{380, 500}, {395, 500}});
    EXPECT_EQ(cake->upperCream()->getTag(), 1);
    EXPECT_EQ(cake->upperCream()->getOpacity(), 255);
    EXPECT_EQ(cake->upperCream()->getFileName(), "cake_up_cream_part_1.png");

    // now the cream covers the tier there
    paint(flavourAt(2), CakeView::kFlavourReach, {{380, 500}, {395, 500}});
    // The tag is still 3: flavour 2 met the visible cream and did not reach the tier below it.
    EXPECT_EQ(cake->upperTier()->getTag(), 3);
    // the lower tier starts at tag 0 while it shows flavour 1: flavour 1 over it is a change
    paint(flavourAt(1), CakeView::kFlavourReach, {{330, 290}, {350, 290}});
    // The tag goes from 0 to 1 although the picture shows the same flavour. Tag 0 marks the
    // untouched lower tier, while the upper one starts at 1.
    EXPECT_EQ(cake->lowerTier()->getTag(), 1);
}

TEST_F(CakeViewTest, TheSameFlavourOverATierThatShowsItOnlyRevealsTheSamePicture) {
    auto* cake = open();
    ASSERT_NE(cake, nullptr);
    paint(flavourAt(1), CakeView::kFlavourReach, {{340, 430}, {360, 430}, {380, 430}});
    EXPECT_EQ(cake->upperTier()->getTag(), 1);
    // Nothing has changed on the cake, so there is nothing to delete or serve, and the buttons
    // stay away even after the lift.
    EXPECT_EQ(cake->buttonsState(), CakeView::Buttons::Waiting);
    EXPECT_EQ(cake->deleteButton()->getScale(), 0);
    // A difference of up to 2 out of 255 is allowed, for rounding when the same picture is drawn
    // over itself.
    EXPECT_LE(largestDifference(snapshot(cake), look(cake)), 2) << "the same picture";
    // a move that goes nowhere still paints under the probe, once
    press(flavourAt(1));
    stepFrames(1);
    move(Vec2{420, 430} - CakeView::kFlavourReach);
    stepFrames(1);
    // Same position as the move before, so the path has zero length. A division by that length
    // would show up here as damaged pixels.
    move(Vec2{420, 430} - CakeView::kFlavourReach);
    stepFrames(1);
    release(Vec2{420, 430} - CakeView::kFlavourReach);
    stepFrames(1);
    EXPECT_LE(largestDifference(snapshot(cake), look(cake)), 2);
}

TEST_F(CakeViewTest, DeleteBringsBackTheStartingCakeAndIgnoresTouchesForAMoment) {
    auto* cake = open();
    ASSERT_NE(cake, nullptr);
    const Image start = snapshot(cake);
    paintLine(flavourAt(2), CakeView::kFlavourReach, {320, 300}, {460, 300});
    paint(creamAt(3), CakeView::kCreamReach, {{380, 500}, {395, 500}});
    ASSERT_EQ(cake->buttonsState(), CakeView::Buttons::Shown);
    audio().clear();

    // The centre of the delete button. Touches in the 0.3 s after it are ignored, which the
    // flavour press further down relies on.
    tap({190, 302.5f});
    EXPECT_TRUE(effectPlayed("Tap_Sound.mp3"));
    EXPECT_EQ(cake->lowerTier()->getTag(), 0);
    EXPECT_EQ(cake->lowerTier()->getFileName(), "cake_down_cake_1.png");
    EXPECT_EQ(cake->upperCream()->getOpacity(), 0);
    EXPECT_EQ(cake->upperCream()->getFileName(), "cake_up_cream_part_4.png");
    EXPECT_EQ(cake->buttonsState(), CakeView::Buttons::Waiting);
    // No tolerance this time: the starting cake has to come back byte for byte, with nothing left
    // of the flavour or the cream.
    EXPECT_EQ(differingBytes(snapshot(cake), start), 0) << "the snapshot shows the starting cake again";

    press(flavourAt(1));  // within the 0.3 s
    stepFrames(1);
    release(flavourAt(1));
    stepFrames(1);
    EXPECT_TRUE(cake->flavourThumbnail(1)->isVisible());
    EXPECT_EQ(cake->tool(), 0);
    advance(0.4);
    EXPECT_EQ(cake->deleteButton()->getScale(), 0);
    EXPECT_EQ(cake->doneButton()->getScale(), 0);
}

TEST_F(CakeViewTest, DoneServesTheCakeAndBitesEatItUpUntilAFreshCakeComes) {
    auto* cake = open();
    ASSERT_NE(cake, nullptr);
    paintLine(flavourAt(2), CakeView::kFlavourReach, {320, 300}, {460, 300});
    tap({575, 302.5f});
    EXPECT_TRUE(cake->eatMode());
    // The sprites are hidden once the cake is served. From here on the snapshot is what gets
    // eaten, and the bites cut holes in it.
    EXPECT_FALSE(cake->lowerTier()->isVisible());
    advance(0.5);
    EXPECT_EQ(cake->prompt()->getScale(), 1);
    EXPECT_EQ(cake->flavourThumbnail(1)->getScale(), 0);
    EXPECT_EQ(cake->doneButton()->getScale(), 0);
    audio().clear();

    tap({100, 600});  // beside the cake
    // The count reads 1 although no bite has landed, so the check after the first real bite asks
    // for more than 1.
    EXPECT_EQ(cake->biteCount(), 1);
    EXPECT_FALSE(effectPlayed("mom_eat.mp3"));

    tap(CakeView::kBitePoints[0]);
    const int afterOne = cake->biteCount();
    EXPECT_GT(afterOne, 1);
    EXPECT_TRUE(effectPlayed("mom_eat.mp3"));
    EXPECT_EQ(at(snapshot(cake), CakeView::kBitePoints[0]).a, 0) << "a hole where the bite was";
    tap(CakeView::kBitePoints[0]);
    EXPECT_EQ(cake->biteCount(), afterOne) << "the same spot twice counts once";
    const auto& calls = audio().calls();
    // The repeated bite adds nothing to the count but still crunches, and each new crunch stops
    // the one before it.
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [](const auto& c) { return c.call == "stopEffect"; }))
        << "the previous crunch is stopped";

    for (Vec2 p : CakeView::kBitePoints) {
        // The backdrop's opacity doubles as the sign that the cake is finished. The loop stops
        // there, since the cake may be eaten up before the last point. Starting again with the
        // first point does no harm, because a repeated spot is not counted.
        if (cake->backdrop()->getOpacity() == CakeView::kFinished) break;
        tap(p);
    }
    EXPECT_EQ(cake->backdrop()->getOpacity(), CakeView::kFinished);
    // Finishing resets the count, so it cannot be used to tell that the cake was eaten; the
    // backdrop is checked for that.
    EXPECT_EQ(cake->biteCount(), 0);
    EXPECT_TRUE(effectPlayed("effect_clap.mp3"));
    for (int tag = 1001; tag <= 1004; ++tag) EXPECT_NE(findByTag(tag), nullptr) << tag;
    EXPECT_EQ(paintedPixels(snapshot(cake)), 0);

    advance(2.0);
    EXPECT_EQ(findByTag(CakeView::kEatingBurstTag), nullptr) << "the crumbs leave by themselves";
    advance(2.5);
    // The screen is looked up again because a new one should have taken over after the 4.5 s in
    // all. The old pointer is compared only as an address and is not followed any more.
    auto* fresh = screen<CakeView>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, cake);
    EXPECT_FALSE(fresh->eatMode());
}

TEST_F(CakeViewTest, PaintAppearsOnlyUnderTheSliceOrNozzleAndTheEdgesStayAsDrawnThroughManyChanges) {
    auto* cake = open();
    ASSERT_NE(cake, nullptr);
    const Image start = snapshot(cake);
    // where the probe went: every pixel farther than the brush's reach from it keeps its pixels
    std::vector<std::pair<Vec2, Vec2>> strokes;
    // Paints a stroke and notes the probe's whole route, so the later pixel check knows where
    // paint was allowed to appear.
    auto stroke = [&](Vec2 thumbnail, Vec2 reach, Vec2 from, Vec2 to) {
        paintLine(thumbnail, reach, from, to);
        // the finger comes from the thumbnail in one move: the probe went that way too
        strokes.emplace_back(thumbnail + reach, from);
        strokes.emplace_back(from, to);
    };
    // the left half of each tier, a cream over the left of the upper tier, then six more
    // changes that alternate flavours and creams, none of them over the right half
    stroke(flavourAt(2), CakeView::kFlavourReach, {290, 330}, {360, 330});
    stroke(creamAt(3), CakeView::kCreamReach, {300, 505}, {350, 505});
    stroke(flavourAt(3), CakeView::kFlavourReach, {320, 430}, {360, 430});
    stroke(creamAt(1), CakeView::kCreamReach, {300, 505}, {330, 505});
    stroke(flavourAt(1), CakeView::kFlavourReach, {300, 290}, {350, 290});
    stroke(flavourAt(2), CakeView::kFlavourReach, {330, 440}, {350, 440});
    stroke(creamAt(2), CakeView::kCreamReach, {310, 505}, {340, 505});
    stroke(flavourAt(3), CakeView::kFlavourReach, {290, 300}, {340, 300});
    ASSERT_EQ(cake->buttonsState(), CakeView::Buttons::Shown);
    const Image now = snapshot(cake);
    // Guards the checks below: if the strokes had painted nothing, finding no change far from them
    // would prove nothing.
    ASSERT_GT(differingBytes(now, start), 1000) << "the strokes painted";
    auto nearAStroke = [&](Vec2 p) {
        for (auto [a, b] : strokes) {
            const Vec2 ab = b - a;
            // Projects the point on the stroke and clamps to its ends, which gives the nearest
            // point of the segment. For a stroke from (290, 330) to (360, 330) and the point (325,
            // 350), t is 35 * 70 / 4900 = 0.5 and the distance is 20, within the 26 allowed. Each
            // stroke must have some length, as ab.dot(ab) is the divisor.
            const float t = std::clamp((p - a).dot(ab) / ab.dot(ab), 0.0f, 1.0f);
            if ((p - (a + ab * t)).length() <= 26) return true;
        }
        return false;
    };
    long farChanged = 0, alphaChanged = 0, edges = 0;
    for (int y = 0; y < now.height; ++y) {
        for (int x = 0; x < now.width; ++x) {
            const Color4B was = start.pixel(x, y), is = now.pixel(x, y);
            // Picture rows count down from the top while the design's y counts up, so the row is
            // flipped; the half puts the point at the pixel's centre. In a picture 1024 rows high,
            // row 0 becomes y 1023.5.
            const Vec2 p{float(x) + 0.5f, float(now.height - 1 - y) + 0.5f};
            if (!nearAStroke(p) && !(was == is)) ++farChanged;
            // Alpha is compared everywhere, under the strokes too: paint may change the colour of
            // the cake but not its outline.
            if (was.a != is.a) ++alphaChanged;
            edges += was.a > 0 && was.a < 255;
        }
    }
    EXPECT_EQ(farChanged, 0) << "no paint away from the slice and the nozzle";
    // Partly transparent pixels are the soft edges. A good number of them must exist, or the alpha
    // check would say nothing about edges.
    ASSERT_GT(edges, 300);
    EXPECT_EQ(alphaChanged, 0) << "the cake's outline, soft edges and all, is as it was drawn";

    // served, the cake is the one painted: nothing fills in, no edge thickens
    tap(cake->doneButton()->getPosition());
    EXPECT_TRUE(cake->eatMode());
    // Serving must show the painted snapshot unchanged. Drawing the sprites afresh would fill in
    // the parts the brush never reached.
    EXPECT_EQ(differingBytes(snapshot(cake), now), 0);
}
