#include <string>
#include <vector>

#include "GameFixture.h"
#include "games/ConnectDots.h"

using namespace engine;

namespace {

class ConnectDotsTest : public GameFixture {
protected:
    ConnectDots* open() {
        // The function returns a value, so it can't use ASSERT, which needs a void function;
        // callers assert on the pointer themselves.
        auto* dots = openActivity<ConnectDots>(20);
        EXPECT_NE(dots, nullptr);
        // Cleared after opening, so effect counts in the tests start at zero.
        audio().clear();
        return dots;
    }

    /// A finger that goes down at `from`, slides through `through` in small steps and lifts at
    /// the last point.
    void stroke(Vec2 from, const std::vector<Vec2>& through) {
        press(from);
        stepFrames(1);
        Vec2 at = from;
        for (Vec2 to : through) {
            // Eight equal steps, with a frame after each so the game sees every one. From x 0 to x
            // 80 the finger stops at 10, 20 and so on up to 80.
            for (int i = 1; i <= 8; ++i) {
                move(at + (to - at) * (float(i) / 8));
                stepFrames(1);
            }
            at = to;
        }
        release(at);
        stepFrames(1);
    }

    /// Joins the dots of the laid-out picture from the current one to the closing point.
    void solveRest(ConnectDots* d) {
        const auto& path = d->path();
        // Starts one past the current dot, where the finger already is. On a fresh picture 1 the
        // path has 14 points, so rest holds 13 and ends on the closing point.
        std::vector<Vec2> rest(path.begin() + d->currentDot() + 1, path.end());
        stroke(path[std::size_t(d->currentDot())], rest);
    }

    void pressButton(const Sprite* button) {
        tap(button->getPosition());
        // Outlasts the 0.4 s rest, so presses can follow one another and each one counts.
        advance(0.5);
    }

    static int reachedCount(const ConnectDots* d) {
        int n = 0;
        // Matches one image only, so a dot wearing the pressed look is not counted.
        for (const Sprite* dot : d->dots()) n += dot->getFileName() == "Con_selected.png" ? 1 : 0;
        return n;
    }

    int countEffect(const std::string& file) const {
        int n = 0;
        for (const auto& f : audio().playedEffects()) n += f == file ? 1 : 0;
        return n;
    }

    int liveParticles() const { return int(findAll<ParticleSystem>().size()); }
};

TEST_F(ConnectDotsTest, EveryPictureIsLaidOutWithNumberedDotsAndAClosingPointOnDotOne) {
    const int dotsPerPicture[10] = {13, 11, 14, 14, 15, 15, 11, 10, 5, 10};
    for (int n = 1; n <= 10; ++n) {
        const auto path = ConnectDots::pathOf(n);
        // The table counts real dots; the closing point adds one. Picture 9 has 5 dots and a path
        // of 6.
        ASSERT_EQ(int(path.size()), dotsPerPicture[n - 1] + 1) << "picture " << n;
        EXPECT_EQ(path.back(), path.front()) << "picture " << n;
    }
    // Numbers outside 1 to 10 give an empty path.
    EXPECT_TRUE(ConnectDots::pathOf(0).empty());
    EXPECT_TRUE(ConnectDots::pathOf(11).empty());

    auto* d = open();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->pictureNumber(), 1);
    ASSERT_EQ(d->dots().size(), 14u);
    for (std::size_t k = 0; k < d->dots().size(); ++k) {
        const Sprite* dot = d->dots()[k];
        EXPECT_EQ(dot->getPosition(), d->path()[k]);
        EXPECT_EQ(dot->getLocalZOrder(), 2);
        EXPECT_EQ(dot->getFileName(), k == 0 ? "Con_selected.png" : "Con_normal.png") << "dot " << k + 1;
        // The closing dot lies exactly on dot 1, so if it were visible its number 14 would clash
        // with the 1.
        EXPECT_EQ(dot->isVisible(), k + 1 < d->dots().size()) << "only the closing dot is hidden";
        const auto* label = dynamic_cast<const Label*>(dot->getChildByTag(ConnectDots::kLabelTag));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(k + 1));
        EXPECT_EQ(label->getPosition(), (Vec2{24, 24}));
        EXPECT_EQ(dot->getContentSize(), (Size{48, 48})) << "the label is centred on a 48-unit dot";
    }
    EXPECT_EQ(d->picture()->getFileName(), "ConnectDotsObject1.png");
    // The picture is in place from the start but fully transparent; solving brings it to 255.
    EXPECT_EQ(d->picture()->getOpacity(), 0);
    EXPECT_FALSE(d->marker()->isVisible());
}

