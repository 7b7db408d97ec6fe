#include <cstdlib>

#include "OffscreenFrame.h"
#include "PuzzleTestSupport.h"
#include "puzzles/BoxPuzzle.h"

using namespace engine;

namespace {

class SlidingTilesTest : public PuzzleTest {
protected:
    BoxPuzzle* open(int picture = 1) {
        BoxPuzzleNo = picture;
        auto* view = openActivity<BoxPuzzle>(16);
        EXPECT_NE(view, nullptr);
        return view;
    }
    /// Puts every tile home but tile 8, which stands in slot 9 next to the empty slot 8.
    static void oneMoveFromSolved(BoxPuzzle* view) {
        for (int k = 1; k <= 7; ++k) view->tile(k)->setPosition(view->slot(k));
        view->tile(8)->setPosition(view->slot(9));
        view->tile(9)->setPosition(view->slot(8));
        view->SetEmpty_Index();
    }
    /// Every tile home, then the empty place moved to slot e (slot e's own tile waits in slot 9).
    static void emptyAt(BoxPuzzle* view, int e) {
        for (int k = 1; k <= 9; ++k) view->tile(k)->setPosition(view->slot(k));
        if (e != 9) {
            view->tile(e)->setPosition(view->slot(9));
            view->tile(9)->setPosition(view->slot(e));
        }
        view->SetEmpty_Index();
    }
    /// A tile that may move now, with the opacity of its permission.
    static int movableTile(BoxPuzzle* view) {
        for (int k = 1; k <= 8; ++k) {
            const int s = view->slotOf(k);
            if (s && view->marker(s)->getOpacity() != BoxPuzzle::kNone) return k;
        }
        return 0;
    }
};

TEST_F(SlidingTilesTest, ParityDecidesSolvability) {
    std::array<int, 9> home{1, 2, 3, 4, 5, 6, 7, 8, 9};
    EXPECT_TRUE(BoxPuzzle::isSolvable(home));
    // With the empty place fixed in slot 9, each swap of two tiles flips the parity. One swap
    // gives 1 inversion, odd and unsolvable; the second makes 2 1 6 4 5 3, with 6 inversions,
    // solvable again.
    std::swap(home[0], home[1]);
    EXPECT_FALSE(BoxPuzzle::isSolvable(home));
    std::swap(home[2], home[5]);
    EXPECT_TRUE(BoxPuzzle::isSolvable(home));
    std::array<int, 9> rotated{2, 3, 1, 4, 5, 6, 7, 8, 9};  // a 3-cycle is even
    EXPECT_TRUE(BoxPuzzle::isSolvable(rotated));
}

TEST_F(SlidingTilesTest, EveryDealIsSolvableAndNeverSolved) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        // Both generators get the same seed, so a failing deal can be dealt again from that one
        // number.
        random::setSource(random::makeSeededSource(seed));
        random::reseedShuffle(seed);
        // The expression runs over pictures 2 to 30, then 1, then 2 to 11, so every picture is
        // dealt at least once.
        auto* view = open(int(seed % 30) + 1);
        ASSERT_NE(view, nullptr);
        std::array<int, 9> slots{};
        bool home = true;
        for (int k = 1; k <= 9; ++k) {
            // This lists slots by tile, the inverse of tiles by slot. A permutation and its
            // inverse have the same parity, so isSolvable gives the same answer for both.
            slots[std::size_t(k - 1)] = view->slotOf(k);
            ASSERT_GT(slots[std::size_t(k - 1)], 0) << "tile " << k << " is off the slots";
            home = home && slots[std::size_t(k - 1)] == k;
        }
        EXPECT_EQ(slots[8], 9) << "the empty place starts in slot 9";
        EXPECT_TRUE(BoxPuzzle::isSolvable(slots)) << "seed " << seed;
        EXPECT_FALSE(home) << "seed " << seed;
        EXPECT_FALSE(view->tile(9)->isVisible());
        EXPECT_FALSE(view->getChildByTag(BoxPuzzle::kSourceTag)->isVisible());
        // the empty slot 9 lets its two neighbours move: 8 left... no, slot 8 right, slot 6 down
        EXPECT_EQ(view->marker(8)->getOpacity(), BoxPuzzle::kRight);
        EXPECT_EQ(view->marker(6)->getOpacity(), BoxPuzzle::kDown);
        int allowed = 0;
        for (int s = 1; s <= 9; ++s) allowed += view->marker(s)->getOpacity() != BoxPuzzle::kNone ? 1 : 0;
        EXPECT_EQ(allowed, 2);
    }
}

