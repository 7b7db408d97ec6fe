#include <gtest/gtest.h>

#include "GameTest.h"

using namespace engine;

namespace {

// A scene that tells when it enters, leaves and dies.
class WatchedScene : public Scene {
public:
    // The log is borrowed and even the destructor writes to it, so it has to outlive the scene.
    static RefPtr<WatchedScene> create(std::vector<std::string>* log, std::string name) {
        auto s = make<WatchedScene>();
        s->init();
        s->log_ = log;
        s->name_ = std::move(name);
        return s;
    }
    ~WatchedScene() override { log_->push_back(name_ + ":freed"); }
    // Logs after the base class has entered, while onExit logs before it leaves, so both entries
    // fall while the scene is active.
    void onEnter() override {
        Scene::onEnter();
        log_->push_back(name_ + ":enter");
    }
    void onExit() override {
        log_->push_back(name_ + ":exit");
        Scene::onExit();
    }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

// Counts draws and clips, and keeps the alpha of the last plain-colour quad.
class CountingRenderer final : public Renderer {
public:
    void beginFrame() override { ++frames; }
    // A quad without a texture is what a fade draws over the scenes; the alpha of its first vertex
    // stands for the whole quad. Textured drawing leaves the value alone, and -1 means none was
    // drawn yet.
    void drawTriangles(Texture* tex, const std::vector<Vertex>& v, const std::vector<int>&, BlendFunc) override {
        ++draws;
        if (!tex && !v.empty()) lastQuadAlpha = v[0].color.a;
    }
    void pushClip(const Rect&) override { ++clips; }
    void popClip() override {}
    void beginTarget(Texture*) override {}
    void clearTarget(Color4F) override {}
    void endTarget() override {}
    // The same 768 by 1024 that the letterbox test sets as design size.
    [[nodiscard]] Rect currentTargetRect() const override { return {0, 0, 768, 1024}; }
    [[nodiscard]] Image readTarget(Texture*) override { return {}; }
    int draws = 0, clips = 0, lastQuadAlpha = -1, frames = 0;
};

}  // namespace

class DirectorTest : public GameTest {
protected:
    // outlives every scene of a test (scenes still running are torn down after the test body)
    std::vector<std::string> log;

    // A busy scene: nested nodes, endless actions, a sequence whose callback holds a node, timers
    // and listeners of both kinds.
    RefPtr<Scene> busyScene() {
        auto scene = Scene::create();
        auto layer = Layer::create();
        scene->addChild(layer);
        for (int i = 0; i < 5; ++i) {
            auto n = Node::create();
            n->setContentSize({10, 10});
            layer->addChild(n, i);
            n->runAction(RepeatForever::create(Sequence::create({RotateBy::create(1, -30), RotateBy::create(1, 30)})));
            // The callbacks below each hold the node they are attached to. Such a reference goes
            // only when the action, timer or listener itself is dropped, so a scene that is merely
            // let go of without cleanup would leave its nodes alive.
            RefPtr<Node> held = n;
            // At 100 s this never finishes within a test, so it is cleanup and not the end of the
            // action that has to free the callback.
            n->runAction(Sequence::create({DelayTime::create(100), CallFunc::create([held] { held->setVisible(false); })}));
            n->schedule([held](float) { held->setScale(2); }, 0.5f, "pulse");
            auto touch = EventListenerTouchOneByOne::create();
            touch->onTouchBegan = [held](Touch*, Event*) { return true; };
            Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touch, n);
        }
        auto keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [](KeyCode, Event*) {};
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, layer);
        layer->scheduleOnce([](float) {}, 50, "later");
        return scene;
    }
};

