/*
 * Checks the geometry of nodes, their order and parentage, and what starts and stops as they join
 * or leave a running scene. The geometry tests work on loose nodes and compare mapped points and
 * boxes with figures worked out by hand, in a space where y points up and positive angles turn
 * clockwise. The life cycle tests run a scene and step frames by hand, then look at nodes through
 * handles that outlive their removal from the tree.
 */
#include <gtest/gtest.h>

#include "GameTest.h"

using namespace engine;

namespace {

// The tolerance absorbs the rounding of float sines and cosines; `what` names the failing case,
// since the loop shares one line for all of them.
void expectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3) << what;
}

void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_NEAR(got.minX(), want.minX(), 1e-3) << what;
    EXPECT_NEAR(got.minY(), want.minY(), 1e-3) << what;
    EXPECT_NEAR(got.size.width, want.size.width, 1e-3) << what;
    EXPECT_NEAR(got.size.height, want.size.height, 1e-3) << what;
}

// One row of the transform table. `inParent` is also sent back through the inverse, so `setup`
// must leave a transform that can be inverted; a scale of zero has its own test.
struct TransformCase {
    const char* name;
    std::function<void(Node&)> setup;
    Vec2 local;      // a point of the content
    Vec2 inParent;   // where it lands in the parent
    Rect box;        // the bounding box
};

}  // namespace

class NodeTest : public GameTest {};

// For the 90 degree case the anchor (50, 25) lands on (200, 300). The point (100, 25) lies 50 to
// its right, and a clockwise quarter turn puts it 50 below, at (200, 250). The box swaps its sides
// to 50 x 100 around the same centre, so its corner is (175, 250). A skew x of 45 degrees adds y *
// tan 45 to x, which takes (0, 100) to (100, 100).
TEST_F(NodeTest, TransformsAndBoundingBoxes) {
    // content 100 x 50 unless a case says otherwise
    const TransformCase cases[] = {
        {"plain node: anchor at the corner", [](Node& n) { n.setPosition(10, 20); },
         {100, 50}, {110, 70}, {10, 20, 100, 50}},
        {"centre anchor", [](Node& n) { n.setAnchorPoint({0.5f, 0.5f}); n.setPosition(200, 300); },
         {0, 0}, {150, 275}, {150, 275, 100, 50}},
        {"scale about the anchor", [](Node& n) { n.setAnchorPoint({0.5f, 0.5f}); n.setPosition(200, 300); n.setScale(2); },
         {0, 0}, {100, 250}, {100, 250, 200, 100}},
        {"negative x scale mirrors", [](Node& n) { n.setAnchorPoint({0.5f, 0.5f}); n.setPosition(200, 300); n.setScale(-1, 1); },
         {100, 25}, {150, 300}, {150, 275, 100, 50}},
        {"rotation is clockwise", [](Node& n) { n.setAnchorPoint({0.5f, 0.5f}); n.setPosition(200, 300); n.setRotation(90); },
         {100, 25}, {200, 250}, {175, 250, 50, 100}},
        {"rotation of 45 degrees grows the box", [](Node& n) { n.setContentSize({100, 100}); n.setRotation(45); },
         {100, 0}, {70.7107f, -70.7107f}, {0, -70.7107f, 141.4214f, 141.4214f}},
        {"skew x leans the top right", [](Node& n) { n.setContentSize({100, 100}); n.setSkewX(45); },
         {0, 100}, {100, 100}, {0, 0, 200, 100}},
        {"skew y lifts the right side", [](Node& n) { n.setContentSize({100, 100}); n.setSkewY(45); },
         {100, 0}, {100, 100}, {0, 0, 100, 200}},
        {"x rotation angle turns the y axis", [](Node& n) { n.setContentSize({100, 100}); n.setRotationSkewX(30); },
         {0, 100}, {50, 86.6025f}, {0, 0, 150, 86.6025f}},
        {"y rotation angle turns the x axis", [](Node& n) { n.setContentSize({100, 100}); n.setRotationSkewY(30); },
         {100, 0}, {86.6025f, -50}, {0, -50, 86.6025f, 150}},
    };
    for (const auto& c : cases) {
        auto n = Node::create();
        n->setContentSize({100, 50});
        // Runs after the default size is set, so a case can replace it.
        c.setup(*n);
        expectNear(n->nodeToParentTransform().apply(c.local), c.inParent, c.name);
        expectRect(n->getBoundingBox(), c.box, c.name);
        // back again through the inverse
        expectNear(n->parentToNodeTransform().apply(c.inParent), c.local, c.name);
    }
}

TEST_F(NodeTest, ScaleZeroGivesAnEmptyBoxThatContainsNothing) {
    auto n = Node::create();
    n->setContentSize({100, 100});
    n->setAnchorPoint({0.5f, 0.5f});
    n->setPosition(50, 50);
    // The box shrinks to the single point (50, 50), and not even that point counts as inside.
    n->setScale(0);
    Rect box = n->getBoundingBox();
    EXPECT_TRUE(box.empty());
    EXPECT_FALSE(box.containsPoint({50, 50}));
    EXPECT_FALSE(box.intersectsRect({0, 0, 100, 100}));
}

TEST_F(NodeTest, RectEdgesCountAsInsideAndTouching) {
    Rect r{0, 0, 10, 10};
    EXPECT_TRUE(r.containsPoint({0, 0}));
    EXPECT_TRUE(r.containsPoint({10, 10}));
    EXPECT_FALSE(r.containsPoint({10.01f, 5}));
    EXPECT_TRUE(r.intersectsRect({10, 10, 5, 5}));
    EXPECT_FALSE(r.intersectsRect({10.5f, 0, 5, 5}));
    // A rect without area is the exception to the edge rule: (0, 5) lies on its edge and is still
    // outside.
    EXPECT_FALSE(Rect(0, 0, 0, 10).containsPoint({0, 5}));
}