TEST_F(SlidingTilesTest, ATileSlidesOnItsAxisOnlyAndNeverPastTheEmptyPlace) {
    auto* view = open(5);
    ASSERT_NE(view, nullptr);
    // slot 6's tile may move down into slot 9
    int k = 0;
    for (int t = 1; t <= 8; ++t) k = view->slotOf(t) == 6 ? t : k;
    ASSERT_GT(k, 0);
    Sprite* tile = view->tile(k);
    const Vec2 start = view->slot(6), empty = view->slot(9);
    press(start);
    stepFrames(1);
    // The first two points pull sideways and upwards, away from slot 9; the third lies 300 below
    // it. y grows upwards, so the tile must stay between empty.y and start.y.
    for (const Vec2 p : {start + Vec2{80, 10}, start + Vec2{-60, 60}, Vec2{start.x + 40, empty.y - 300}}) {
        move(p);
        stepFrames(1);
        EXPECT_FLOAT_EQ(tile->getPositionX(), start.x) << "off its axis";
        EXPECT_LE(tile->getPositionY(), start.y) << "away from the empty place";
        EXPECT_GE(tile->getPositionY(), empty.y) << "past the empty place";
    }
    EXPECT_EQ(tile->getPosition(), empty) << "an overshooting finger leaves it at the empty place";
    release(Vec2{start.x, empty.y - 300});
    stepFrames(1);
    EXPECT_EQ(view->slotOf(k), 9);
    EXPECT_EQ(view->emptySlot(), 6);
    EXPECT_EQ(tile->getLocalZOrder(), 0);
}

TEST_F(SlidingTilesTest, OnlyNeighboursAnswerAndAShortSlideGoesBack) {
    auto* view = open(2);
    ASSERT_NE(view, nullptr);
    // slot 1 is no neighbour of the empty slot 9: nothing moves, not even a sound
    int k1 = 0;
    for (int t = 1; t <= 8; ++t) k1 = view->slotOf(t) == 1 ? t : k1;
    audio().clear();
    drag(view->slot(1), view->slot(1) + Vec2{100, 0});
    EXPECT_EQ(view->slotOf(k1), 1);
    EXPECT_FALSE(effectPlayed("Tap_Sound.mp3"));
    // slot 8's tile slid 50 of 160 to the right: more than 42 short, back it goes
    int k8 = 0;
    for (int t = 1; t <= 8; ++t) k8 = view->slotOf(t) == 8 ? t : k8;
    drag(view->slot(8), view->slot(8) + Vec2{50, 0});
    EXPECT_EQ(view->slotOf(k8), 8);
    EXPECT_TRUE(effectPlayed("Tap_Sound.mp3"));
    // 130 of 160 is within 42 and swaps
    drag(view->slot(8), view->slot(8) + Vec2{130, 0});
    EXPECT_EQ(view->slotOf(k8), 9);
    EXPECT_EQ(view->emptySlot(), 8);
}

TEST_F(SlidingTilesTest, TheSolveCelebratesOnceRefusesMovesAndDealsTheNextPicture) {
    auto* view = open(30);
    ASSERT_NE(view, nullptr);
    oneMoveFromSolved(view);
    audio().clear();
    // Tile 8 moves left from slot 9 to slot 8, which sends the empty place home to slot 9 and
    // completes the board.
    drag(view->slot(9), view->slot(8));
    ASSERT_TRUE(view->isSolved());
    EXPECT_TRUE(effectPlayed("getMedal2.mp3"));
    EXPECT_TRUE(effectPlayed("effect_clap.mp3"));
    EXPECT_TRUE(view->fullPicture()->isVisible());
    EXPECT_FALSE(view->grid()->isVisible());
    for (int k = 1; k <= 9; ++k) EXPECT_FALSE(view->tile(k)->isVisible());
    for (int n = 1; n <= 4; ++n) EXPECT_NE(view->getChildByTag(1000 + n), nullptr);
    // the hidden tiles take no more moves: sliding one out and back solves nothing twice
    audio().clear();
    drag(view->slot(8), view->slot(9));
    drag(view->slot(9), view->slot(8));
    EXPECT_FALSE(effectPlayed("Tap_Sound.mp3"));
    EXPECT_FALSE(effectPlayed("getMedal2.mp3"));
    advance(3.2);
    EXPECT_EQ(BoxPuzzleNo, 1) << "after picture 30 comes picture 1";
    advance(1.2);
    auto* next = screen<BoxPuzzle>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, view);
    EXPECT_EQ(next->picture(), 1);
    EXPECT_EQ(TextureCache::instance().getTextureForKey(BoxPuzzle::pictureFile(30)), nullptr);
    EXPECT_LE(TextureCache::instance().bytes(), 15u * 1024 * 1024);
    // front() is reached only when the check fails, so an empty list is not read.
    EXPECT_TRUE(complaints().empty()) << complaints().front();
}