TEST_F(DirectorTest, ReplacingTheSceneFreesEverythingOfTheOldOne) {
    // a touch is in flight when the scene goes; through a transition its end arrives while input
    // is off, and the old scene's listener it was claimed by must not outlive the scene
    const std::pair<const char*, bool> ways[] = {{"at once", false}, {"through a fade", true}};
    for (auto [name, fade] : ways) {
        SCOPED_TRACE(name);
        // Drops the scene left by the previous pass, so that before counts no scene at all.
        Director::instance().reset();
        std::int64_t before = liveRefs();
        runScene(busyScene());
        // The old scene's listener claims this touch, and the release comes only after the switch
        // step, when that scene is gone or a fade has input switched off.
        press({5, 5});
        advance(1);
        EXPECT_GT(liveRefs(), before + 20);
        auto& d = Director::instance();
        EXPECT_GT(d.getActionManager().numberOfRunningActions(), 0u);
        auto next = Scene::create();
        if (fade) d.replaceScene(TransitionFade::create(0.5f, next));
        else d.replaceScene(next);
        // From here the director or the transition is the only owner of the new scene.
        next.reset();
        stepFrames(1);
        release({5, 5});
        // Outlasts the fade of 0.5 s, so the transition, a scene of its own, must be gone as well
        // for the count to be before + 1.
        advance(1);
        EXPECT_EQ(liveRefs(), before + 1) << "only the new scene is left";
        EXPECT_EQ(d.getActionManager().numberOfRunningActions(), 0u);
        EXPECT_EQ(d.getScheduler().timerCount(), 0u);
        EXPECT_EQ(d.getEventDispatcher().listenerCount(), 0u);
    }
}

TEST_F(DirectorTest, ReplacementTakesEffectAtTheNextStepAndTheOldSceneGoesAfterTheNewEnters) {
    runScene(WatchedScene::create(&log, "A"));
    Director::instance().replaceScene(WatchedScene::create(&log, "B"));
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter"})) << "nothing happens until the next step";
    stepFrames(1);
    // The old scene leaves before the new one enters but is freed only afterwards, so whatever
    // both use is not dropped in between.
    EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "A:exit", "B:enter", "A:freed"}));
}

TEST_F(DirectorTest, TransitionKeepsBothScenesUntilItEndsWithInputOff) {
    struct Case {
        const char* name;
        std::function<RefPtr<Scene>(Scene*)> make;
    };
    const Case cases[] = {
        {"fade through black", [](Scene* s) { return RefPtr<Scene>(TransitionFade::create(1, s)); }},
        {"fade through a colour", [](Scene* s) { return RefPtr<Scene>(TransitionFade::create(1, s, Color3B::WHITE)); }},
        {"tiled fade", [](Scene* s) { return RefPtr<Scene>(TransitionFadeTR::create(1, s)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Resetting frees the scene of the previous pass, which writes to the log, so the log is
        // cleared after it and not before.
        Director::instance().reset();
        log.clear();
        int touches = 0;
        auto a = WatchedScene::create(&log, "A");
        runScene(a);
        auto b = WatchedScene::create(&log, "B");
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&](Touch*, Event*) { ++touches; return true; };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, b);
        int ticks = 0;
        a->schedule([&](float) { ++ticks; }, 0, "tick");  // the old scene keeps running meanwhile
        Director::instance().replaceScene(c.make(b));
        // The test gives up its own references, otherwise the entry A:freed could not appear when
        // the transition ends.
        a.reset();
        b.reset();
        stepFrames(1);
        EXPECT_TRUE(Director::instance().isInTransition());
        // Both scenes are entered at once: A has no exit entry until the transition is over.
        EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "B:enter"}));
        press({1, 1});
        release({1, 1});
        EXPECT_EQ(touches, 0) << "input is off during a transition";
        // With the switch step this makes 59 of the 60 steps of one second, so the transition has
        // to be still running.
        stepFrames(58);
        EXPECT_TRUE(Director::instance().isInTransition());
        EXPECT_GE(ticks, 58);
        stepFrames(1);  // one second after the switch
        EXPECT_FALSE(Director::instance().isInTransition());
        EXPECT_EQ(log, (std::vector<std::string>{"A:enter", "B:enter", "A:exit", "A:freed"}));
        // WatchedScene overrides no typeName, so B answers with its base class's name.
        EXPECT_EQ(runningScene()->typeName(), std::string("Scene"));
        press({1, 1});
        EXPECT_EQ(touches, 1) << "input is back after the transition";
        release({1, 1});
    }
}