TEST_F(NodeTest, WorldTransformAndNodeSpaceThroughNestedParents) {
    auto outer = Node::create();
    outer->setPosition(100, 100);
    outer->setScale(2);
    auto inner = Node::create();
    inner->setContentSize({10, 10});
    inner->setPosition(5, 5);
    inner->setRotation(90);
    outer->addChild(inner);
    // inner (10, 0) -> rotated clockwise to (0, -10) -> +(5,5) = (5, -5) -> *2 + 100
    expectNear(inner->convertToWorldSpace({10, 0}), {110, 90}, "to world");
    // The same steps undone: (110, 90) less 100 and halved is (5, -5), less (5, 5) is (0, -10),
    // and turned back it is (10, 0).
    expectNear(inner->convertToNodeSpace({110, 90}), {10, 0}, "to node");
}

TEST_F(NodeTest, LayerIsPlacedByItsCornerAndScalesAboutItsCentre) {
    auto layer = Layer::create();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->getContentSize(), Director::instance().getWinSize());
    layer->setPosition(10, 20);
    expectRect(layer->getBoundingBox(), {10, 20, 768, 1024}, "unscaled layer");
    // The position still names the unscaled corner, while scaling works about the centre (384,
    // 512). Half of that distance is lost on each side, so the corner moves in by (192, 256).
    layer->setScale(0.5f);
    expectRect(layer->getBoundingBox(), {10 + 192, 20 + 256, 384, 512}, "half-size layer");
    // a layer at the origin maps touches straight through
    auto flat = Layer::create();
    expectNear(flat->convertToNodeSpace({300, 400}), {300, 400}, "layer at the origin");
}

TEST_F(NodeTest, DrawOrderByZThenArrival) {
    auto parent = Node::create();
    auto a = Node::create(), b = Node::create(), c = Node::create(), d = Node::create();
    parent->addChild(a, 1);
    parent->addChild(b, 0);
    parent->addChild(c, 1);
    parent->addChild(d, -1);
    // `a` and `c` tie at z 1 and keep the order in which they were added.
    std::vector<Node*> want = {d.get(), b.get(), a.get(), c.get()};
    EXPECT_EQ(parent->sortedChildren(), want);
    // moving a node to another z puts it on top of the nodes already there
    b->setLocalZOrder(1);
    // `b` was added before `c` but now comes after it: the change of z counts as a new arrival.
    want = {d.get(), a.get(), c.get(), b.get()};
    EXPECT_EQ(parent->sortedChildren(), want);
}

TEST_F(NodeTest, ChildrenByTagAndRemoval) {
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child, 0, 42);
    EXPECT_EQ(parent->getChildByTag(42), child.get());
    EXPECT_EQ(child->getParent(), parent.get());
    // The local handle keeps the child alive past this, so it can still be asked for its parent.
    parent->removeChildByTag(42);
    EXPECT_EQ(parent->getChildByTag(42), nullptr);
    EXPECT_EQ(child->getParent(), nullptr);
    // a node cannot join its own subtree
    parent->addChild(child);
    // Would close a loop in which each node is the other's ancestor; the call leaves `parent`
    // without a parent.
    child->addChild(parent);
    EXPECT_EQ(parent->getParent(), nullptr);
}

TEST_F(NodeTest, EnterAndExitFollowTheRunningScene) {
    auto scene = Scene::create();
    auto child = Node::create();
    // Added before the scene runs, so it enters only with `runScene`, unlike `late` below.
    scene->addChild(child);
    EXPECT_FALSE(child->isRunning());
    runScene(scene);
    EXPECT_TRUE(child->isRunning());
    auto late = Node::create();
    child->addChild(late);
    EXPECT_TRUE(late->isRunning()) << "a node added to a running parent enters at once";
    // `late` stays attached to `child` and leaves the running scene along with it.
    child->removeFromParent();
    EXPECT_FALSE(child->isRunning());
    EXPECT_FALSE(late->isRunning());
}

TEST_F(NodeTest, RemovalWithCleanupStopsActionsAndTimersOfTheSubtree) {
    auto scene = Scene::create();
    auto parent = Node::create();
    auto child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    runScene(scene);
    // Repeats without end, so the count of zero below can only come from the cleanup.
    child->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    int calls = 0;
    // An interval of 0 fires once a frame, hence two calls after two frames.
    child->schedule([&](float) { ++calls; }, 0, "tick");
    stepFrames(2);
    EXPECT_EQ(calls, 2);
    // Called on the parent while the checks look at the child, which shows that the cleanup goes
    // down the subtree.
    parent->removeFromParent(true);
    stepFrames(2);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(child->isScheduled("tick"));
    EXPECT_EQ(calls, 2);
}

TEST_F(NodeTest, RemovalWithoutCleanupKeepsActionsForReparenting) {
    auto scene = Scene::create();
    auto a = Node::create(), b = Node::create(), piece = Node::create();
    scene->addChild(a);
    scene->addChild(b);
    a->addChild(piece);
    runScene(scene);
    piece->runAction(MoveBy::create(1, {60, 0}));
    // No frame has passed yet, so the whole move is still to come. A cleanup here would drop the
    // action and leave `piece` at x = 0.
    piece->removeFromParent(false);
    b->addChild(piece);
    // Covers the full second of the move under the new parent, so x ends at 60.
    advance(1);
    EXPECT_NEAR(piece->getPositionX(), 60, 1e-3);
}