TEST_F(SlidingTilesTest, BackKeyKeepsThePicture) {
    open(12);
    pressBack();
    advance(1);
    EXPECT_EQ(BoxPuzzleNo, 12);
    // Opened directly and not through open(), which would write BoxPuzzleNo and hide a lost
    // number.
    auto* again = openActivity<BoxPuzzle>(16);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->picture(), 12);
    // Ten pictures make a group: 12 is the second of group 2, and 30 is the tenth of group 3, not
    // the start of a group 4.
    EXPECT_EQ(BoxPuzzle::pictureFile(12), "scratch2bg2_img.png");
    EXPECT_EQ(BoxPuzzle::pictureFile(30), "scratch3bg10_img.png");
}

// A solved board, drawn for real, shows the whole picture's own pixels in every tile.
class SlidingTilesPixelTest : public SlidingTilesTest {
protected:
    void SetUp() override {
        SlidingTilesTest::SetUp();
        renderer_ = installOffscreenRenderer();
        // A skip returns from SetUp and keeps the test body from running, so neither the second
        // check nor the test meets a null renderer.
        if (!renderer_) GTEST_SKIP() << "no offscreen renderer here";
        if (!renderer_->isAccelerated()) GTEST_SKIP() << "the mask cut needs custom blends";
    }
    SdlRenderer* renderer_ = nullptr;
};

TEST_F(SlidingTilesPixelTest, ASolvedBoardIsThePictureItself) {
    for (int picture : {1, 17, 28}) {
        auto* view = open(picture);
        ASSERT_NE(view, nullptr);
        for (int k = 1; k <= 8; ++k) {
            view->tile(k)->setPosition(view->slot(k));
            for (const auto& child : view->tile(k)->getChildren()) child->setVisible(false);  // the numbers
        }
        view->grid()->setVisible(false);
        const Image tiles = drawScreenFrame(*renderer_);
        for (int k = 1; k <= 8; ++k) view->tile(k)->setVisible(false);
        view->fullPicture()->setVisible(true);
        const Image whole = drawScreenFrame(*renderer_);

        const Size cell = view->marker(1)->getContentSize();
        long compared = 0, off = 0;
        int worst = 0;
        for (int k = 1; k <= 8; ++k) {
            const Vec2 c = view->slot(k);
            for (int y = int(c.y - cell.height / 2); y < int(c.y + cell.height / 2); ++y) {
                for (int x = int(c.x - cell.width / 2); x < int(c.x + cell.width / 2); ++x) {
                    // Image rows count from the top and scene y from the bottom, so y = 0 is read
                    // from the last row.
                    const Color4B a = tiles.pixel(x, tiles.height - 1 - y), b = whole.pixel(x, whole.height - 1 - y);
                    const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                    worst = std::max(worst, d);
                    off += d > 6 ? 1 : 0;
                    ++compared;
                }
            }
        }
        EXPECT_EQ(compared, 8L * long(cell.width) * long(cell.height));
        // Up to one pixel in a thousand may differ by more than 6 in a colour channel; 204800
        // compared pixels would allow 204.
        EXPECT_LE(off, compared / 1000) << "picture " << picture << ": " << off << " of " << compared
                                        << " pixels differ, by up to " << worst;
    }
}

TEST_F(SlidingTilesTest, ATapSlidesATileBesideTheEmptyPlaceAndASolvingTapNamesThePicture) {
    auto* view = open(8);
    ASSERT_NE(view, nullptr);
    // slot 1 is no neighbour of the empty slot 9: a tap there moves nothing
    int k1 = 0, k6 = 0;
    for (int t = 1; t <= 8; ++t) {
        k1 = view->slotOf(t) == 1 ? t : k1;
        k6 = view->slotOf(t) == 6 ? t : k6;
    }
    tap(view->slot(1));
    advance(0.3);
    EXPECT_EQ(view->slotOf(k1), 1);
    // slot 6 borders it: a tap slides its tile down into slot 9, and the empty place moves up
    tap(view->slot(6));
    EXPECT_EQ(view->emptySlot(), 9) << "on its way";
    tap(view->slot(5));  // a tap while it slides takes nothing
    advance(BoxPuzzle::kTapSlideSec + 0.05);
    EXPECT_EQ(view->slotOf(k6), 9);
    EXPECT_EQ(view->emptySlot(), 6);
    EXPECT_NE(view->marker(5)->getOpacity(), BoxPuzzle::kNone) << "slot 5 may move now";
    EXPECT_NE(view->slotOf(k6), 6);

    // one tap from solved: the picture, then its name (picture 8 is the owl)
    oneMoveFromSolved(view);
    audio().clear();
    tap(view->slot(9));
    advance(BoxPuzzle::kTapSlideSec + 0.05);
    ASSERT_TRUE(view->isSolved());
    advance(BoxPuzzle::kNameDelaySec);
    EXPECT_EQ(effects().back(), "Say_baby_owl.mp3");
}

