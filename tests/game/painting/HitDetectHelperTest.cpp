#include <algorithm>

#include "PaintingTestSupport.h"
#include "painting/HitDetectHelper.h"

using namespace engine;

namespace {

// 20 x 10: transparent except a red block at x 10..19 (the right half), and one texel of barely
// visible black (alpha 1) at the bottom-left corner
Image testPicture() {
    Image img = Image::filled(20, 10, {0, 0, 0, 0});
    for (int y = 0; y < 10; ++y) {
        for (int x = 10; x < 20; ++x) {
            auto* p = &img.rgba[(std::size_t(y) * 20 + std::size_t(x)) * 4];
            p[0] = 255, p[3] = 255;
        }
    }
    img.rgba[(std::size_t(9) * 20 + 0) * 4 + 3] = 1;
    return img;
}

class HitDetectHelperTest : public GameFixture {
protected:
    RefPtr<Sprite> sprite() {
        EXPECT_TRUE(testPicture().savePng(writableDir() + "hit.png"));
        return Sprite::create("hit.png");
    }
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        GameFixture::TearDown();
    }
};

}  // namespace

TEST_F(HitDetectHelperTest, AnswersFromThePixelUnderThePointWithoutAThreshold) {
    auto s = sprite();
    struct Case {
        Vec2 point;
        bool hit;
    };
    const Case cases[] = {
        {{15, 5}, true},     // the red half
        {{5, 5}, false},     // the transparent half
        {{0.5f, 0.5f}, true},  // alpha 1 is still a pixel
        {{25, 5}, false},    // outside the rectangle
        {{15, -1}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HitDetectHelper::hitTest(s.get(), c.point), c.hit) << c.point.x << "," << c.point.y;
    }
    // a sprite that does not show covers nothing
    s->setOpacity(0);
    EXPECT_FALSE(HitDetectHelper::hitTest(s.get(), {15, 5}));
    s->setOpacity(255);
    s->setVisible(false);
    EXPECT_FALSE(HitDetectHelper::hitTest(s.get(), {15, 5}));
}

TEST_F(HitDetectHelperTest, RotationSkewAndPlaceDoNotChangeTheAnswerAndAreRestored) {
    auto s = sprite();
    auto parent = Node::create();
    parent->addChild(s);
    s->setPosition(300, 200);
    s->setAnchorPoint({0.25f, 0.75f});
    s->setRotationSkewX(33);
    s->setRotationSkewY(47);
    s->setSkewX(12);
    s->setSkewY(-5);
    EXPECT_TRUE(HitDetectHelper::hitTest(s.get(), {15, 5}));
    EXPECT_FALSE(HitDetectHelper::hitTest(s.get(), {5, 5}));
    EXPECT_EQ(s->getPosition(), Vec2(300, 200));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.25f, 0.75f));
    EXPECT_EQ(s->getRotationSkewX(), 33);
    EXPECT_EQ(s->getRotationSkewY(), 47);
    EXPECT_EQ(s->getSkewX(), 12);
    EXPECT_EQ(s->getSkewY(), -5);
}

TEST_F(HitDetectHelperTest, ScaledFlippedAndCutSpritesAnswerInTheirOwnSpace) {
    auto s = sprite();
    s->setScale(3);  // node space does not change with the scale
    EXPECT_TRUE(HitDetectHelper::hitTest(s.get(), {15, 5}));
    EXPECT_FALSE(HitDetectHelper::hitTest(s.get(), {5, 5}));
    s->setScale(1);
    s->setFlippedX(true);  // the red half is now on the left
    EXPECT_TRUE(HitDetectHelper::hitTest(s.get(), {5, 5}));
    EXPECT_FALSE(HitDetectHelper::hitTest(s.get(), {15, 5}));

    // a sprite showing part of a picture (as a sheet would) answers like that part alone
    auto part = Sprite::create("hit.png", Rect(8, 0, 4, 10));
    EXPECT_FALSE(HitDetectHelper::hitTest(part.get(), {1, 5}));
    EXPECT_TRUE(HitDetectHelper::hitTest(part.get(), {3, 5}));
}

TEST_F(HitDetectHelperTest, TheReadingNodeIsMadeOnceAndReportsBadChannels) {
    auto s = sprite();
    HitDetectHelper::hitTest(s.get(), {15, 5});
    auto* node = HitDetectHelper::_helperNode.get();
    ASSERT_NE(node, nullptr);
    EXPECT_TRUE(node->getPixelRead());
    EXPECT_EQ(node->getPixelValue(0), 255);
    EXPECT_EQ(node->getPixelValue(3), 255);
    EXPECT_EQ(node->getPixelValue(4), 0);
    const auto lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) { return l.find("Out of bounds.") != l.npos; }));
    HitDetectHelper::hitTest(s.get(), {5, 5});
    EXPECT_EQ(HitDetectHelper::_helperNode.get(), node) << "reused";
    EXPECT_EQ(node->getPixelValue(0), 0);
    node->reset();
    EXPECT_FALSE(node->getPixelRead());
}

class HitDetectHelperDrawnTest : public PaintingTest {
protected:
    void TearDown() override {
        HitDetectHelper::_sharedRenderTexture = nullptr;
        PaintingTest::TearDown();
    }
};

TEST_F(HitDetectHelperDrawnTest, APictureWithoutCpuPixelsIsDrawnAndReadBack) {
    // a render target keeps its pixels on the GPU: the test draws it into the 1 x 1 target
    auto picture = RenderTexture::create(20, 10);
    picture->clear(0, 0, 0, 0);
    auto block = Sprite::create();
    ASSERT_TRUE(testPicture().savePng(writableDir() + "hit.png"));
    block = Sprite::create("hit.png");
    block->setAnchorPoint({0, 0});
    picture->begin();
    picture->drawNode(block.get());
    picture->end();
    auto s = Sprite::createWithTexture(picture->getTexture());
    s->setFlippedY(true);
    s->setPosition(100, 100);
    s->setRotation(30);
    EXPECT_TRUE(HitDetectHelper::hitTest(s.get(), {15, 5}));
    EXPECT_FALSE(HitDetectHelper::hitTest(s.get(), {5, 5}));
    EXPECT_EQ(s->getPosition(), Vec2(100, 100));
    EXPECT_EQ(s->getRotation(), 30);
}