TEST_F(ConnectDotsTest, DotsAreReachedOnlyInOrderAndAStrokeStartsOnlyOnTheCurrentDot) {
    auto* d = open();
    ASSERT_NE(d, nullptr);
    const auto& p = d->path();

    // on dot 3, neither the current dot nor the next: nothing starts, nothing is reached
    stroke(p[2], {p[3], p[4]});
    EXPECT_EQ(d->currentDot(), 0);
    EXPECT_TRUE(audio().playedEffects().empty());
    EXPECT_TRUE(d->finishedLines()->segments().empty());

    // from dot 1 straight to dot 3 and back: dot 3 is not the next one
    press(p[0]);
    stepFrames(1);
    EXPECT_TRUE(d->isDragging());
    EXPECT_EQ(d->dots()[0]->getFileName(), "mini_game_5button_selected.png");
    move(p[2]);
    stepFrames(1);
    EXPECT_EQ(d->currentDot(), 0);
    ASSERT_EQ(d->fingerLine()->segments().size(), 1u);
    EXPECT_EQ(d->fingerLine()->segments()[0].from, p[0]);
    EXPECT_EQ(d->fingerLine()->segments()[0].to, p[2]);
    EXPECT_EQ(d->fingerLine()->segments()[0].radius, 10);
    // now to dot 2, then 3
    move(p[1]);
    stepFrames(1);
    move(p[2]);
    stepFrames(1);
    EXPECT_EQ(d->currentDot(), 2);
    EXPECT_EQ(countEffect("right_answer.mp3"), 2);
    ASSERT_EQ(d->finishedLines()->segments().size(), 2u);
    EXPECT_EQ(d->finishedLines()->segments()[1].from, p[1]);
    EXPECT_EQ(d->finishedLines()->segments()[1].to, p[2]);
    EXPECT_EQ(d->marker()->getPosition(), p[2]);
    // the dot to start the next stroke from breathes; the ones before stand still
    EXPECT_GT(d->dots()[2]->getNumberOfRunningActions(), 0u);
    for (int k : {0, 1}) {
        EXPECT_EQ(d->dots()[std::size_t(k)]->getNumberOfRunningActions(), 0u) << k;
        EXPECT_FLOAT_EQ(d->dots()[std::size_t(k)]->getScale(), 1.0f) << k;
    }
    release(p[2] + Vec2{60, 0});
    stepFrames(1);

    // lifting keeps what was reached; the finger line goes and the marker waits on dot 3
    EXPECT_EQ(d->currentDot(), 2);
    EXPECT_EQ(reachedCount(d), 2) << "dots 2 and 3 (dot 1 shows the pressed look)";
    EXPECT_TRUE(d->fingerLine()->segments().empty());
    EXPECT_EQ(d->marker()->getPosition(), p[2]);

    // the next stroke must start on dot 3 again: starting on dot 1 does nothing
    stroke(p[0], {p[1], p[2], p[3]});
    EXPECT_EQ(d->currentDot(), 2);
    stroke(p[2], {p[3]});
    EXPECT_EQ(d->currentDot(), 3);
}

TEST_F(ConnectDotsTest, AStrokeWhoseLiftIsLostEndsThereAndTheNextTouchMustStartOnTheCurrentDot) {
    auto* d = open();
    ASSERT_NE(d, nullptr);
    const auto& p = d->path();
    press(p[0]);
    stepFrames(1);
    move(p[1]);
    stepFrames(1);
    ASSERT_EQ(d->currentDot(), 1);

    // the window lost the lift (the finger left it): the next touch comes down far from dot 2
    press(p[6]);
    // This is a second press with no release in between; it must end the old stroke without
    // starting a new one.
    stepFrames(1);
    EXPECT_FALSE(d->isDragging());
    EXPECT_TRUE(d->fingerLine()->segments().empty());
    EXPECT_EQ(d->marker()->getPosition(), p[1]);
    move(p[2]);
    stepFrames(1);
    release(p[2]);
    stepFrames(1);
    EXPECT_EQ(d->currentDot(), 1) << "a stroke that began off the current dot reached a dot";
    // The line from dot 1 to dot 2 survives the lost lift.
    EXPECT_EQ(d->finishedLines()->segments().size(), 1u);
}