TEST_F(DirectorTest, FadeDrawsAColourThatRisesThenFalls) {
    auto* r = new CountingRenderer;
    // The director owns the renderer now; r stays valid for as long as it is not replaced or
    // reset.
    Director::instance().setRenderer(std::unique_ptr<Renderer>(r));
    runScene(Scene::create());
    Director::instance().replaceScene(TransitionFade::create(1, Scene::create()));
    stepFrames(15);  // a quarter of the way: half covered
    // The colour rises for 0.5 s and falls for 0.5 s. After 0.25 s it is at 255 / 2, about 128.
    // One step changes it by 8.5, so a tolerance of 2 also catches a fade that runs a step early
    // or late.
    EXPECT_NEAR(r->lastQuadAlpha, 128, 2);
    stepFrames(15);  // the middle: fully covered
    EXPECT_NEAR(r->lastQuadAlpha, 255, 2);
    stepFrames(15);
    EXPECT_NEAR(r->lastQuadAlpha, 128, 2);
}

TEST_F(DirectorTest, TiledFadeUncoversFromTheBottomLeft) {
    auto* r = new CountingRenderer;
    Director::instance().setRenderer(std::unique_ptr<Renderer>(r));
    runScene(Scene::create());
    Director::instance().replaceScene(TransitionFadeTR::create(1, Scene::create()));
    std::vector<int> clipsPerFrame;
    for (int i = 0; i < 60; ++i) {
        // clips is a running total, so the difference gives one frame's share. The old scene is
        // drawn in clipped pieces, and fewer clips mean that less of it is left.
        int before = r->clips;
        stepFrames(1);
        clipsPerFrame.push_back(r->clips - before);
    }
    EXPECT_GE(clipsPerFrame.front(), 16) << "at first the old scene covers every row";
    EXPECT_EQ(clipsPerFrame.back(), 0) << "at the end nothing of the old scene is left";
    EXPECT_GT(clipsPerFrame[10], clipsPerFrame[50]);
}

TEST_F(DirectorTest, ResetLeavesACleanDirector) {
    runScene(busyScene());
    Director::instance().setRenderer(std::make_unique<CountingRenderer>());
    advance(1);
    // Renderer, running scene, clock and stopped flag are all changed before the reset, so each
    // check below has something to find undone.
    Director::instance().stopAnimation();
    Director::instance().reset();
    auto& d = Director::instance();
    EXPECT_EQ(d.getRunningScene(), nullptr);
    EXPECT_EQ(d.getTotalTime(), 0);
    EXPECT_EQ(d.getTotalFrames(), 0u);
    EXPECT_FALSE(d.isAnimationStopped());
    EXPECT_EQ(d.getActionManager().numberOfRunningActions(), 0u);
    EXPECT_EQ(d.getScheduler().timerCount(), 0u);
    EXPECT_EQ(d.getEventDispatcher().listenerCount(), 0u);
    EXPECT_NE(dynamic_cast<NullRenderer*>(&d.getRenderer()), nullptr);
}

TEST_F(DirectorTest, StoppedLoopDoesNotStep) {
    runScene(Scene::create());
    auto& d = Director::instance();
    d.stopAnimation();
    d.step();
    EXPECT_EQ(d.advanceRealTime(1.0), 0);
    // That one step was counted before the loop stopped. Neither step() nor the second of real
    // time may add to it.
    EXPECT_EQ(d.getTotalFrames(), 1u);
    d.startAnimation();
    d.step();
    EXPECT_EQ(d.getTotalFrames(), 2u);
}

TEST_F(DirectorTest, RealTimeRunsWholeStepsAndCarriesTheRest) {
    auto& d = Director::instance();
    runScene(Scene::create());
    std::uint64_t start = d.getTotalFrames();
    // Steps are 1/60 s long and real time is saved up until it fills one. 0.05 s gives three, 0.01
    // s is less than the 0.0167 s needed, and the next 0.01 s makes 0.02 s, which gives one and
    // leaves 0.0033 s.
    EXPECT_EQ(d.advanceRealTime(0.05), 3);   // 3 steps, 0 left
    EXPECT_EQ(d.advanceRealTime(0.01), 0);
    EXPECT_EQ(d.advanceRealTime(0.01), 1);   // 0.02 s gathered
    EXPECT_EQ(d.getTotalFrames() - start, 4u);
    // The game clock counts steps and not the 0.07 s fed in, so it lags by what is still saved up.
    EXPECT_NEAR(d.getTotalTime(), double(d.getTotalFrames()) / 60.0, 1e-9);
}

