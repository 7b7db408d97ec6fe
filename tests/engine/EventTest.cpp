#include <gtest/gtest.h>

#include "GameTest.h"
#include "WatchedNode.h"

using namespace engine;

class EventTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene = Scene::create();
        runScene(scene);
    }

    EventDispatcher& dispatcher() { return Director::instance().getEventDispatcher(); }

    // A listener on `node` that logs its name for every phase; claims when `claim` says so.
    RefPtr<EventListenerTouchOneByOne> listen(Node* node, std::string name, bool claim = true, bool swallow = true) {
        auto l = EventListenerTouchOneByOne::create();
        // Swallowing works only together with a claim: the draw order test leaves this true but
        // claims nothing, and all seven of its listeners still hear the press.
        l->setSwallowTouches(swallow);
        // `name` and `claim` are copied because the handler outlives this call.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            heard.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":ended"); };
        dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        // Handed back so that a test can disable the listener or replace its handlers after
        // registration; the dispatcher picks up such changes.
        return l;
    }

    // The caller gets a counted reference besides the parent's, so removing the node from its
    // parent does not destroy it while the handle lives.
    RefPtr<Node> child(Node* parent, int z) {
        auto n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    RefPtr<Scene> scene;
    std::vector<std::string> heard;
};

TEST_F(EventTest, WhatIsDrawnOnTopIsAskedFirst) {
    // scene
    //  ├─ low (z 0)
    //  │    ├─ under (z -1)     drawn before `low`
    //  │    └─ lowTop (z 50)    drawn after `low`, still below everything of `high`
    //  ├─ twinA (z 3), twinB (z 3)   equal z: the later one on top
    //  └─ high (z 10)        two listeners: the later one first
    auto low = child(scene, 0);
    auto under = child(low, -1);
    auto lowTop = child(low, 50);
    auto twinA = child(scene, 3);
    auto twinB = child(scene, 3);
    auto high = child(scene, 10);
    // The first entry spells out std::pair so that the element type of the list can be deduced.
    // Plain reverse registration would ask `under` before `low`; the expected log has them the
    // other way round, so z order must count.
    for (auto [n, name] : {std::pair{low.get(), "low"}, {under.get(), "under"}, {lowTop.get(), "lowTop"},
                           {twinA.get(), "twinA"}, {twinB.get(), "twinB"}, {high.get(), "high"}})
        listen(n, name, false);
    listen(high, "high, added later", false);
    press({1, 1});
    std::vector<std::string> want = {"high, added later:began", "high:began", "twinB:began", "twinA:began", "lowTop:began", "low:began", "under:began"};
    EXPECT_EQ(heard, want);
}

TEST_F(EventTest, ClaimAndSwallow) {
    auto bottom = child(scene, 0);
    auto top = child(scene, 1);
    // Claims as well, so its silence below can only come from `top` swallowing the touch.
    listen(bottom, "bottom");
    listen(top, "top", /*claim*/ true, /*swallow*/ true);
    press({1, 1});
    move({2, 2});
    release({3, 3});
    std::vector<std::string> want = {"top:began", "top:moved", "top:ended"};
    EXPECT_EQ(heard, want) << "a swallowed touch reaches nobody else";
}

TEST_F(EventTest, NonSwallowingClaimLetsOthersClaimToo) {
    auto bottom = child(scene, 0);
    auto middle = child(scene, 1);
    auto top = child(scene, 2);
    listen(bottom, "bottom");
    // Declines the touch, so it hears the press but not the release; `bottom`, further down, is
    // still asked and claims.
    listen(middle, "middle", /*claim*/ false);
    listen(top, "top", /*claim*/ true, /*swallow*/ false);
    press({1, 1});
    release({1, 1});
    std::vector<std::string> want = {"top:began", "middle:began", "bottom:began", "top:ended", "bottom:ended"};
    EXPECT_EQ(heard, want) << "moves and ends go only to the listeners that claimed";
}

TEST_F(EventTest, HiddenStoppedOrDisabledListenersHearNothing) {
    auto hiddenParent = child(scene, 5);
    auto inHidden = child(hiddenParent, 0);
    // The parent is hidden, not the node with the listener, so visibility has to be taken from the
    // ancestors too.
    hiddenParent->setVisible(false);
    auto disabledNode = child(scene, 4);
    auto disabled = listen(disabledNode, "disabled");
    disabled->setEnabled(false);
    auto offStage = Node::create();  // never added to the scene
    listen(offStage, "offStage");
    // The three silent listeners would claim and swallow if asked, so a wrong call to one above
    // `base` would also keep `base` from being heard.
    listen(inHidden, "inHidden");
    auto base = child(scene, 0);
    listen(base, "base");
    press({1, 1});
    std::vector<std::string> want = {"base:began"};
    EXPECT_EQ(heard, want);
}

