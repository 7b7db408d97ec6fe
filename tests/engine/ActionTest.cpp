/*
 * Runs the engine's timed and instant actions on nodes in a running scene and checks positions,
 * angles, opacity and running counts after an exact number of steps. A step is a sixtieth of a
 * second, so an action of d seconds is expected to end on step d × 60, rounded up. The fixture
 * supplies one node in a fresh scene; tests that need a second target or a clean scene build their
 * own. Several tests loop over a table of cases and must therefore undo what the previous row left
 * behind. A counting action stands in where starts and stops matter more than what is seen on the
 * node.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GameTest.h"
#include "WatchedNode.h"

using namespace engine;

namespace {

// A timed action that reports every start and stop, like the game's sound cue.
class CountingCue : public ActionInterval {
public:
    // Gives null when the base class refuses the duration. The counters are borrowed, not owned:
    // they must outlive the action, because a late stop() still writes through them.
    static RefPtr<CountingCue> create(float d, int* starts, int* stops) {
        auto c = make<CountingCue>();
        if (!c->initWithDuration(d)) return nullptr;
        c->starts_ = starts;
        c->stops_ = stops;
        return c;
    }
    // The base call sets up the target and timing first. The time noted afterwards is the
    // director's running total, so the gap between two entries is the real length of a round.
    void startWithTarget(Node* t) override {
        ActionInterval::startWithTarget(t);
        ++*starts_;
        startTimes.push_back(Director::instance().getTotalTime());
    }
    // Counts a natural end as well as an early stop: a cue repeated six times to its end reports
    // six stops.
    void stop() override {
        ActionInterval::stop();
        ++*stops_;
    }
    // A copy shares the counters, so its starts and stops add to the same totals, but its
    // startTimes list begins empty.
    RefPtr<Action> clone() const override { return create(duration_, starts_, stops_); }
    RefPtr<Action> reverse() const override { return clone(); }
    std::vector<double> startTimes;

private:
    // Null until create() fills them in; a cue made without create() would crash on its first
    // start.
    int* starts_ = nullptr;
    int* stops_ = nullptr;
};

// One row of the table test: an action, the step it must end on and a check of the node
// afterwards.
struct FamilyCase {
    const char* name;
    std::function<RefPtr<Action>()> make;
    // The duration times 60, rounded up: 0.73 s is 43.8 steps, so 44. An instant action still
    // needs one step.
    int framesToFinish;                     // first step on which the action is done
    std::function<void(Node&)> expectEnd;   // the node when it is done
};

}  // namespace

// Gives each test a node at (100, 100) in a running scene. Expected positions below are worked
// from that start, so moving it breaks them.
class ActionTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto scene = Scene::create();
        node = Node::create();
        node->setContentSize({10, 10});
        node->setPosition(100, 100);
        scene->addChild(node);
        runScene(scene);
    }
    RefPtr<Node> node;
};

// Pins the end from both sides: the action must still be running one step before its time and be
// gone one step later, when the node is also checked.
TEST_F(ActionTest, EveryFamilyEndsInItsStateOnTime) {
    // The rows that change a value by an amount rely on the reset in the loop. MoveBy of (-50, 20)
    // from (100, 100) must give (50, 120), and ScaleBy of 3 from scale 1 must give 3.
    const FamilyCase cases[] = {
        {"MoveTo", [] { return RefPtr<Action>(MoveTo::create(0.5f, {200, 300})); }, 30,
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(200, 300)); }},
        {"MoveBy", [] { return RefPtr<Action>(MoveBy::create(0.25f, {-50, 20})); }, 15,
         [](Node& n) { EXPECT_NEAR(n.getPositionX(), 50, 1e-3); EXPECT_NEAR(n.getPositionY(), 120, 1e-3); }},
        {"ScaleTo uniform", [] { return RefPtr<Action>(ScaleTo::create(0.3f, 2)); }, 18,
         [](Node& n) { EXPECT_FLOAT_EQ(n.getScaleX(), 2); EXPECT_FLOAT_EQ(n.getScaleY(), 2); }},
        {"ScaleTo x/y (a card turned over)", [] { return RefPtr<Action>(ScaleTo::create(0.15f, -0.5f, 0.5f)); }, 9,
         [](Node& n) { EXPECT_FLOAT_EQ(n.getScaleX(), -0.5f); EXPECT_FLOAT_EQ(n.getScaleY(), 0.5f); }},
        {"ScaleBy", [] { return RefPtr<Action>(ScaleBy::create(0.2f, 3, 0.5f)); }, 12,
         [](Node& n) { EXPECT_FLOAT_EQ(n.getScaleX(), 3); EXPECT_FLOAT_EQ(n.getScaleY(), 0.5f); }},
        {"RotateTo", [] { return RefPtr<Action>(RotateTo::create(0.5f, 90)); }, 30,
         [](Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), 90); }},
        {"RotateTo x/y pair", [] { return RefPtr<Action>(RotateTo::create(0.5f, 20, -30)); }, 30,
         [](Node& n) { EXPECT_FLOAT_EQ(n.getRotationSkewX(), 20); EXPECT_FLOAT_EQ(n.getRotationSkewY(), -30); }},
        {"RotateBy", [] { return RefPtr<Action>(RotateBy::create(1, -30)); }, 60,
         [](Node& n) { EXPECT_FLOAT_EQ(n.getRotation(), -30); }},
        {"SkewTo", [] { return RefPtr<Action>(SkewTo::create(0.3f, -40, 25)); }, 18,
         [](Node& n) { EXPECT_FLOAT_EQ(n.getSkewX(), -40); EXPECT_FLOAT_EQ(n.getSkewY(), 25); }},
        {"SkewBy", [] { return RefPtr<Action>(SkewBy::create(0.3f, 15, 0)); }, 18,
         [](Node& n) { EXPECT_FLOAT_EQ(n.getSkewX(), 15); EXPECT_FLOAT_EQ(n.getSkewY(), 0); }},
        {"JumpBy in place lands where it started", [] { return RefPtr<Action>(JumpBy::create(0.4f, {0, 0}, 40, 1)); }, 24,
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(100, 100)); }},
        {"JumpTo with a negative height", [] { return RefPtr<Action>(JumpTo::create(0.5f, {300, 100}, -60, 3)); }, 30,
         [](Node& n) { EXPECT_NEAR(n.getPositionX(), 300, 1e-3); EXPECT_NEAR(n.getPositionY(), 100, 1e-3); }},
        {"FadeTo", [] { return RefPtr<Action>(FadeTo::create(0.5f, 100)); }, 30,
         [](Node& n) { EXPECT_EQ(n.getOpacity(), 100); }},
        {"FadeOut", [] { return RefPtr<Action>(FadeOut::create(0.2f)); }, 12,
         [](Node& n) { EXPECT_EQ(n.getOpacity(), 0); }},
        {"instant FadeTo", [] { return RefPtr<Action>(FadeTo::create(0, 254)); }, 1,
         [](Node& n) { EXPECT_EQ(n.getOpacity(), 254); }},
        {"TintTo", [] { return RefPtr<Action>(TintTo::create(0.5f, 209, 52, 132)); }, 30,
         [](Node& n) { EXPECT_EQ(n.getColor(), (Color3B{209, 52, 132})); }},
        {"DelayTime (a busy lock)", [] { return RefPtr<Action>(DelayTime::create(0.73f)); }, 44,
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(100, 100)); }},
        {"Hide", [] { return RefPtr<Action>(Hide::create()); }, 1, [](Node& n) { EXPECT_FALSE(n.isVisible()); }},
        {"Place", [] { return RefPtr<Action>(Place::create({5, 6})); }, 1,
         [](Node& n) { EXPECT_EQ(n.getPosition(), Vec2(5, 6)); }},
        {"Sequence adds up its parts", [] {
             // 0.25 + 0.25 + 0.5 s is 1 s, or 60 steps; the two moves each add 10 to a different
             // axis.
             return RefPtr<Action>(Sequence::create({MoveBy::create(0.25f, {10, 0}), DelayTime::create(0.25f),
                                                     MoveBy::create(0.5f, {0, 10})}));
         }, 60, [](Node& n) { EXPECT_NEAR(n.getPositionX(), 110, 1e-3); EXPECT_NEAR(n.getPositionY(), 110, 1e-3); }},
        {"Spawn lasts as long as its longest part", [] {
             // The parts run side by side, so the length is the larger of 0.4 s and 0.2 s: 24
             // steps. The shorter move must hold its end while the scale goes on.
             return RefPtr<Action>(Spawn::create({ScaleTo::create(0.4f, 1.5f), MoveTo::create(0.2f, {0, 0})}));
         }, 24, [](Node& n) { EXPECT_FLOAT_EQ(n.getScale(), 1.5f); EXPECT_EQ(n.getPosition(), Vec2(0, 0)); }},
        {"Repeat runs its inner action n times", [] { return RefPtr<Action>(Repeat::create(MoveBy::create(0.1f, {1, 0}), 5)); }, 30,
         [](Node& n) { EXPECT_NEAR(n.getPositionX(), 105, 1e-3); }},
        {"back-out easing ends on the target", [] { return RefPtr<Action>(EaseBackOut(ScaleTo::create(0.3f, 1))); }, 18,
         [](Node& n) { EXPECT_FLOAT_EQ(n.getScale(), 1); }},
        {"bounce-out easing ends on the target", [] { return RefPtr<Action>(EaseBounceOut(MoveTo::create(0.5f, {0, 50}))); }, 30,
         [](Node& n) { EXPECT_NEAR(n.getPositionY(), 50, 1e-3); }},
        {"ease-in over a sequence", [] {
             // The easing bends time over the whole 0.4 s chain, not over each move, yet both
             // moves must still arrive in full: 100 + 10 + 10.
             return RefPtr<Action>(EaseIn(Sequence::create({MoveBy::create(0.2f, {10, 0}), MoveBy::create(0.2f, {10, 0})}), 2));
         }, 24, [](Node& n) { EXPECT_NEAR(n.getPositionX(), 120, 1e-3); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Stops leftovers before the reset, so that a row that failed to end on time cannot go on
        // changing the node during the next one.
        node->stopAllActions();
        node->setPosition(100, 100);
        node->setScale(1);
        node->setRotation(0);
        node->setSkewX(0);
        node->setSkewY(0);
        node->setOpacity(255);
        node->setColor(Color3B::WHITE);
        node->setVisible(true);
        auto a = c.make();
        ASSERT_TRUE(a);
        node->runAction(a);
        // For the instant rows this is zero steps, so the next check shows that the action is
        // still listed as running straight after runAction.
        stepFrames(c.framesToFinish - 1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "finished early";
        stepFrames(1);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "not finished on time";
        c.expectEnd(*node);
    }
}

// A MoveTo inside a sequence must take its starting point when its turn comes, not when the
// sequence is run.
TEST_F(ActionTest, MidwayValuesAndToActionsReadTheirStartWhenTheyStart) {
    node->runAction(Sequence::create({DelayTime::create(0.5f), MoveTo::create(0.5f, {200, 100})}));
    advance(0.25);
    node->setPosition(0, 100);  // moved by hand before the move begins
    advance(0.5);               // halfway through the move
    // The move began at x = 0, so halfway to 200 is 100. Had it remembered the 100 from when the
    // sequence was run, this would be 150.
    EXPECT_NEAR(node->getPositionX(), 100, 1e-3);
    auto jump = JumpBy::create(1, {0, 0}, 40, 2);
    node->stopAllActions();
    node->setPosition(0, 0);
    node->runAction(jump);
    // Two jumps in 1 s take 0.5 s each, so the first peaks at 0.25 s.
    advance(0.25);  // the top of the first of two jumps
    EXPECT_NEAR(node->getPositionY(), 40, 1e-3);
}

TEST_F(ActionTest, BackOutOvershootsBeforeSettling) {
    node->setScale(0);
    node->runAction(EaseBackOut(ScaleTo::create(1, 1)));
    float peak = 0;
    for (int i = 0; i < 60; ++i) {
        stepFrames(1);
        // The overshoot lies somewhere between the ends, so the largest scale is gathered step by
        // step; the final value alone would not show it.
        peak = std::max(peak, node->getScale());
    }
    EXPECT_GT(peak, 1.05f);
    EXPECT_FLOAT_EQ(node->getScale(), 1);
}

TEST_F(ActionTest, SequenceHandsLeftoverTimeOnAndInstantsTakeNone) {
    // 0.11 s does not fall on a step: the move that follows must not lose the leftover
    bool called = false;
    // The callback writes to a local through a reference, so the sequence has to reach it before
    // this test returns.
    node->runAction(Sequence::create({DelayTime::create(0.11f), CallFunc::create([&] { called = true; }),
                                      MoveBy::create(0.1f, {12, 0})}));
    stepFrames(6);  // 0.1 s
    EXPECT_FALSE(called);
    stepFrames(1);  // 0.1167 s: the delay is over, the call runs at once, the move has 0.0067 s
    EXPECT_TRUE(called);
    // Seven steps are 0.11667 s, which leaves 0.00667 s of the 0.1 s move: about 6.7 percent of
    // 12, so x is near 100.8. A move that began from zero on the next step would still be at 100.
    EXPECT_NEAR(node->getPositionX(), 100 + 12 * (0.11666667f - 0.11f) / 0.1f, 1e-2);
    // the whole chain lasts 0.21 s: done on the step at 0.2167 s
    stepFrames(5);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    stepFrames(1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_NEAR(node->getPositionX(), 112, 1e-3);
}

TEST_F(ActionTest, DelayThenInstantFadeOpensALockOnTheSameStep) {
    node->runAction(Sequence::create({DelayTime::create(0.4f), FadeTo::create(0, 255)}));
    // Set after the action has been started, so the later jump to 255 can come from the fade
    // alone.
    node->setOpacity(254);
    // 0.4 s is 24 steps. On the 24th the delay ends and the zero-length fade must run within the
    // same step, not one step later.
    stepFrames(23);
    EXPECT_EQ(node->getOpacity(), 254);
    stepFrames(1);
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, RepeatStopsAndRestartsItsInnerActionEveryRound) {
    int starts = 0, stops = 0;
    auto cue = CountingCue::create(3, &starts, &stops);
    // The test keeps its own reference to the cue and reads its start times at the end, which
    // works because the repeat runs this very object and not a copy.
    node->runAction(Repeat::create(cue, 6));
    // The first round starts inside runAction, before time has moved.
    EXPECT_EQ(starts, 1);
    // At 9 s three rounds of 3 s have ended and the fourth has begun, hence four starts but three
    // stops. At 18 s the last round ends with no seventh start.
    advance(9);
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(stops, 3);
    advance(9);
    EXPECT_EQ(starts, 6);
    EXPECT_EQ(stops, 6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // each round began on time, 3 s apart
    ASSERT_EQ(cue->startTimes.size(), 6u);
    for (std::size_t i = 1; i < cue->startTimes.size(); ++i)
        EXPECT_NEAR(cue->startTimes[i] - cue->startTimes[i - 1], 3.0, 1e-3);
}

TEST_F(ActionTest, RepeatForeverRestartsForever) {
    int starts = 0, stops = 0;
    // The returned pointer is kept because this action does not end by itself and has to be
    // stopped by hand.
    auto* forever = node->runAction(RepeatForever::create(Sequence::create({CountingCue::create(0.5f, &starts, &stops),
                                                            RotateBy::create(0.5f, 30)})));
    advance(10);
    EXPECT_EQ(starts, 11) << "ten rounds done, the eleventh just begun";
    // Ten rounds of 30 degrees make 300. A restart that put the angle back to its first value
    // would leave it near 0.
    EXPECT_NEAR(std::fmod(node->getRotation(), 360.f), 300, 1e-2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(forever);  // before the counters go out of scope
    // Ten stops came from finished rounds, and the eleventh from stopping the cue just as its
    // round began.
    EXPECT_EQ(stops, 11);
}

// Stopping the outermost action must reach a cue buried in a sequence, a spawn and a repeat,
// whichever way the stop is asked for.
TEST_F(ActionTest, StoppingCascadesIntoEveryNestedAction) {
    struct Way {
        const char* name;
        std::function<void(Node&, Action*)> stop;
    };
    const Way ways[] = {
        {"stopAction", [](Node& n, Action* a) { n.stopAction(a); }},
        {"stopAllActions", [](Node& n, Action*) { n.stopAllActions(); }},
        {"stopActionByTag", [](Node& n, Action*) { n.stopActionByTag(7); }},
        {"removal with cleanup", [](Node& n, Action*) { n.removeFromParent(true); }},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.name);
        int starts = 0, stops = 0;
        auto cue = CountingCue::create(3, &starts, &stops);
        // The delay ends at 0.1 s, so at 1 s the cue is in its first 3 s round and both branches
        // of the spawn are active.
        auto nested = Sequence::create({DelayTime::create(0.1f),
                                        Spawn::create({Repeat::create(cue, 4), EaseOut(MoveBy::create(5, {1, 1}), 2)})});
        // The stopActionByTag row looks for this number; change them together.
        nested->setTag(7);
        // Each way gets its own scene and target, since the last one takes the target out of its
        // parent. The local reference keeps that node valid for the checks after its removal.
        auto scene = Scene::create();
        auto target = Node::create();
        scene->addChild(target);
        runScene(scene);
        target->runAction(nested);
        advance(1);
        ASSERT_EQ(starts, 1);
        ASSERT_EQ(stops, 0);
        w.stop(*target, nested);
        EXPECT_EQ(stops, 1) << "the running cue was not stopped";
        EXPECT_FALSE(cue->isRunningOnTarget());
        EXPECT_FALSE(nested->isRunningOnTarget());
        // Left running, the repeat would have begun a second round at 3.1 s, so these five seconds
        // would show a second start.
        advance(5);
        EXPECT_EQ(starts, 1);
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, AnActionStartedByATouchATimerOrAnActionMovesFromTheNextStep) {
    struct Case {
        const char* name;
        // sets up what starts the move; returns the steps until it has started it
        std::function<int(Node&, std::function<void()>)> arm;
    };
    const Case cases[] = {
        {"a touch",
         [this](Node& n, std::function<void()> start) {
             auto l = EventListenerTouchOneByOne::create();
             l->onTouchBegan = [start](Touch*, Event*) { start(); return true; };
             Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, &n);
             // The press calls the listener at once, without a step, which is why this row returns
             // 0 steps.
             press({0, 0});
             release({0, 0});
             return 0;
         }},
        // timers run before actions within a step
        {"a timer",
         [](Node& n, std::function<void()> start) {
             n.scheduleOnce([start](float) { start(); }, 0.1f, "start");
             // 0.1 s is six steps, so the callback runs during the sixth and the caller must not
             // step further before its first check.
             return 6;
         }},
        {"another action",
         [](Node& n, std::function<void()> start) {
             n.runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create(start)}));
             return 6;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = Scene::create();
        auto mover = Node::create();
        mover->setPosition(100, 100);
        scene->addChild(mover);
        runScene(scene);
        // The callbacks are stored with the node itself, so they capture a plain pointer: a
        // counted one would make the node keep itself alive. The mover variable holds the node for
        // the whole row.
        Node* m = mover.get();
        // The argument is worked out first, so arm() sets everything up before the steps it asks
        // for are taken.
        stepFrames(c.arm(*m, [m] { m->runAction(MoveBy::create(0.1f, {6, 0})); }));
        EXPECT_EQ(m->getPositionX(), 100) << "nothing moves on the step that started it";
        stepFrames(1);
        // Six units over six steps is one unit a step; x is 101 after the first, showing that the
        // move neither skipped a step nor got a head start.
        EXPECT_NEAR(m->getPositionX(), 101, 1e-3);
        stepFrames(5);
        EXPECT_NEAR(m->getPositionX(), 106, 1e-3);
        EXPECT_EQ(m->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionTest, RepeatsCarryLeftoverTimeAcrossRounds) {
    // a round of 0.11 s is 6.6 steps: a repeat that dropped each round's overshoot would lag a
    // little more every round
    struct Case {
        const char* name;
        std::function<RefPtr<Action>()> make;
        int doneAtStep;  // 0: never
    };
    const Case cases[] = {
        {"Repeat", [] { return RefPtr<Action>(Repeat::create(MoveBy::create(0.11f, {11, 0}), 3)); }, 20},
        {"RepeatForever", [] { return RefPtr<Action>(RepeatForever::create(MoveBy::create(0.11f, {11, 0}))); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        node->stopAllActions();
        node->setPosition(100, 100);
        node->runAction(c.make());
        // Forty steps are 0.667 s, which takes the endless repeat past six round ends, enough for
        // a small loss per round to add up.
        for (int s = 1; s <= 40; ++s) {
            stepFrames(1);
            // Three rounds last 0.33 s, or 19.8 steps, so the finite repeat is done on step 20 and
            // rests at 133. At step 7 both rows expect 111.67; dropping the leftover of the first
            // round would give 111.
            bool done = c.doneAtStep && s >= c.doneAtStep;
            ASSERT_EQ(node->getNumberOfRunningActions(), done ? 0u : 1u) << "step " << s;
            // one steady speed of 100 a second across the rounds
            float want = done ? 133 : 100 + 100 * s / 60.f;
            ASSERT_NEAR(node->getPositionX(), want, 1e-2) << "step " << s;
        }
    }
}

TEST_F(ActionTest, RotateToTakesTheShorterTurn) {
    struct Case {
        float from, to;
        // For 750 to 60 the start is the same direction as 30, so halfway is 45. For -100 to 100
        // the shorter turn goes down by 160, through -180, which equals 180.
        float midway;  // the angle half way through, up to whole turns
    };
    const Case cases[] = {
        {350, 10, 0},     // up across 360
        {10, 350, 0},     // down across 0
        {0, 270, 315},    // a quarter back, not three forward
        {0, -270, 45},
        {750, 60, 45},    // a node that has turned twice already
        {-100, 100, 180}, // across 180
    };
    // the difference of two angles as a turn between -180 and 180
    auto apart = [](float a, float b) { return std::remainder(a - b, 360.f); };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        node->stopAllActions();
        node->setRotation(c.from);
        node->runAction(RotateTo::create(0.5f, c.to));
        stepFrames(15);
        EXPECT_NEAR(apart(node->getRotation(), c.midway), 0, 1e-2) << node->getRotation();
        stepFrames(15);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_NEAR(apart(node->getRotation(), c.to), 0, 1e-2) << node->getRotation();
    }
}

TEST_F(ActionTest, RemoveSelfInASequenceFreesTheNodeAndStopsTheRest) {
    // Taken before the node and its actions exist, so an equal count at the end means that they
    // have been released.
    std::int64_t before = liveRefs();
    bool after = false;
    {
        // Created in an inner scope so that the test's own reference is gone before the action
        // removes the node; otherwise the final count would still include it.
        auto doomed = Node::create();
        node->addChild(doomed);
        doomed->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(),
                                            CallFunc::create([&] { after = true; })}));
    }
    advance(0.5);
    EXPECT_TRUE(node->getChildren().empty());
    EXPECT_FALSE(after) << "the node's remaining actions stop when it is cleaned up";
    EXPECT_EQ(liveRefs(), before);
}

TEST_F(ActionTest, UnusableDurationsGiveNoAction) {
    EXPECT_FALSE(MoveTo::create(-1, {0, 0}));
    // NaN is worth its own check because it compares false with everything, so a plain test for
    // less than zero would let it through.
    EXPECT_FALSE(DelayTime::create(std::nanf("")));
    // Zero is a valid duration, needed for instant steps inside a sequence.
    EXPECT_TRUE(DelayTime::create(0));
}

TEST_F(ActionTest, RunningOneActionOnTwoNodesRunsACopy) {
    auto other = Node::create();
    node->addChild(other);
    auto move = MoveBy::create(0.1f, {10, 0});
    node->runAction(move);
    // The first run is still using the action for its own target, so the second must return a
    // different object with its own progress.
    Action* second = other->runAction(move);
    EXPECT_NE(second, move.get());
    advance(0.1);
    EXPECT_NEAR(node->getPositionX(), 110, 1e-3);
    // Position is relative to the parent: the child goes from 0 to 10 and does not show the
    // parent's own move.
    EXPECT_NEAR(other->getPositionX(), 10, 1e-3);
}

TEST_F(ActionTest, PausedNodeHoldsItsActions) {
    node->runAction(MoveBy::create(0.5f, {30, 0}));
    advance(0.25);
    node->pause();
    // Far longer than the 0.25 s left, so an action that kept counting while paused would already
    // be at 130.
    advance(1);
    EXPECT_NEAR(node->getPositionX(), 115, 1e-3);
    node->resume();
    advance(0.25);
    EXPECT_NEAR(node->getPositionX(), 130, 1e-3);
}

TEST_F(ActionTest, EasingCurvesStartAndEndOnTheirEnds) {
    using Curve = float (*)(float, float);
    const std::pair<const char*, Curve> curves[] = {
        {"linear", ease::linear}, {"backOut", ease::backOut}, {"bounceOut", ease::bounceOut},
        {"scrollOut", ease::scrollOut}};
    for (auto [name, f] : curves) {
        // The second argument is spelled out because a call through a function pointer cannot use
        // default arguments, unlike the direct scrollOut call below.
        EXPECT_NEAR(f(0, 0), 0, 1e-5) << name;
        EXPECT_NEAR(f(1, 0), 1, 1e-5) << name;
    }
    // The second argument is the power: 0.5 squared is 0.25, and going out, 0.25 to the power of
    // one half is 0.5.
    EXPECT_FLOAT_EQ(ease::in(0.5f, 2), 0.25f);
    EXPECT_FLOAT_EQ(ease::out(0.25f, 2), 0.5f);
    EXPECT_GT(ease::scrollOut(0.5f), 0.5f) << "a timed scroll slows down at the end";
}

TEST_F(ActionTest, AnimateShowsEachFrameInTurnAndCanRestoreTheImage) {
    for (const char* f : {"f1.png", "f2.png", "f3.png"})
        ASSERT_TRUE(Image::filled(4, 4, Color4B::WHITE).savePng(writableDir() + f));
    // The still image is 8 by 8 and the frames are 4 by 4, so the size check later can tell a real
    // restore from a changed name.
    ASSERT_TRUE(Image::filled(8, 8, Color4B::BLACK).savePng(writableDir() + "still.png"));
    auto sprite = Sprite::create("still.png");
    node->addChild(sprite);
    std::vector<std::string> seen;
    auto record = [&] {
        // Adds a name only when it differs from the last one, so the six steps a frame stays up
        // become one entry.
        if (seen.empty() || seen.back() != sprite->getFileName()) seen.push_back(sprite->getFileName());
    };
    sprite->runAction(Animate::create({"f1.png", "f2.png", "f3.png"}, 0.1f, 2, /*restoreOriginal*/ true));
    // Three frames of 0.1 s played twice are 0.6 s, or 36 steps. The original image must be back
    // on the last of them to appear in the list.
    for (int i = 0; i < 36; ++i) {
        stepFrames(1);
        record();
    }
    std::vector<std::string> want = {"f1.png", "f2.png", "f3.png", "f1.png", "f2.png", "f3.png", "still.png"};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8)) << "the size follows the image";
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // without restoring, the last frame stays; stopping midway with restoring puts the image back
    sprite->runAction(Animate::create({"f1.png", "f2.png"}, 0.1f));
    advance(0.2);
    EXPECT_EQ(sprite->getFileName(), "f2.png");
    // What gets restored is the image showing when this action starts, f2.png left by the run
    // before, and not the sprite's first image.
    sprite->runAction(Animate::create({"f3.png", "f1.png"}, 0.1f, 5, true));
    // 0.15 s falls in the second frame of the first round, so stopping here interrupts the
    // animation.
    advance(0.15);
    EXPECT_EQ(sprite->getFileName(), "f1.png");
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getFileName(), "f2.png");
}