TEST_F(SlidingTilesTest, WhereverTheEmptyPlaceIsEachNeighbourMayMoveTowardsIt) {
    auto* view = open(3);
    ASSERT_NE(view, nullptr);
    // every slot's marker, slots 1 to 9, for each place of the empty slot: L, R, U, D the way
    // its tile may move, '.' none
    const char* const expected[9] = {
        ".L.U.....", "R.L.U....", ".R...U...",
        "D...L.U..", ".D.R.L.U.", "..D.R...U",
        "...D...L.", "....D.R.L", ".....D.R.",
    };
    auto letter = [](std::uint8_t opacity) {
        switch (opacity) {
            case BoxPuzzle::kLeft: return 'L';
            case BoxPuzzle::kRight: return 'R';
            case BoxPuzzle::kUp: return 'U';
            case BoxPuzzle::kDown: return 'D';
            case BoxPuzzle::kNone: return '.';
            default: return '?';
        }
    };
    for (int e = 1; e <= 9; ++e) {
        SCOPED_TRACE("the empty place in slot " + std::to_string(e));
        emptyAt(view, e);
        EXPECT_EQ(view->emptySlot(), e);
        std::string markers;
        for (int s = 1; s <= 9; ++s) markers += letter(view->marker(s)->getOpacity());
        EXPECT_EQ(markers, expected[e - 1]);
    }
}

TEST_F(SlidingTilesTest, ThePictureIsSolvedOnlyWithAllEightTilesHome) {
    // tile k the one away from home: in slot 9, the empty place in its own slot, one move short
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k == 9 ? std::string("every tile home") : "tile " + std::to_string(k) + " away");
        auto* view = open(4);
        ASSERT_NE(view, nullptr);
        emptyAt(view, k);
        view->CheckComplet();
        EXPECT_EQ(view->isSolved(), k == 9);
        EXPECT_EQ(view->fullPicture()->isVisible(), k == 9);
    }
}

TEST_F(SlidingTilesTest, ADraggedTileStaysBetweenItsSlotAndTheEmptyPlaceInEveryDirection) {
    struct Case {
        const char* name;
        int slot;     // the tile's slot, beside the empty place in the middle
        Vec2 toward;  // the way to the empty place
    };
    const Case cases[] = {
        {"left", 6, {-1, 0}}, {"right", 4, {1, 0}}, {"up", 8, {0, 1}}, {"down", 2, {0, -1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* view = open(6);
        ASSERT_NE(view, nullptr);
        emptyAt(view, 5);
        Sprite* tile = view->tile(c.slot);
        const Vec2 start = view->slot(c.slot);
        const float gap = start.distance(view->slot(5));
        const Vec2 across{c.toward.y * 40, c.toward.x * 40};
        press(start);
        stepFrames(1);
        // away from the empty place, part of the way (and off the axis), past it
        for (const float along : {-100.0f, 60.0f, gap + 100}) {
            move(start + c.toward * along + across);
            stepFrames(1);
            const Vec2 want = start + c.toward * std::clamp(along, 0.0f, gap);
            EXPECT_NEAR(tile->getPositionX(), want.x, 1e-3) << "finger " << along << " along";
            EXPECT_NEAR(tile->getPositionY(), want.y, 1e-3) << "finger " << along << " along";
        }
        move(start - c.toward * 100);
        stepFrames(1);
        release(start - c.toward * 100);
        stepFrames(1);
        EXPECT_EQ(view->slotOf(c.slot), c.slot) << "let go away from the empty place, it goes back";
    }
}

TEST_F(SlidingTilesTest, ATileLetGoJustWithinFortyTwoOfTheEmptyPlaceTakesIt) {
    for (const auto& [short_, takes] : {std::pair{41.0f, true}, std::pair{43.0f, false}}) {
        SCOPED_TRACE(std::to_string(short_) + " short of the empty place");
        auto* view = open(7);
        ASSERT_NE(view, nullptr);
        emptyAt(view, 5);
        const Vec2 start = view->slot(4);
        drag(start, start + Vec2{view->slot(5).x - start.x - short_, 0});
        EXPECT_EQ(view->slotOf(4), takes ? 5 : 4);
        EXPECT_EQ(view->emptySlot(), takes ? 4 : 5);
    }
}

}  // namespace
