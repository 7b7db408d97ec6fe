#include <algorithm>
#include <optional>

#include "PuzzleTestSupport.h"
#include "puzzles/Puzzle.h"

using namespace engine;

namespace {

class JigsawTest : public PuzzleTest {
protected:
    Puzzle* open(int picture = 1) {
        puzzle_number = picture;
        auto* view = openActivity<Puzzle>(9);
        EXPECT_NE(view, nullptr);
        return view;
    }
    /// Where the finger grabs piece k on the tray: a point of its own picture.
    static Vec2 grabPoint(Puzzle* view, int k) {
        Sprite* piece = view->loosePiece(k);
        const Size s = piece->getContentSize();
        // scan from the centre outwards for an opaque texel that no piece above covers
        for (float r = 0; r < s.width / 2; r += 4) {
            // Angles run from 0 to 6.0 in steps of 0.4, which gives 16 directions on each ring;
            // 6.3 is just above a full turn.
            for (float a = 0; a < 6.3f; a += 0.4f) {
                Vec2 local{s.width / 2 + r * std::cos(a), s.height / 2 + r * std::sin(a)};
                auto t = piece->texelAt(local);
                if (!t || t->a == 0) continue;
                // The point goes from the piece's own space through its parent to the world; for a
                // piece above, the inverse steps are taken in the opposite order.
                Vec2 world = piece->getParent()->convertToWorldSpace(piece->nodeToParentTransform().apply(local));
                bool covered = false;
                // Pieces with a higher number lie on top in the tray. A hidden one has already
                // been placed and covers nothing.
                for (int j = k + 1; j <= 4; ++j) {
                    Sprite* above = view->loosePiece(j);
                    if (!above->isVisible()) continue;
                    auto ta = above->texelAt(above->parentToNodeTransform().apply(above->getParent()->convertToNodeSpace(world)));
                    if (ta && ta->a > 0) covered = true;
                }
                if (!covered) return world;
            }
        }
        return worldPos(piece);
    }
    /// Drags piece k from the tray to `to` in small steps, then lifts.
    void dragPiece(Puzzle* view, int k, Vec2 to, bool lift = true) {
        const Vec2 from = grabPoint(view, k);
        press(from);
        stepFrames(1);
        // The view can snap a piece in the middle of a drag, so the path is split into ten moves
        // with a frame after each; the last one, i = 10, ends at the goal.
        for (int i = 1; i <= 10; ++i) {
            move(from + (to - from) * (float(i) / 10));
            stepFrames(1);
        }
        if (lift) {
            release(to);
            stepFrames(1);
        }
    }
};

TEST_F(JigsawTest, APieceSnapsOnlyToItsOwnPlaceAndOtherwiseGoesBackToTheTray) {
    auto* view = open(3);
    ASSERT_NE(view, nullptr);
    // released far from any place: back to its tray slot
    dragPiece(view, 2, {380, 620});
    EXPECT_EQ(view->loosePiece(2)->getPosition(), view->trayPosition(2));
    EXPECT_EQ(view->placedCount(), 0);
    // over another piece's place: no snap
    dragPiece(view, 2, Puzzle::target(3, 1));
    EXPECT_TRUE(view->loosePiece(2)->isVisible());
    EXPECT_EQ(view->placedCount(), 0);
    // 45 away from its own place: no snap, back home
    dragPiece(view, 2, Puzzle::target(3, 2) + Vec2{45, 0});
    EXPECT_EQ(view->loosePiece(2)->getPosition(), view->trayPosition(2));
    // within 40 it snaps during the drag, before the finger is lifted
    audio().clear();
    dragPiece(view, 2, Puzzle::target(3, 2) + Vec2{30, 0}, false);
    EXPECT_EQ(view->placedCount(), 1);
    EXPECT_FALSE(view->loosePiece(2)->isVisible());
    EXPECT_TRUE(view->placedPiece(2)->isVisible());
    EXPECT_EQ(view->selectedPiece(), 0);
    EXPECT_TRUE(effectPlayed("object_tap_sparkle.mp3"));
    release(Puzzle::target(3, 2));
    stepFrames(1);
    // a placed piece cannot be picked up again
    press(worldPos(view->placedPiece(2)));
    stepFrames(1);
    EXPECT_EQ(view->selectedPiece(), 0);
    release(worldPos(view->placedPiece(2)));
    stepFrames(1);
}

TEST_F(JigsawTest, FourPiecesMakeThePictureWithStarsThatGoAway) {
    auto* view = open(7);
    ASSERT_NE(view, nullptr);
    // Going from 4 down to 1 takes the top piece first, so no loose piece lies over the next.
    for (int k = 4; k >= 1; --k) {
        EXPECT_FALSE(view->completePicture()->isVisible());
        dragPiece(view, k, Puzzle::target(7, k));
    }
    EXPECT_EQ(view->placedCount(), 4);
    EXPECT_TRUE(view->completePicture()->isVisible());
    // The whole picture takes over from the four placed pieces, so they must be hidden again.
    for (int k = 1; k <= 4; ++k) EXPECT_FALSE(view->placedPiece(k)->isVisible());
    bool stars = false;
    for (auto* p : findAll<ParticleSystem>()) stars = stars || p->getPlistFile() == "complete_star_running_particle.plist";
    EXPECT_TRUE(stars);
    advance(6);
    EXPECT_EQ(liveParticleSystems(), 0) << "every sparkle and the stars remove themselves";
    EXPECT_TRUE(complaints().empty()) << complaints().front();
}

TEST_F(JigsawTest, TheFingerGetsThePieceOnTopWhereTrayPiecesOverlap) {
    auto* view = open(5);
    ASSERT_NE(view, nullptr);
    for (int k = 1; k <= 4; ++k) {
        const Vec2 p = grabPoint(view, k);
        // grabPoint gives a point where piece k is opaque and no visible higher piece is, so the
        // press must select k even where other pieces lie below.
        press(p);
        stepFrames(1);
        EXPECT_EQ(view->selectedPiece(), k);
        release(p);
        stepFrames(1);
    }
}

TEST_F(JigsawTest, ButtonsStepThroughTenPicturesAndTheEndsAreDim) {
    auto* view = open(1);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->buttons().previous()->getOpacity(), 100);
    tap(worldPos(view->buttons().previous()));
    advance(1);
    EXPECT_EQ(puzzle_number, 1);
    for (int n = 2; n <= 10; ++n) {
        tap(worldPos(screen<Puzzle>()->buttons().next()));
        advance(1);
        ASSERT_NE(screen<Puzzle>(), nullptr);
        EXPECT_EQ(screen<Puzzle>()->picture(), n);
        // the previous picture is no longer held by the cache
        EXPECT_EQ(TextureCache::instance().getTextureForKey("puzzle" + std::to_string(n - 1) + ".png"), nullptr);
        EXPECT_LE(TextureCache::instance().bytes(), 15u * 1024 * 1024);
    }
    auto* last = screen<Puzzle>();
    EXPECT_EQ(last->buttons().next()->getOpacity(), 100);
    tap(worldPos(last->buttons().next()));
    advance(1);
    EXPECT_EQ(puzzle_number, 10);
    EXPECT_EQ(screen<Puzzle>(), last);
    tap(worldPos(last->buttons().previous()));
    advance(1);
    EXPECT_EQ(puzzle_number, 9);
}