TEST_F(DirectorTest, TheFrameIsAPortraitLetterboxAndTheWindowsEdgesMapToTheDesignEdges) {
    struct Case {
        Size window;
        Rect frame;             // where the frame lies in the window (origin top left)
        Vec2 edge, designEdge;  // a window point on the frame's edge, and where it lands
        Vec2 bar;               // a point in the bars (none for an exact 3:4 window)
    };
    // The frame is the largest 3:4 rectangle centred in the window. 1280 by 1024 fits 768 by 1024
    // with bars of (1280 - 768) / 2 = 256; 600 by 1000 fits 600 by 800 with bars of 100. Window y
    // runs down and design y runs up, so the frame's top left corner lands on (0, 1024).
    const Case cases[] = {
        {{576, 768}, {0, 0, 576, 768}, {576, 768}, {768, 0}, {-1, -1}},           // 3:4: no bars
        {{1280, 1024}, {256, 0, 768, 1024}, {256, 0}, {0, 1024}, {100, 500}},      // wide: bars left and right
        {{1280, 1024}, {256, 0, 768, 1024}, {1024, 1024}, {768, 0}, {1200, 10}},
        {{600, 1000}, {0, 100, 600, 800}, {0, 100}, {0, 1024}, {300, 50}},       // tall: bars above and below
        {{600, 1000}, {0, 100, 600, 800}, {600, 900}, {768, 0}, {300, 950}},
    };
    auto& d = Director::instance();
    runScene(Scene::create());
    int began = 0;
    Vec2 heard;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        ++began;
        heard = t->getLocation();
        return true;
    };
    // A fixed priority ties the listener to no node, so it hears each touch that gets through,
    // wherever it lands.
    d.getEventDispatcher().addEventListenerWithFixedPriority(l, 1);
    for (const Case& c : cases) {
        d.setFrameSize(c.window);
        d.setDesignResolutionSize(768, 1024, ResolutionPolicy::ExactFit);
        EXPECT_EQ(d.getFrameRectInView(), c.frame);
        EXPECT_EQ(d.getFrameSize(), c.frame.size) << "the game sees a portrait frame";
        EXPECT_EQ(d.convertToGL(c.edge), c.designEdge);
        EXPECT_EQ(d.convertToUI(c.designEdge), c.edge);
        began = 0;
        // These points lie exactly on the border, the far right and bottom ones included, so the
        // test for being inside the frame must count both ends.
        d.handleTouchBegan(0, c.edge);
        d.handleTouchEnded(0, c.edge);
        EXPECT_EQ(began, 1) << "a touch on the frame's edge is the game's";
        EXPECT_EQ(heard, c.designEdge);
        // A negative x marks the window that has no bars to touch.
        if (c.bar.x < 0) continue;
        began = 0;
        d.handleTouchBegan(0, c.bar);
        d.handleTouchEnded(0, c.bar);
        EXPECT_EQ(began, 0) << "a touch in the bars is nobody's";
    }
}

// What the app presents: a frame after every step that drew one.
class FrameSkipTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto r = std::make_unique<CountingRenderer>();
        renderer = r.get();
        Director::instance().setRenderer(std::move(r));
        // Set before runScene, so that the scene's very first step is already counted.
        Director::instance().setFrameHook([this] {
            if (Director::instance().didDrawLastStep()) ++presented;
        });
        scene = Scene::create();
        sprite = Sprite::createWithTexture(Texture::create(Image::filled(8, 8, Color4B::WHITE)).get());
        scene->addChild(sprite);
        runScene(scene.get());
    }
    /// Steps until the scene has settled, then returns how many of `n` more steps presented.
    int presentedOver(int n) {
        // presented is a running total, so the difference counts just these n steps.
        const int before = presented;
        stepFrames(n);
        return presented - before;
    }
    CountingRenderer* renderer = nullptr;
    RefPtr<Scene> scene;
    RefPtr<Sprite> sprite;
    int presented = 0;
};

