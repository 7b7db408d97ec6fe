#include <gtest/gtest.h>

#include <cmath>

#include "painting/BrushPath.h"

using namespace engine;

TEST(BrushPathTest, StampsOnePerUnitBetweenTheEndsAndMeasuresFromTheLastPointThatDrew) {
    BrushPath path;
    path.start({0, 0});
    // a move of 5: stamps at 4, 3, 2, 1 units from the finger back towards the start
    auto stamps = path.interiorPoints({5, 0});
    ASSERT_EQ(stamps.size(), 4u);
    EXPECT_FLOAT_EQ(stamps.front().x, 4);
    EXPECT_FLOAT_EQ(stamps.back().x, 1);
    EXPECT_EQ(path.anchor(), Vec2(5, 0));

    // half-unit moves: nothing until the finger is more than a unit from the last drawing point
    EXPECT_TRUE(path.interiorPoints({5.5f, 0}).empty());
    EXPECT_TRUE(path.interiorPoints({6.0f, 0}).empty());
    stamps = path.interiorPoints({6.5f, 0});
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_FLOAT_EQ(stamps[0].x, 5.5f);

    // exactly one unit, or jitter around the anchor, draws nothing
    path.start({0, 0});
    EXPECT_TRUE(path.interiorPoints({1, 0}).empty());
    EXPECT_TRUE(path.interiorPoints({0.3f, -0.4f}).empty());
}

TEST(BrushPathTest, TheCakesPathIncludesBothEndsAndAZeroMoveStampsOnce) {
    auto stamps = BrushPath::inclusivePoints({10, 10}, {10, 13});
    ASSERT_EQ(stamps.size(), 4u);
    EXPECT_EQ(stamps.front(), Vec2(10, 10));
    EXPECT_EQ(stamps.back(), Vec2(10, 13));

    stamps = BrushPath::inclusivePoints({7, 8}, {7, 8});
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_EQ(stamps[0], Vec2(7, 8));
    EXPECT_TRUE(std::isfinite(stamps[0].x) && std::isfinite(stamps[0].y));
}
