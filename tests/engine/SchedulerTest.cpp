#include <gtest/gtest.h>

#include "GameTest.h"
#include "WatchedNode.h"

using namespace engine;

class SchedulerTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto scene = Scene::create();
        node = Node::create();
        scene->addChild(node);
        runScene(scene);
    }
    // Game times (rounded to whole steps) at which a callback ran.
    std::function<void(float)> recorder() {
        // Rounding is needed because game time is a fraction: a value just under 30 steps would
        // otherwise be cut to 29.
        return [this](float) { runs.push_back(static_cast<int>(std::lround(now() * 60))); };
    }
    int step() const { return static_cast<int>(std::lround(now() * 60)); }

    RefPtr<Node> node;
    std::vector<int> runs;  // in steps since the reset
};

TEST_F(SchedulerTest, OnceIntervalAndRepeat) {
    // The repeat field counts the runs after the first, so 2 means three runs.
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        std::vector<int> want;  // steps after scheduling on which it runs
    };
    const Case cases[] = {
        {"once on the next step", 0, 0, 0, {1}},
        {"once after a delay", 0, 0, 0.1f, {6}},
        {"every step, three times", 0, 2, 0, {1, 2, 3}},
        {"an interval, repeat 2 = three runs", 0.5f, 2, 0, {30, 60, 90}},
        {"a first delay, then the interval", 1.0f, 1, 0.25f, {15, 75}},
        // 0.11 s is 6.6 steps: each run keeps what it overshot, so the third falls on step 20, not 21
        {"an interval off the step grid carries its leftover", 0.11f, 2, 0, {7, 14, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        runs.clear();
        // The clock runs on from case to case, so each run is later compared relative to this
        // step.
        int start = step();
        node->schedule(recorder(), c.interval, c.repeat, c.delay, "t");
        // Three seconds are 180 steps, twice the 90 that the longest case needs.
        advance(3);
        EXPECT_FALSE(node->isScheduled("t")) << "a finished timer is gone";
        std::vector<int> got;
        for (int r : runs) got.push_back(r - start);
        EXPECT_EQ(got, c.want);
    }
}

TEST_F(SchedulerTest, ForeverUntilCancelled) {
    node->schedule(recorder(), 0.5f, "tick");
    // Two seconds at half a second each give runs on steps 30, 60, 90 and 120.
    advance(2);
    EXPECT_EQ(runs.size(), 4u);
    node->unschedule("tick");
    advance(2);
    EXPECT_EQ(runs.size(), 4u);
    EXPECT_FALSE(node->isScheduled("tick"));
}

TEST_F(SchedulerTest, AKeyReplacesTheEarlierCallback) {
    int first = 0, second = 0;
    node->scheduleOnce([&](float) { ++first; }, 0.5f, "next");
    node->scheduleOnce([&](float) { ++second; }, 0.5f, "next");
    advance(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(SchedulerTest, ChangingTimersInsideACallbackIsSafe) {
    int chained = 0, other = 0;
    node->schedule([&](float) { ++other; }, 0, "other");
    node->scheduleOnce(
        [&](float) {
            node->unschedule("other");
            // a new timer from inside a callback counts from the next step
            node->scheduleOnce([&](float) { ++chained; }, 0, "chained");
            node->scheduleOnce([&](float) { ++chained; }, 0, "self-replace");
        },
        0.1f, "first");
    // The delay of 0.1 s is six steps, so this ends on the very step in which the first callback
    // runs; the two timers it started are due one step later.
    stepFrames(6);
    // Read after the cancel instead of expecting 6, since the count depends on which of the two
    // timers ran first in that step.
    int otherAtCancel = other;
    EXPECT_EQ(chained, 0);
    stepFrames(1);
    EXPECT_EQ(chained, 2);
    stepFrames(5);
    EXPECT_EQ(other, otherAtCancel);
    // a callback that cancels itself
    int self = 0;
    node->schedule([&](float) { ++self; node->unschedule("me"); }, 0, "me");
    stepFrames(3);
    EXPECT_EQ(self, 1);
}

TEST_F(SchedulerTest, TimerStartedByATouchCountsFromTheNextStep) {
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        node->scheduleOnce(recorder(), 0.4f, "later");
        return true;
    };
    Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, node);
    int start = step();
    press({0, 0});
    advance(1);
    ASSERT_EQ(runs.size(), 1u);
    // 0.4 s is 24 steps; the step during which the touch arrives is not counted as time already
    // waited.
    EXPECT_EQ(runs[0] - start, 24);
}

TEST_F(SchedulerTest, PauseHoldsTimersAndUpdates) {
    struct Ticker : Node {
        int updates = 0;
        void update(float) override { ++updates; }
    };
    auto t = make<Ticker>();
    node->addChild(t);
    t->scheduleUpdate();
    t->schedule(recorder(), 0, "every");
    stepFrames(3);
    t->pause();
    stepFrames(3);
    t->resume();
    stepFrames(3);
    // Three steps before the pause and three after: those missed in between are not made up.
    EXPECT_EQ(t->updates, 6);
    EXPECT_EQ(runs.size(), 6u);
    t->unscheduleUpdate();
    stepFrames(1);
    EXPECT_EQ(t->updates, 6);
}

TEST_F(SchedulerTest, CallbacksOfACleanedUpNodeStop) {
    int calls = 0;
    auto doomed = Node::create();
    node->addChild(doomed);
    doomed->schedule([&](float) { ++calls; }, 0, "t");
    doomed->scheduleOnce([&](float) { ++calls; }, 1, "once");
    stepFrames(2);
    // The local reference still holds the node, so leaving the parent is what stops both timers.
    // The repeating one ran twice, and the other was not due until step 60.
    node->removeChild(doomed);
    advance(2);
    EXPECT_EQ(calls, 2);
}

// A callback may hold the last reference to its own node (or, with no node, to a screen, as a
// photo being saved does): when its timer ends, the node dies, and its destructor drops the node's
// other timers while the scheduler is still tidying away the one that ended.
TEST_F(SchedulerTest, ATimerHoldingTheLastReferenceToItsNodeMayEndInAnyWay) {
    Scheduler& scheduler = Director::instance().getScheduler();
    struct Case {
        const char* name;
        bool ownTarget;                          // the timer is the node's own, else it has no node
        std::function<void(Node* doomed)> end;   // nullptr: it ends by running its last time
    };
    const Case cases[] = {
        {"its own, run for the last time", true, nullptr},
        {"no node's, run for the last time", false, nullptr},
        {"cancelled by key", true, [](Node* n) { n->unschedule("holder"); }},
        {"no node's, cancelled by key",
         false, [&](Node*) { scheduler.unschedule("holder", nullptr); }},
        {"replaced under its key", true, [](Node* n) { n->scheduleOnce([](float) {}, 0, "holder"); }},
        {"every timer of its node dropped", true, [](Node* n) { n->unscheduleAllCallbacks(); }},
        {"cancelled by another callback during a step", true,
         [this](Node* n) { node->scheduleOnce([n](float) { n->unschedule("holder"); }, 0, "canceller"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool gone = false;
        int bystanderRuns = 0, doomedRuns = 0;
        // the doomed node's timers lie between other nodes' timers, so the list moves when they go
        node->schedule([&](float) { ++bystanderRuns; }, 0, "before");
        auto doomed = make<WatchedNode>(&gone);
        for (const char* key : {"a", "b", "c"}) doomed->schedule([&](float) { ++doomedRuns; }, 0, key);
        scheduler.scheduleOnce([keep = RefPtr<Node>(doomed)](float) {}, c.ownTarget ? doomed.get() : nullptr,
                               c.end ? 10.f : 0.05f, "holder");
        node->schedule([&](float) { ++bystanderRuns; }, 0, "after");
        Node* raw = doomed.get();
        doomed.reset();
        stepFrames(1);
        ASSERT_FALSE(gone);
        if (c.end) c.end(raw);
        stepFrames(5);
        EXPECT_TRUE(gone) << "the node went with its last holder";
        const int doomedAtEnd = doomedRuns, bystandersAtEnd = bystanderRuns;
        stepFrames(3);
        EXPECT_EQ(doomedRuns, doomedAtEnd) << "nothing of the dead node runs";
        EXPECT_EQ(bystanderRuns, bystandersAtEnd + 6) << "every other timer runs on, once a step";
        EXPECT_EQ(scheduler.timerCount(), 2u);
        node->unscheduleAllCallbacks();
    }
}