TEST_F(FrameSkipTest, AStillScenePresentsNothingAfterItsFirstFrame) {
    EXPECT_EQ(presented, 1) << "the scene's first step shows it";
    EXPECT_EQ(presentedOver(30), 0);
    EXPECT_EQ(renderer->frames, 1) << "nor is anything drawn";
    // a timer still counting is no change; the step it fires in is
    scene->scheduleOnce([this](float) { sprite->setColor(Color3B::RED); }, 0.5f, "later");
    // 0.5 s is 30 steps: the timer counts for 29 without a frame and fires on the 30th, where the
    // new colour is shown once.
    EXPECT_EQ(presentedOver(29), 0);
    EXPECT_EQ(presentedOver(1), 1);
    EXPECT_EQ(presentedOver(30), 0);
}

TEST_F(FrameSkipTest, AnythingThatRanOrCameInMakesTheNextFramePresent) {
    auto& d = Director::instance();
    struct Change {
        const char* what;
        std::function<void()> make;
        // -1 marks a change that goes on until the loop stops it. An action of 0.5 s draws for 30
        // steps.
        int steps;  // how many steps it keeps drawing
    };
    RefPtr<RenderTexture> canvas = RenderTexture::create(16, 16);
    const Change changes[] = {
        {"an action", [&] { sprite->runAction(MoveBy::create(0.5f, {10, 0})); }, 30},
        {"an endless action", [&] { sprite->runAction(RepeatForever::create(DelayTime::create(1))); }, -1},
        {"a touch", [&] { d.handleTouchBegan(0, {10, 10}); d.handleTouchEnded(0, {10, 10}); }, 1},
        {"a key", [&] { d.handleKeyReleased(KeyCode::Back); }, 1},
        {"a scene change", [&] { d.replaceScene(Scene::create().get()); }, 1},
        {"a transition", [&] { d.replaceScene(TransitionFade::create(0.5f, Scene::create().get()).get()); }, 30},
        {"a per-step update", [&] { sprite->scheduleUpdate(); }, -1},
        {"painting into a picture", [&] { canvas->begin(); canvas->drawNode(sprite.get()); canvas->end(); }, 1},
        {"a resize", [&] { d.setFrameSize({600, 800}); }, 1},
        {"the app's own mark", [&] { d.setNeedsRedraw(); }, 1},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Each change begins from a still picture, otherwise frames caused by the one before would
        // be counted for this one.
        ASSERT_EQ(presentedOver(60), 0) << "settled before the change";
        c.make();
        EXPECT_EQ(presentedOver(1), 1) << "the first step after it presents";
        if (c.steps < 0) {
            EXPECT_EQ(presentedOver(60), 60) << "it never stops changing";
            // Both calls are made whichever endless change it was. The extra step takes up a
            // redraw that the stopping may cause, before the next pass asks for stillness.
            sprite->stopAllActions();
            sprite->unscheduleUpdate();
            stepFrames(1);
        } else {
            // One drawing step was used up above. For the 30-step action, 29 of the next 89 steps
            // present and the last 60 are still.
            EXPECT_EQ(presentedOver(c.steps - 1 + 60), c.steps - 1) << "and then only while it runs";
        }
    }
}

TEST_F(FrameSkipTest, NothingIsDrawnWhileHiddenAndTheFirstVisibleStepDrawsAtOnce) {
    auto& d = Director::instance();
    // a window shown again needs its frame whether or not anything changed while it was hidden
    const std::pair<const char*, bool> whileHidden[] = {{"nothing ran", false}, {"an action ran", true}};
    for (const auto& [what, moved] : whileHidden) {
        SCOPED_TRACE(what);
        ASSERT_EQ(presentedOver(60), 0) << "settled";
        const int drawn = renderer->frames;
        d.setFrameVisible(false);
        if (moved) sprite->runAction(MoveBy::create(0.25f, {10, 0}));
        EXPECT_EQ(presentedOver(60), 0);
        EXPECT_EQ(renderer->frames, drawn) << "nothing is drawn while hidden";
        d.setFrameVisible(true);
        EXPECT_EQ(presentedOver(1), 1) << "the first visible step shows the frame";
        EXPECT_EQ(presentedOver(30), 0);
    }
}