TEST_F(ActionTest, NodeNobodyHoldsYetSurvivesItsOwnActionsAndTimers) {
    // the way a screen is built: made bare, initialised (running actions), then handed over
    auto* bare = new Node;
    // The node has no counted owner yet, so references the engine takes and drops while running
    // its actions and timers must not end up deleting it.
    bare->runAction(Sequence::create({DelayTime::create(0.05f), CallFunc::create([] {})}));
    bare->scheduleOnce([](float) {}, 0, "soon");
    // Five steps are 0.083 s, past both the 0.05 s sequence and the timer, so both have finished
    // before the node gets an owner.
    stepFrames(5);
    RefPtr<Node> owner(bare);
    EXPECT_EQ(owner->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(owner->isScheduled("soon"));
}

// An action may hold the last reference to its own node (a call that keeps its screen): when that
// action ends, the node dies and its destructor stops the node's other actions while the action
// manager is still tidying away the one that ended.
TEST_F(ActionTest, AnActionHoldingTheLastReferenceToItsNodeMayEndInAnyWay) {
    // Being constexpr, it can be used in the lambdas below without being captured.
    constexpr int kHolderTag = 7;
    struct Case {
        const char* name;
        std::function<void(Node* doomed, Action* holder)> end;  // nullptr: it runs to its end
    };
    const Case cases[] = {
        {"run to its end", nullptr},
        {"stopped", [](Node* n, Action* a) { n->stopAction(a); }},
        {"stopped by tag", [](Node* n, Action*) { n->stopActionByTag(kHolderTag); }},
        {"stopped with all of its node's", [](Node* n, Action*) { n->stopAllActions(); }},
        {"stopped by another action during a step",
         [this](Node* n, Action*) {
             // The call runs on the other node during the next step, so the holder is stopped
             // while the action manager is going through its actions.
             node->runAction(CallFunc::create([n] { n->stopActionByTag(kHolderTag); }));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool gone = false;
        // the doomed node's actions lie between another node's, so the list moves when they go
        node->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        auto doomed = make<WatchedNode>(&gone);
        doomed->runAction(MoveBy::create(10, {100, 0}));
        RefPtr<Node> keep(doomed);
        // The lambda's copy of keep is what holds the node. Rows that stop the holder use 10 s so
        // it is still running at that point; the row that runs to its end uses 0.05 s, or three
        // steps.
        auto holder = Sequence::create({DelayTime::create(c.end ? 10.f : 0.05f), CallFunc::create([keep] {})});
        keep.reset();
        holder->setTag(kHolderTag);
        Action* running = doomed->runAction(holder);
        doomed->runAction(RepeatForever::create(ScaleBy::create(1, 2)));
        node->runAction(MoveBy::create(10, {0, 100}));
        Node* raw = doomed.get();
        // From here the running sequence is the node's last owner. Both local references must go,
        // or the node would outlive the action and the case would not arise.
        holder.reset();
        doomed.reset();
        stepFrames(1);
        // Fatal on purpose: the stop below goes through the raw pointer, which is valid only while
        // the node lives.
        ASSERT_FALSE(gone);
        if (c.end) c.end(raw, running);
        stepFrames(5);
        EXPECT_TRUE(gone) << "the node went with its last holder";
        // The position is not reset between rows, so movement is measured from a fresh reading
        // instead of a fixed value.
        const Vec2 before = node->getPosition();
        stepFrames(3);
        EXPECT_EQ(node->getNumberOfRunningActions(), 2u) << "the other node's actions run on";
        EXPECT_GT(node->getPosition().y, before.y);
        // Counts across the whole manager: the other node's rotation and move make two, so the
        // dead node's move and scaling must have been dropped as well.
        EXPECT_EQ(Director::instance().getActionManager().numberOfRunningActions(), 2u);
        // Clears the surviving node so that the next row's count of two starts from none.
        node->stopAllActions();
    }
}
