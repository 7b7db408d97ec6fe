/*
 * Drives the running game frame by frame and reads its nodes back: scenery strips, objects that
 * come towards the runner, and the jumps that taps start. The fixture opens the game on scripted
 * draws, so pictures and heights are known beforehand, and then empties the sound log so that
 * effect counts start from zero. One frame has already run when a test receives the game, which is
 * why starting positions are checked 7 units further left. Taps and steps move the same clock, so
 * the frames a helper spends matter wherever two moments are compared.
 */
#include <algorithm>
#include <array>
#include <string>

#include "games/PrincessRun.h"
#include "learning/QuizTestSupport.h"

using namespace engine;

namespace {

class PrincessRunTest : public QuizTest {
protected:
    // A failed opening is only recorded, and null still comes back, so each caller has to check
    // the pointer before using it.
    PrincessRun* open(std::vector<std::uint32_t> draws = {}) {
        scriptDraws(std::move(draws));
        auto* run = openActivity<PrincessRun>(15);
        EXPECT_NE(run, nullptr);
        audio().clear();
        return run;
    }

    int countEffect(const std::string& file) const {
        int n = 0;
        for (const auto& f : audio().playedEffects()) n += f == file ? 1 : 0;
        return n;
    }

    // Looks at the layer's direct children only; a particle system nested deeper would not be
    // counted.
    int particlesOn(const Node* layer) const {
        int n = 0;
        for (const auto& c : layer->getChildren()) n += dynamic_cast<const ParticleSystem*>(c.get()) ? 1 : 0;
        return n;
    }

