/*
 * Draws a translucent cover through a clipping node and samples pixels on both sides of the hole's
 * edges.
 */
#include "PaintingTestSupport.h"
#include "painting/HoleClipNode.h"

using namespace engine;

namespace {

class HoleClipNodeTest : public PaintingTest {};

}  // namespace

TEST_F(HoleClipNodeTest, DrawsItsChildrenOnceEverywhereButInTheHole) {
    auto scene = Scene::create();
    // Shifted by (10, 20), the hole spans x 110 to 410 and y 220 to 620; the sample points lie
    // half a unit either side.
    auto holed = HoleClipNode::create({100, 200, 300, 400});
    holed->setPosition(10, 20);  // the hole moves with the node
    scene->addChild(holed.get());
    // half-transparent, so that a pixel drawn twice would show it
    auto cover = LayerColor::create({200, 100, 50, 128});
    cover->setContentSize({768, 1024});
    // Cancels the node's shift, so the cover fills the screen.
    cover->setPosition(-10, -20);
    holed->addChild(cover.get());
    Director::instance().runWithScene(scene.get());
    stepFrames(1);
    const Image img = drawScreenFrame(*renderer_);
    // Blended once over black, red 200 gives about 100; twice would give about 150.
    const Color4B once = at(img, {50, 50});
    EXPECT_GT(once.r, 0);
    for (Vec2 p : {Vec2{109.5f, 300}, Vec2{410.5f, 300}, Vec2{200, 219.5f}, Vec2{200, 620.5f}, Vec2{700, 1000}}) {
        EXPECT_EQ(at(img, p), once) << p.x << ", " << p.y;
    }
    for (Vec2 p : {Vec2{110.5f, 220.5f}, Vec2{409.5f, 619.5f}, Vec2{250, 400}}) {
        EXPECT_EQ(at(img, p), (Color4B{0, 0, 0, 255})) << "nothing drawn in the hole at " << p.x << ", " << p.y;
    }
    holed->setHole({});
    EXPECT_EQ(at(drawScreenFrame(*renderer_), {250, 400}), once) << "no hole: drawn everywhere";
}