TEST_F(EventTest, ChangingListenersAndNodesInsideAHandlerIsSafe) {
    auto a = child(scene, 2);
    auto b = child(scene, 1);
    auto c = child(scene, 0);
    // Raw pointers, because the counted handles are reset before the press. `bRaw` doubles as a
    // flag: once it is null, the second press neither touches the removed node nor adds another
    // "late".
    Node* bRaw = b.get();
    Node* cRaw = c.get();
    auto la = EventListenerTouchOneByOne::create();
    la->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("a:began");
        if (bRaw) {
            bRaw->removeFromParent();  // the next listener in line goes away
            bRaw = nullptr;
            listen(scene, "late");     // and one is added mid-dispatch
        }
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(la, a);
    listen(b, "b", false);
    auto lc = EventListenerTouchOneByOne::create();
    lc->onTouchBegan = [&](Touch*, Event*) {
        heard.push_back("c:began");
        // The claim is returned after the node has left the scene, so it earns no later phase: the
        // release logs no "c:ended".
        cRaw->removeFromParent();  // the claiming node removes itself
        return true;
    };
    lc->onTouchEnded = [&](Touch*, Event*) { heard.push_back("c:ended"); };
    dispatcher().addEventListenerWithSceneGraphPriority(lc, c);
    // Without these handles the removals inside the handlers may destroy the nodes on the spot,
    // not just detach them.
    b.reset();
    c.reset();
    press({1, 1});
    release({1, 1});
    std::vector<std::string> want = {"a:began", "c:began"};
    EXPECT_EQ(heard, want);
    heard.clear();
    press({1, 1});
    std::vector<std::string> next = {"a:began", "late:began"};
    EXPECT_EQ(heard, next);
}

TEST_F(EventTest, ListenersDieWithTheirNode) {
    std::int64_t before = liveRefs();
    std::size_t listenersBefore = dispatcher().listenerCount();
    {
        auto n = child(scene, 0);
        listen(n, "n");
        auto keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [](KeyCode, Event*) {};
        dispatcher().addEventListenerWithSceneGraphPriority(keys, n);
        EXPECT_EQ(dispatcher().listenerCount(), listenersBefore + 2);
        n->removeFromParent();
    }
    EXPECT_EQ(dispatcher().listenerCount(), listenersBefore);
    // Checked after the block because `n` and `keys` hold references until it closes.
    EXPECT_EQ(liveRefs(), before);
    // a node that is destroyed without a cleanup takes its listeners too
    {
        auto loose = Node::create();
        listen(loose, "loose");
    }
    EXPECT_EQ(dispatcher().listenerCount(), listenersBefore);
}

TEST_F(EventTest, KeysReachEveryKeyboardListener) {
    std::vector<KeyCode> a, b;
    for (auto* sink : {&a, &b}) {
        auto l = EventListenerKeyboard::create();
        l->onKeyReleased = [sink](KeyCode k, Event*) { sink->push_back(k); };
        // The handle from `child` dies with this statement; the scene's own reference keeps the
        // node, and with it the listener, alive.
        dispatcher().addEventListenerWithSceneGraphPriority(l, child(scene, 0));
    }
    pressBack();
    pressKey(KeyCode::Enter);
    std::vector<KeyCode> want = {KeyCode::Back, KeyCode::Enter};
    EXPECT_EQ(a, want);
    EXPECT_EQ(b, want);
    EXPECT_EQ(static_cast<int>(KeyCode::Back), 6);
}

TEST_F(EventTest, TouchCarriesDesignAndViewLocations) {
    Director::instance().setFrameSize({384, 512});  // half-size window, exact fit
    auto n = child(scene, 0);
    Vec2 start, loc, view, prev;
    auto l = EventListenerTouchOneByOne::create();
    // Without this claim the move would never arrive and the four vectors would stay unset.
    l->onTouchBegan = [&](Touch*, Event*) { return true; };
    l->onTouchMoved = [&](Touch* t, Event*) {
        start = t->getStartLocation();
        loc = t->getLocation();
        prev = t->getPreviousLocation();
        view = t->getLocationInView();
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, n);
    // The window is half the 768 x 1024 design size and counts y downwards. So (0, 512) becomes
    // (0, 0), and (192, 256) becomes x = 192 * 2 = 384, y = (512 - 256) * 2 = 512. The view
    // location stays in window pixels.
    Director::instance().handleTouchBegan(0, {0, 512});     // bottom-left pixel
    Director::instance().handleTouchMoved(0, {192, 256});   // the middle
    EXPECT_EQ(start, Vec2(0, 0));
    EXPECT_EQ(prev, Vec2(0, 0));
    EXPECT_EQ(loc, Vec2(384, 512));
    EXPECT_EQ(view, Vec2(192, 256));
}

TEST_F(EventTest, ATouchThatBeginsAgainWithoutEndingCancelsTheOldOne) {
    auto n = child(scene, 0);
    auto l = listen(n, "n");
    // `listen` sets no cancel handler, so it is added here.
    l->onTouchCancelled = [this](Touch*, Event*) { heard.push_back("n:cancelled"); };
    press({1, 1});
    press({2, 2});  // the end of the first touch never came
    release({2, 2});
    std::vector<std::string> want = {"n:began", "n:cancelled", "n:began", "n:ended"};
    EXPECT_EQ(heard, want);
}