TEST_F(ConnectDotsTest, PictureNineClosesOnDotOneThenLocksCelebratesAndLaysOutPictureTen) {
    auto* d = open();
    ASSERT_NE(d, nullptr);
    // The first press wraps from picture 1 to 10 and the second goes on to 9.
    pressButton(d->pager().previous());
    pressButton(d->pager().previous());
    ASSERT_EQ(d->pictureNumber(), 9);
    ASSERT_EQ(d->dots().size(), 6u);
    // A copy, so these points stay picture nine's whatever the game lays out later.
    const auto p = d->path();
    audio().clear();

    // 1-2-3-4-5 and the finger still down: not solved until it is back on dot 1
    press(p[0]);
    stepFrames(1);
    for (int k = 1; k <= 4; ++k) {
        move(p[std::size_t(k)]);
        stepFrames(1);
    }
    EXPECT_EQ(d->currentDot(), 4);
    EXPECT_FALSE(d->isSolved());
    move(p[0]);
    stepFrames(1);
    EXPECT_TRUE(d->isSolved());
    EXPECT_TRUE(d->isLocked());
    EXPECT_FALSE(d->isDragging());
    EXPECT_EQ(d->picture()->getOpacity(), 255);
    // Five dots need five lines: 1-2, 2-3, 3-4, 4-5 and the closing 5-1.
    EXPECT_EQ(d->finishedLines()->segments().size(), 5u);
    EXPECT_EQ(countEffect("object_tap_sparkle.mp3"), 1);
    // lifting the finger over the "previous" button does not press it
    release(d->pager().previous()->getPosition());
    stepFrames(1);
    EXPECT_EQ(d->pictureNumber(), 9);

    // nothing is taken until the next picture is laid out
    advance(2.6);
    EXPECT_EQ(d->finishedLines()->getOpacity(), 0);
    EXPECT_FALSE(d->finishedLines()->isVisible());
    for (const Sprite* dot : d->dots()) {
        EXPECT_EQ(dot->getOpacity(), 0);
        EXPECT_EQ(dot->getChildByTag(ConnectDots::kLabelTag)->getOpacity(), 0) << "labels fade by themselves";
    }
    tap(d->pager().next()->getPosition());
    advance(0.5);   // 3.1 s: the celebration has started
    // The number changes when the celebration starts, though the dots are laid out only at 6 s.
    // Had the tap on next counted as well, two steps from 9 would have wrapped to 1.
    EXPECT_EQ(d->pictureNumber(), 10) << "complete moves on by one; the tap on next did nothing";
    EXPECT_EQ(countEffect("effect_clap.mp3"), 1);
    for (int tag = 1001; tag <= 1004; ++tag) EXPECT_NE(d->getChildByTag(tag), nullptr) << tag;
    advance(2.77);  // 5.92 s
    for (int tag = 1001; tag <= 1004; ++tag) EXPECT_EQ(d->getChildByTag(tag), nullptr) << "gone after 2.9 s";
    EXPECT_TRUE(d->isLocked());
    tap(p[0]);
    EXPECT_EQ(countEffect("Tap_Sound.mp3"), 1) << "only the stroke's start: no touch during the 6 s";

    // Takes the clock just past the 6 s at which the lock ends and the new picture appears.
    advance(0.1);
    EXPECT_FALSE(d->isLocked());
    EXPECT_FALSE(d->isSolved());
    EXPECT_EQ(d->dots().size(), 11u);
    EXPECT_EQ(d->picture()->getFileName(), "ConnectDotsObject10.png");
    EXPECT_EQ(d->picture()->getOpacity(), 0);
    EXPECT_TRUE(d->finishedLines()->segments().empty());
    // The faded line node is used again, so it must be opaque and visible or the next picture's
    // lines would not show.
    EXPECT_EQ(d->finishedLines()->getOpacity(), 255);
    EXPECT_TRUE(d->finishedLines()->isVisible());
    EXPECT_EQ(liveParticles(), 0) << "every sparkle removes itself";
}

TEST_F(ConnectDotsTest, ButtonsWrapTheTenPicturesHoldForAMomentAndSpareAStrokeLiftedOverThem) {
    auto* d = open();
    ASSERT_NE(d, nullptr);
    // A plain tap instead of pressButton(), whose wait would let the next tap through.
    tap(d->pager().previous()->getPosition());
    EXPECT_EQ(d->pictureNumber(), 10);
    EXPECT_EQ(countEffect("Tap_Sound.mp3"), 1);
    tap(d->pager().next()->getPosition());
    EXPECT_EQ(d->pictureNumber(), 10) << "buttons rest 0.4 s after a press";
    advance(0.5);
    tap(d->pager().next()->getPosition());
    EXPECT_EQ(d->pictureNumber(), 1) << "10 wraps to 1";
    EXPECT_EQ(d->dots().size(), 14u);
    advance(0.5);

    // a stroke from dot 1 to dot 2 that ends on "next" keeps the picture and its progress
    const auto p = d->path();
    // The finger goes on from dot 2 to the button and lifts there, so the release alone must not
    // count as a press.
    stroke(p[0], {p[1], d->pager().next()->getPosition()});
    EXPECT_EQ(d->pictureNumber(), 1);
    EXPECT_EQ(d->currentDot(), 1);

    // the picture number starts at 1 on every visit
    for (int i = 0; i < 3; ++i) pressButton(d->pager().next());
    ASSERT_EQ(d->pictureNumber(), 4);
    pressBack();
    auto* again = openActivity<ConnectDots>(20);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->pictureNumber(), 1);
}