TEST_F(JigsawTest, APieceLetGoOverAButtonKeepsThePicture) {
    auto* view = open(4);
    ASSERT_NE(view, nullptr);
    dragPiece(view, 1, Puzzle::target(4, 1));
    ASSERT_EQ(view->placedCount(), 1);
    // The lift ends over the button, but the touch belongs to the drag, so the button must not
    // act.
    dragPiece(view, 4, worldPos(view->buttons().next()));
    advance(1);
    EXPECT_EQ(screen<Puzzle>(), view);
    EXPECT_EQ(puzzle_number, 4);
    EXPECT_EQ(view->placedCount(), 1);
    // a press while the other button squeezes is ignored
    tap(worldPos(view->buttons().next()));
    tap(worldPos(view->buttons().previous()));
    advance(1);
    // Only the first tap counts, so 4 becomes 5 and does not fall back.
    EXPECT_EQ(puzzle_number, 5);
}

TEST_F(JigsawTest, ThePictureNumberSurvivesTheBackKey) {
    auto* view = open(6);
    ASSERT_NE(view, nullptr);
    pressBack();
    advance(1);
    EXPECT_EQ(puzzle_number, 6);
    // openActivity is called directly because open() would write puzzle_number itself and hide a
    // lost value.
    auto* again = openActivity<Puzzle>(9);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->picture(), 6);
}