TEST_F(EventTest, AHandlerThatEndsItsOwnTouchStopsItsDispatch) {
    // the touch's record is gone (or replaced) once the handler returns: the dispatcher must
    // notice before it files the claim
    struct Case {
        const char* name;
        std::function<void(EventDispatcher&, int id)> endIt;
        std::vector<std::string> want;  // after a press and a release
    };
    const Case cases[] = {
        {"ends it", [](EventDispatcher& d, int id) { d.dispatchTouchEnded(id, {1, 1}); }, {"top:began"}},
        {"cancels it", [](EventDispatcher& d, int id) { d.dispatchTouchCancelled(id, {1, 1}); }, {"top:began"}},
        {"forgets every touch (a reset)", [](EventDispatcher& d, int) { d.removeAllEventListeners(); }, {"top:began"}},
        // the fresh touch is dispatched in full inside; the stale one stops
        {"begins it again", [](EventDispatcher& d, int id) { d.dispatchTouchBegan(id, {1, 1}); },
         {"top:began", "top:began", "bottom:began", "top:ended", "bottom:ended"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        heard.clear();
        auto bottom = child(scene, 0);
        auto top = child(scene, 1);
        // Neither listener swallows, so a stale dispatch that carried on would show up as a
        // "bottom:began" in the first three cases.
        listen(bottom, "bottom", /*claim*/ true, /*swallow*/ false);
        auto l = listen(top, "top", /*claim*/ true, /*swallow*/ false);
        bool once = true;
        l->onTouchBegan = [&](Touch* t, Event*) {
            heard.push_back("top:began");
            // The flag is cleared before `endIt` runs. Otherwise the case that begins the touch
            // again would re-enter this handler without end; as it is, the nested call logs,
            // claims and goes on to `bottom`.
            if (std::exchange(once, false)) c.endIt(dispatcher(), t->getId());
            return true;
        };
        press({1, 1});
        release({1, 1});
        EXPECT_EQ(heard, c.want);
        // The cases share one scene, and the handler refers to locals of this round, so its nodes
        // must go before the next.
        bottom->removeFromParent();
        top->removeFromParent();
    }
}

// A listener's handler may hold the last reference to a node with listeners of its own (a
// screen that has gone): when the holder leaves, that node dies, and its destructor removes its
// listeners while the dispatcher is still delivering, or tidying away, the one that left.
TEST_F(EventTest, AListenerHoldingTheLastReferenceToANodeMayLeaveInAnyWay) {
    struct Case {
        const char* name;
        // what the holder's touch handler does (given the holder and the node it is registered
        // with), and what follows the touch
        std::function<void(EventListener* self, Node* perch)> inHandler, after;
    };
    auto nothing = [](EventListener*, Node*) {};
    const Case cases[] = {
        {"its handler removes it", [this](EventListener* l, Node*) { dispatcher().removeEventListener(l); }, nothing},
        {"its handler takes its node out of the scene", [](EventListener*, Node* n) { n->removeFromParent(); }, nothing},
        {"removed after its touch", nothing, [this](EventListener* l, Node*) { dispatcher().removeEventListener(l); }},
        {"its node taken out after its touch", nothing, [](EventListener*, Node* n) { n->removeFromParent(); }},
        {"its node taken out while its finger is down and input is off", nothing,
         [this](EventListener*, Node* n) {
             press({1, 1});
             dispatcher().setEnabled(false);
             n->removeFromParent();
             release({1, 1});
             dispatcher().setEnabled(true);
         }},
    };
    const std::size_t listenersBefore = dispatcher().listenerCount();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool gone = false;
        auto bystander = child(scene, 0);
        listen(bystander, "bystander", /*claim*/ true, /*swallow*/ false);
        auto perch = child(scene, 1);
        auto doomed = make<WatchedNode>(&gone);
        listen(doomed, "doomed");
        auto keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [](KeyCode, Event*) {};
        dispatcher().addEventListenerWithSceneGraphPriority(keys, doomed);
        auto holder = EventListenerTouchOneByOne::create();
        EventListener* self = holder.get();
        bool once = true;
        holder->onTouchBegan = [&, keep = RefPtr<Node>(doomed), p = perch.get()](Touch*, Event*) {
            if (std::exchange(once, false)) c.inHandler(self, p);
            return true;
        };
        dispatcher().addEventListenerWithSceneGraphPriority(holder, perch);
        holder.reset();
        keys.reset();
        doomed.reset();
        Node* perchRaw = perch.get();
        perch.reset();
        press({1, 1});
        release({1, 1});
        c.after(self, perchRaw);
        EXPECT_TRUE(gone) << "the node went with its last holder";
        EXPECT_EQ(dispatcher().listenerCount(), listenersBefore + 1) << "only the bystander's is left";
        heard.clear();
        press({1, 1});
        release({1, 1});
        EXPECT_EQ(heard, (std::vector<std::string>{"bystander:began", "bystander:ended"}));
        scene->removeAllChildren();
    }
}