TEST_F(ConnectDotsTest, TenSolvedPicturesLeaveOnlyTheLayoutOnTheBoard) {
    auto* d = open();
    ASSERT_NE(d, nullptr);
    advance(0.1);
    // Pictures differ in their number of dots, so the dots are taken out here and the current
    // picture's are added back for the final comparison.
    const std::size_t layoutChildren = d->board()->getChildren().size() - d->dots().size();
    const std::size_t layerChildren = d->getChildren().size();
    for (int n = 1; n <= 10; ++n) {
        ASSERT_EQ(d->pictureNumber(), n);
        solveRest(d);
        ASSERT_TRUE(d->isSolved()) << "picture " << n;
        // Longer than the 6 s lock, so the next picture is laid out and takes touches.
        advance(6.1);
    }
    // Ten steps from picture 1 lead round to picture 1 again.
    EXPECT_EQ(d->pictureNumber(), 1);
    EXPECT_EQ(d->board()->getChildren().size(), layoutChildren + d->dots().size());
    EXPECT_EQ(d->getChildren().size(), layerChildren);
}

TEST_F(ConnectDotsTest, TapsOnTheDotsInOrderFinishThePictureAndEachDotSaysItsNumber) {
    auto* d = open();
    ASSERT_NE(d, nullptr);
    // picture 5 has fifteen dots: the numbers past ten are said too
    for (int i = 0; i < 4; ++i) pressButton(d->pager().next());
    ASSERT_EQ(d->pictureNumber(), 5);
    const auto p = d->path();
    ASSERT_EQ(p.size(), 16u);
    advance(0.5);
    // a tap on a later dot is not the next one
    tap(p[3]);
    EXPECT_EQ(d->currentDot(), 0);
    for (std::size_t k = 1; k + 1 < p.size(); ++k) {
        audio().clear();
        tap(p[k]);
        ASSERT_EQ(d->currentDot(), int(k));
        advance(ConnectDots::kNumberDelaySec);
        const auto played = effects();
        ASSERT_FALSE(played.empty());
        EXPECT_EQ(played.front(), "right_answer.mp3");
        static const char* const kTeens[] = {"Say_eleven.mp3", "Say_twelve.mp3", "Say_thirteen.mp3", "Say_fourteen.mp3",
                                             "Say_fifteen.mp3"};
        EXPECT_EQ(played.back(), k < 10 ? "Number_" + std::to_string(k + 1) + ".mp3" : std::string(kTeens[k - 10]))
            << "dot " << k + 1;
    }
    EXPECT_EQ(d->finishedLines()->segments().size(), 14u);
    // back on dot 1: the picture, then its name (picture 5 is a dress), and no number
    audio().clear();
    tap(p[0]);
    EXPECT_TRUE(d->isSolved());
    advance(ConnectDots::kNameDelaySec + 0.05);
    EXPECT_EQ(effects().back(), "Say_dress.mp3");
    EXPECT_FALSE(effectPlayed("Number_1.mp3"));

    // a tap that reached a dot and stays down goes on drawing from it
    advance(6.5);
    ASSERT_EQ(d->pictureNumber(), 6);
    const auto q = d->path();
    press(q[1]);
    stepFrames(1);
    EXPECT_EQ(d->currentDot(), 1);
    EXPECT_TRUE(d->isDragging());
    move(q[2]);
    stepFrames(1);
    release(q[2]);
    stepFrames(1);
    EXPECT_EQ(d->currentDot(), 2);
}

TEST_F(ConnectDotsTest, AStrokeMayStartALittleBesideTheCurrentDot) {
    auto* d = open();
    ASSERT_NE(d, nullptr);
    const float reach = ConnectDots::kStartMargin;
    ASSERT_GT(reach, 0);
    struct Side {
        const char* name;
        Vec2 out;  // the way out of the dot's box
    };
    for (const Side& side : {Side{"left", {-1, 0}}, Side{"right", {1, 0}}, Side{"below", {0, -1}}, Side{"above", {0, 1}}}) {
        for (const auto& [beyond, starts] : {std::pair{reach - 1, true}, std::pair{reach + 1, false}}) {
            SCOPED_TRACE(std::string(side.name) + ", " + std::to_string(beyond) + " beyond the dot's box");
            const Sprite* dot = d->dots()[std::size_t(d->currentDot())];
            const Rect box = dot->getBoundingBox();
            const Vec2 centre{box.midX(), box.midY()};
            const Vec2 edge = centre + Vec2{side.out.x * box.size.width / 2, side.out.y * box.size.height / 2};
            const Vec2 at = dot->getParent()->convertToWorldSpace(edge + side.out * beyond);
            press(at);
            EXPECT_EQ(d->isDragging(), starts);
            release(at);
            stepFrames(1);
        }
    }
}

}  // namespace