TEST_F(JigsawTest, AFinishedPictureIsNamedAfterTheClap) {
    for (const auto& [picture, name] : std::vector<std::pair<int, std::string>>{{1, "Say_castle.mp3"}, {4, "Sound18.mp3"}}) {
        auto* view = open(picture);
        ASSERT_NE(view, nullptr);
        for (int k = 1; k <= 4; ++k) dragPiece(view, k, Puzzle::target(picture, k));
        ASSERT_TRUE(view->completePicture()->isVisible());
        audio().clear();
        advance(Puzzle::kNameDelaySec + 0.05);
        EXPECT_EQ(effects(), std::vector<std::string>{name}) << "picture " << picture;
    }
}

TEST_F(JigsawTest, TheFingerGetsThePieceDrawnOnTopAfterPiecesWereCarriedBack) {
    auto* view = open(5);
    ASSERT_NE(view, nullptr);
    // pieces carried off and let go away from their place go back to the tray on top of the
    // untouched ones, the last one carried back topmost
    for (int k : {3, 2, 1}) {
        dragPiece(view, k, grabPoint(view, k));
        advance(0.2);
    }
    auto drawnAt = [&](int k) {
        const auto order = view->board()->sortedChildren();
        return std::find(order.begin(), order.end(), view->loosePiece(k)) - order.begin();
    };
    auto opaqueAt = [&](Sprite* piece, Vec2 world) {
        const auto t = piece->texelAt(piece->parentToNodeTransform().apply(view->board()->convertToNodeSpace(world)));
        return t && t->a > 0;
    };
    int overlaps = 0;
    for (int a = 1; a <= 4; ++a) {
        for (int b = a + 1; b <= 4; ++b) {
            // a point of both pictures where no third piece lies
            Sprite* pa = view->loosePiece(a);
            const Rect box = pa->getBoundingBox();
            std::optional<Vec2> both;
            for (float x = box.minX(); x < box.maxX() && !both; x += 3) {
                for (float y = box.minY(); y < box.maxY() && !both; y += 3) {
                    const Vec2 w = view->board()->convertToWorldSpace({x, y});
                    bool alone = opaqueAt(pa, w) && opaqueAt(view->loosePiece(b), w);
                    for (int c = 1; c <= 4 && alone; ++c) {
                        if (c != a && c != b && opaqueAt(view->loosePiece(c), w)) alone = false;
                    }
                    if (alone) both = w;
                }
            }
            if (!both) continue;
            ++overlaps;
            const int top = drawnAt(a) > drawnAt(b) ? a : b;
            SCOPED_TRACE("pieces " + std::to_string(a) + " and " + std::to_string(b));
            press(*both);
            stepFrames(1);
            EXPECT_EQ(view->selectedPiece(), top);
            release(*both);
            advance(0.2);
        }
    }
    // the tray keeps every piece in a cell of its own, carried back or not: where two still
    // overlapped, the finger would get the one drawn on top (the loop above)
    EXPECT_EQ(overlaps, 0) << "the tray's pieces overlap";
}

}  // namespace
