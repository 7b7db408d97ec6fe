#include <gtest/gtest.h>

#include "painting/RegionFill.h"

using namespace engine;

namespace {

constexpr int kSide = 60;

/// A square outline, `thickness` wide, from 10 to 49 each way, with a gap of `gap` pixels cut
/// through its left side: the fixture a leaking fill runs out of.
Image ringWithGap(int thickness, int gap) {
    Image img = Image::filled(kSide, kSide, {0, 0, 0, 0});
    auto set = [&](int x, int y) { img.rgba[(std::size_t(y) * kSide + std::size_t(x)) * 4 + 3] = 255; };
    for (int y = 10; y < 50; ++y) {
        for (int x = 10; x < 50; ++x) {
            const bool onRing = x < 10 + thickness || x >= 50 - thickness || y < 10 + thickness || y >= 50 - thickness;
            const bool inGap = x < 10 + thickness && y >= 30 && y < 30 + gap;
            if (onRing && !inGap) set(x, y);
        }
    }
    return img;
}

bool at(const std::vector<std::uint8_t>& m, int x, int y) { return m[std::size_t(y) * kSide + std::size_t(x)] != 0; }

}  // namespace

TEST(RegionFillTest, FillsTheShapeUpToUnderItsOutlineAndNeverThroughAGapOfOneOrTwoPixels) {
    for (int gap : {0, 1, 2}) {
        SCOPED_TRACE(testing::Message() << "gap " << gap);
        const RegionFill fill(ringWithGap(5, gap));
        const auto inside = fill.regionAt(30, 30);
        ASSERT_EQ(inside.size(), std::size_t(kSide * kSide));
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                const bool withinRing = x >= 10 && x < 50 && y >= 10 && y < 50;
                const bool hollow = x >= 15 && x < 45 && y >= 15 && y < 45;
                if (hollow) {
                    ASSERT_TRUE(at(inside, x, y)) << "no seam left at " << x << "," << y;
                }
                if (!withinRing) {
                    ASSERT_FALSE(at(inside, x, y)) << "leaked to " << x << "," << y;
                }
            }
        }
        // the outside, filled, stops at the ring too
        const auto outside = fill.regionAt(2, 2);
        EXPECT_TRUE(at(outside, 59, 59));
        EXPECT_FALSE(at(outside, 30, 30));
        EXPECT_FALSE(at(outside, 16, 30)) << "not in through the gap";
    }
}

TEST(RegionFillTest, ATapOnALineTakesTheNearestShapeAndOneOffThePictureNone) {
    const RegionFill fill(ringWithGap(5, 0));
    // on the ring's inner edge: the hollow is nearest
    const auto fromLine = fill.regionAt(14, 30);
    ASSERT_FALSE(fromLine.empty());
    EXPECT_TRUE(at(fromLine, 30, 30));
    EXPECT_FALSE(at(fromLine, 2, 2));
    EXPECT_TRUE(fill.regionAt(-1, 5).empty());
    EXPECT_TRUE(fill.regionAt(5, kSide).empty());
    // deep inside a blob wider than the reach, nothing is near enough
    Image blob = Image::filled(kSide, kSide, {0, 0, 0, 255});
    EXPECT_TRUE(RegionFill(blob).regionAt(30, 30).empty());
    EXPECT_TRUE(RegionFill(Image{}).regionAt(0, 0).empty());
}