    // The test's own measure of touching: the boxes must overlap and the two positions must also
    // lie less than 150 apart, so a mere overlap at the far end of a large box does not count.
    static bool inReach(const PrincessRun* run, const Sprite* object) {
        return run->hitBox()->getBoundingBox().intersectsRect(object->getBoundingBox()) &&
               run->hitBox()->getPosition().distance(object->getPosition()) < 150;
    }
};

TEST_F(PrincessRunTest, TheThreeStripsAlwaysTouchAndCoverTheWindow) {
    auto* run = open();
    ASSERT_NE(run, nullptr);
    const float w = run->strips()[0]->getContentSize().width;
    ASSERT_GT(w, 0);
    EXPECT_EQ(run->strips()[0]->getPosition(), (Vec2{386.5f - 7, 541})) << "one frame has run";
    // more than two whole cycles of the scenery (3 strips of w at 7 a frame)
    const int frames = int(3 * w / 7) * 2 + 20;
    bool wrapped = false;
    // With strips 700 wide, for example, a cycle would be 2100 / 7 = 300 frames and the loop 620
    // steps, so each strip would go round twice.
    for (int f = 0; f < frames; ++f) {
        stepFrames(1);
        std::array<float, 3> xs{};
        for (std::size_t i = 0; i < 3; ++i) {
            xs[i] = run->strips()[i]->getPositionX();
            EXPECT_EQ(run->strips()[i]->getPositionY(), 541);
        }
        // Has to be read before the sort, while index 0 still means the first strip. The strips
        // run left, so that strip can only be right of its start after it has been moved to the
        // back of the row.
        wrapped = wrapped || xs[0] > 386.5f;
        std::sort(xs.begin(), xs.end());
        // Once sorted, neighbours must be exactly one width apart: a larger gap would show a hole,
        // a smaller one an overlap. This holds whichever strip is leftmost at the moment.
        ASSERT_FLOAT_EQ(xs[1] - xs[0], w) << "frame " << f;
        ASSERT_FLOAT_EQ(xs[2] - xs[1], w) << "frame " << f;
        ASSERT_LE(xs[0] - w / 2, 160) << "the window's left edge shows through at frame " << f;
        ASSERT_GE(xs[2] + w / 2, 609) << "the window's right edge shows through at frame " << f;
    }
    EXPECT_TRUE(wrapped);
}

TEST_F(PrincessRunTest, OnlyTheOldestObjectCanBeCollectedAndAMissedOneLeavesAtTwenty) {
    // first object: picture 1 at (430, 558), too high to touch; the next at (690, 420), at her
    // height; the third high again (655)
    auto* run = open({0, 50, 178, 0, 0, 4, 235});
    ASSERT_NE(run, nullptr);
    ASSERT_EQ(run->liveObjects().size(), 2u);
    Sprite* high = run->liveObjects()[0];
    Sprite* low = run->liveObjects()[1];
    EXPECT_EQ(high->getTag(), 501);
    EXPECT_EQ(low->getTag(), 502);
    // one frame has run
    EXPECT_EQ(high->getPosition(), (Vec2{430 - 7, 558}));
    EXPECT_EQ(low->getPosition(), (Vec2{690 - 7, 420}));

    bool lowWaited = false;
    // A bound against an endless loop. From x 423 at 7 a frame the high object needs 58 steps to
    // pass below 20 (423 - 406 = 17), so 200 is ample.
    int framesLeft = 200;
    while (!run->liveObjects().empty() && run->liveObjects().front() == high && framesLeft-- > 0) {
        // Checked before the step, while the high object is still at the front of the list; the
        // step itself may remove it and free the low one to be collected.
        if (inReach(run, low)) {
            lowWaited = true;
            EXPECT_EQ(countEffect("getMedal2.mp3"), 0) << "a newer object waits for the older one";
        }
        stepFrames(1);
    }
    // Stays positive only if the object left the list; running out of steps ends the loop with the
    // counter at -1.
    ASSERT_GT(framesLeft, 0);
    EXPECT_TRUE(lowWaited) << "the low object reached her while the high one was still there";
    // From here on objects are looked up by tag, because a pointer to a removed one may no longer
    // be valid.
    EXPECT_EQ(run->runLayer()->getChildByTag(501), nullptr) << "the missed object is gone below x 20";

    // The low object has now become the oldest and is already in reach, so a single frame is
    // enough to collect it.
    stepFrames(1);
    EXPECT_EQ(countEffect("getMedal2.mp3"), 1);
    EXPECT_EQ(run->runLayer()->getChildByTag(502), nullptr);
    EXPECT_EQ(particlesOn(run->runLayer()), 1) << "the collect sparkle";
    advance(0.2);
    ASSERT_FALSE(run->liveObjects().empty());
    EXPECT_EQ(run->liveObjects().front()->getTag(), 503);
    EXPECT_EQ(run->liveObjects().front()->getFileName(), "Run_Object5.png");
    advance(0.8);
    EXPECT_EQ(particlesOn(run->runLayer()), 0) << "the sparkle removes itself";
}

TEST_F(PrincessRunTest, ASecondTapJumpsHigherAThirdDoesNothingAndThePoseEndsASecondAfterTheLastJump) {
    auto* run = open({0, 0, 178, 0, 235});
    ASSERT_NE(run, nullptr);
    EXPECT_TRUE(run->shadow()->isVisible());
    // The opacity of the frame picture doubles as the jump state, so these tests read the state
    // from it.
    EXPECT_EQ(run->frame()->getOpacity(), PrincessRun::kOnGround);

    tap({400, 900});
    EXPECT_EQ(run->frame()->getOpacity(), PrincessRun::kJumping);
    EXPECT_FALSE(run->shadow()->isVisible());
    EXPECT_TRUE(run->rightLeg()->isPaused());
    EXPECT_TRUE(run->leftLeg()->isPaused());
    advance(0.3);
    // Kept as the reference for the second jump, which has to start from this height and not from
    // the ground.
    const float firstHeight = run->body()->getPositionY();
    EXPECT_GT(firstHeight, 340);
    EXPECT_EQ(run->hitBox()->getPosition(), run->body()->getPosition());

    tap({100, 100});
    EXPECT_EQ(run->frame()->getOpacity(), PrincessRun::kJumpingHigher);
    int stops = 0;
    for (const auto& c : audio().calls()) stops += c.call == "stopEffect" ? 1 : 0;
    EXPECT_EQ(stops, 1) << "the first jump's sound stops before the second starts";
    advance(0.4);
    EXPECT_GT(run->body()->getPositionY(), firstHeight + 60) << "the higher jump climbs from where she was";

    tap({384, 512});
    EXPECT_EQ(countEffect("Jump.mp3"), 2) << "a third tap does nothing";
    EXPECT_EQ(run->frame()->getOpacity(), PrincessRun::kJumpingHigher);

    advance(0.4);  // 0.83 s after the second tap
    EXPECT_FALSE(run->shadow()->isVisible());
    // Takes the time since the second tap from 0.83 to about 1.08 s, just over the second after
    // which the pose ends.
    advance(0.25);
    EXPECT_EQ(run->frame()->getOpacity(), PrincessRun::kOnGround);
    EXPECT_TRUE(run->shadow()->isVisible());
    EXPECT_FALSE(run->rightLeg()->isPaused());
    EXPECT_EQ(run->body()->getPosition(), PrincessRun::kPrincessAt);
    EXPECT_EQ(run->hitBox()->getPosition(), PrincessRun::kPrincessAt);
}

TEST_F(PrincessRunTest, ALongRunKeepsTheSameNodesWhateverIsCollected) {
    // after the first object every object comes at her height and is collected
    auto* run = open();
    ASSERT_NE(run, nullptr);
    advance(10);
    // Measured after ten seconds, when births, collections and sparkles have reached their steady
    // rhythm; any leaked node would then push the later maximum above this figure.
    const std::size_t settled = run->runLayer()->getChildren().size();
    const int medals = countEffect("getMedal2.mp3");
    EXPECT_GE(medals, 8);
    std::size_t most = 0;
    for (int s = 0; s < 300; ++s) {
        advance(1);
        most = std::max(most, run->runLayer()->getChildren().size());
        ASSERT_LE(run->liveObjects().size(), 3u);
    }
    EXPECT_GE(countEffect("getMedal2.mp3"), medals + 290);
    EXPECT_LE(most, settled + 2);
    EXPECT_LE(particlesOn(run->runLayer()), 2);
    // Tags start at 501, two objects exist at the opening, and one more is born in each of the 10
    // + 300 seconds: 501 + 2 + 310 = 813.
    EXPECT_EQ(run->nextTag(), 501 + 2 + 310);
}

TEST_F(PrincessRunTest, NoTapAfterTheHigherJumpChangesHerFlight) {
    // The course of one run, with one entry per watched step, so that two runs can be compared
    // step by step.
    struct Flight {
        std::vector<Vec2> body, hitBox;
        int jumps = 0;
    };
    // two jumps, then 70 steps watched; a third tap `tapAt` steps into them (-1: none)
    auto fly = [this](int tapAt) {
        Flight f;
        auto* run = open({0, 0, 178, 0, 235});
        // An empty flight has no jumps, so a failed opening fails the check on the jump count.
        if (!run) return f;
        const Vec2 on = run->runLayer()->convertToWorldSpace(run->frame()->getPosition());
        tap(on);
        advance(0.3);
        tap(on);
        for (int i = 0; i < 70; ++i) {
            // Press and release are placed around the step that is taken anyway. The tap helper
            // would spend frames of its own and shift this flight against the one without a third
            // tap.
            if (i == tapAt) press(on);
            stepFrames(1);
            if (i == tapAt) release(on);
            f.body.push_back(run->body()->getPosition());
            f.hitBox.push_back(run->hitBox()->getPosition());
        }
        f.jumps = countEffect("Jump.mp3");
        return f;
    };
    const Flight alone = fly(-1);
    ASSERT_EQ(alone.jumps, 2);
    // Makes sure the recording covers the whole flight; otherwise a change near the landing could
    // go unnoticed.
    ASSERT_EQ(alone.body.back(), PrincessRun::kPrincessAt) << "she has landed by the end";
    // Right at the start, in the middle and late in the higher jump. The draws are the same as in
    // the reference run, so any difference must come from the third tap.
    for (int tapAt : {0, 25, 50}) {
        SCOPED_TRACE("a third tap " + std::to_string(tapAt) + " steps after the higher jump's");
        const Flight tapped = fly(tapAt);
        EXPECT_EQ(tapped.jumps, 2);
        EXPECT_EQ(tapped.body, alone.body);
        EXPECT_EQ(tapped.hitBox, alone.hitBox);
    }
}

}  // namespace
