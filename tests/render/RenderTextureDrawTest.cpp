/*
 * Checks drawing by the pixels it leaves: off-screen targets, blend functions, saving, clipping,
 * labels and segments. Sprites of small pictures written to disk are painted into a RenderTexture
 * between beginWithClear() and end(), or drawn straight into a frame by drawFrame(), and single
 * points are then compared. The two vertical axes differ: pixel() counts rows from the top, at()
 * counts y from the bottom.
 */
#include <cstdio>

#include "RenderFixture.h"

using namespace engine;

namespace {
const Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kWhite{255, 255, 255, 255},
    kClear{0, 0, 0, 0}, kBlack{0, 0, 0, 255};
}

TEST_F(RenderTest, ErasingBlendCutsAHoleUnderTheBrush) {
    auto canvas = RenderTexture::create(32, 32);
    canvas->setPosition(32, 32);
    auto brush = Sprite::create(writeImage("brush.png", Image::filled(8, 8, kWhite)));
    brush->setPosition(16, 16);
    // The result is the destination times (1 - source alpha), for alpha as well as colour. Under
    // the opaque brush 1 - 1 = 0 wipes the paint, and the brush's white adds nothing.
    brush->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});

    canvas->beginWithClear(1, 0, 0, 1);
    canvas->drawNode(brush);
    canvas->end();

    const Image pixels = canvas->readPixels();
    EXPECT_EQ(pixels.pixel(16, 16).a, 0) << "the brush's opaque core is a hole";
    EXPECT_TRUE(near(pixels.pixel(2, 2), kRed)) << "paint away from the brush stays";

    // drawn over green, the hole shows the green, the rest the red paint
    auto bg = LayerColor::create(kGreen, 64, 64);
    bg->addChild(canvas);
    const Image f = drawFrame(bg);
    // The canvas spans 16 to 48 in the frame, so (32, 32) is canvas (16, 16), inside the brush's
    // 12 to 20, and (20, 20) is canvas (4, 4), outside it.
    EXPECT_TRUE(near(at(f, 32, 32), kGreen));
    EXPECT_TRUE(near(at(f, 20, 20), kRed));
}

TEST_F(RenderTest, MaskCopyThenDestinationAlphaKeepsThePictureUnderTheMask) {
    // mask: top half opaque, bottom half transparent
    auto mask = Sprite::create(writeImage("mask.png", topBottom(32, 32, kWhite, kClear)));
    mask->setPosition(16, 16);
    mask->setBlendFunc({BlendFactor::One, BlendFactor::Zero});
    auto picture = Sprite::create(writeImage("picture.png", Image::filled(32, 32, kBlue)));
    picture->setPosition(16, 16);
    // Source times destination alpha, old contents dropped: the picture stays whole where the mask
    // left alpha 1 and goes to zero where it left 0. The mask has to be drawn first, as the
    // cleared target has alpha 0 everywhere.
    picture->setBlendFunc({BlendFactor::DstAlpha, BlendFactor::Zero});

    auto target = RenderTexture::create(32, 32);
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(mask);
    target->drawNode(picture);
    target->end();

    const Image pixels = target->readPixels();  // rows top-down
    EXPECT_TRUE(near(pixels.pixel(16, 4), kBlue)) << "under the mask";
    EXPECT_EQ(pixels.pixel(16, 28).a, 0) << "outside the mask";

    // a sprite made from the target's texture shows it upright once flipped vertically
    auto tile = Sprite::createWithTexture(target->getTexture());
    tile->setFlippedY(true);
    tile->setPosition(32, 32);
    const Image f = drawFrame(tile, kWhite);
    EXPECT_TRUE(near(at(f, 32, 44), kBlue));
    EXPECT_TRUE(near(at(f, 32, 20), kWhite));
}

TEST_F(RenderTest, RenderTextureSpriteIsUpright) {
    auto pic = Sprite::create(writeImage("tb.png", topBottom(16, 16, kRed, kBlue)));
    pic->setAnchorPoint({0, 0});
    auto rt = RenderTexture::create(16, 16);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(pic);
    rt->end();
    rt->setPosition(32, 32);
    const Image f = drawFrame(rt);
    // Unlike a sprite made from getTexture(), the node itself needs no flip. It spans y 24 to 40,
    // so y 37 is in the top half and y 27 in the bottom half.
    EXPECT_TRUE(near(at(f, 32, 37), kRed));
    EXPECT_TRUE(near(at(f, 32, 27), kBlue));
}

TEST_F(RenderTest, TargetsOfOneSizeComeAndGoWithoutTouchingEachOthersPictures) {
    // the driver draws every target of a size through one framebuffer: one that goes (drawn into
    // last, or still open) leaves the others of its size and the frame drawing as before
    auto kept = RenderTexture::create(16, 16);
    kept->beginWithClear(0, 0, 1, 1);
    kept->end();
    {
        auto gone = RenderTexture::create(16, 16);
        gone->beginWithClear(1, 0, 0, 1);
        gone->end();
        EXPECT_TRUE(near(gone->readPixels().pixel(8, 8), kRed));
    }
    // kept was filled before gone existed, so blue here shows that neither gone's drawing nor its
    // removal reached kept's pixels.
    EXPECT_TRUE(near(kept->readPixels().pixel(8, 8), kBlue));
    auto next = RenderTexture::create(16, 16);
    next->beginWithClear(0, 1, 0, 1);
    next->end();
    EXPECT_TRUE(near(next->readPixels().pixel(8, 8), kGreen));
    {
        // Goes out of scope between beginWithClear() and end(), while drawing is still directed at
        // it. The drawFrame() at the end needs the output to be back on the frame.
        auto open = RenderTexture::create(16, 16);
        open->beginWithClear(1, 1, 1, 1);
    }
    EXPECT_TRUE(near(kept->readPixels().pixel(8, 8), kBlue));
    kept->setPosition(32, 32);
    EXPECT_TRUE(near(at(drawFrame(kept), 32, 32), kBlue));
}

TEST_F(RenderTest, HalfTransparentPaintCompositesWithoutDarkFringes) {
    // 50% white painted into a clear target, then shown over black: grey, never darker
    auto paint = Sprite::create(writeImage("half.png", Image::filled(16, 16, {255, 255, 255, 128})));
    paint->setPosition(8, 8);
    auto rt = RenderTexture::create(16, 16);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(paint);
    rt->end();
    // Straight alpha: the colour stays 255 and only alpha is 128. Over black that gives 255 x 128
    // / 255 = 128; weighting the colour by alpha a second time would give about 64.
    EXPECT_TRUE(near(rt->readPixels().pixel(8, 8), {255, 255, 255, 128}));
    rt->setPosition(32, 32);
    EXPECT_TRUE(near(at(drawFrame(rt), 32, 32), {128, 128, 128, 255}));
}

TEST_F(RenderTest, SavedPictureReadsBackWithAlphaAndOrientation) {
    auto pic = Sprite::create(writeImage("tb.png", topBottom(16, 8, {255, 0, 0, 128}, kBlue)));
    pic->setAnchorPoint({0, 0});
    auto rt = RenderTexture::create(16, 8);
    rt->beginWithClear(0, 0, 0, 0);
    rt->drawNode(pic);
    rt->end();

    bool called = false, okSeen = false;
    std::string where;
    // The callback writes to this test's locals by reference, so it has to run while they are in
    // scope; stepFrames() below brings it on.
    ASSERT_TRUE(rt->saveToFile("Image_Save.png", [&](bool ok, const std::string& path) {
        called = true;
        okSeen = ok;
        where = path;
    }));
    EXPECT_FALSE(called) << "the callback comes on a later step";
    stepFrames(4);
    ASSERT_TRUE(called);
    EXPECT_TRUE(okSeen);
    EXPECT_EQ(where, writableDir() + "Image_Save.png");
    EXPECT_FALSE(std::filesystem::exists(where + ".tmp"));

    const Image back = Image::load(where);
    // A wrong size stops the test before rows 1 and 6 are read. Rows 0 to 3 are the red half, 4 to
    // 7 the blue one.
    ASSERT_EQ(back.width, 16);
    ASSERT_EQ(back.height, 8);
    EXPECT_TRUE(near(back.pixel(8, 1), {255, 0, 0, 128})) << "top row: straight alpha kept";
    EXPECT_TRUE(near(back.pixel(8, 6), kBlue));
}

TEST_F(RenderTest, FailedSaveReportsAndLeavesNoFile) {
    auto rt = RenderTexture::create(4, 4);
    rt->clear(1, 0, 0, 1);
    // okSeen starts as the opposite of the expected answer, so the check below passes only if the
    // callback itself reported the failure.
    bool called = false, okSeen = true;
    rt->saveToFile("no/such/folder/pic.png", [&](bool ok, const std::string&) {
        called = true;
        okSeen = ok;
    });
    stepFrames(4);
    EXPECT_TRUE(called);
    EXPECT_FALSE(okSeen);
    EXPECT_FALSE(std::filesystem::exists(writableDir() + "no/such/folder/pic.png"));
}

TEST_F(RenderTest, ScrollViewClipsItsChildrenToTheWindow) {
    auto view = ScrollView::create();
    view->setViewSize({20, 20});
    view->setInnerContainerSize({20, 60});
    view->setPosition(20, 20);
    auto strip = Sprite::create(writeImage("strip.png", Image::filled(20, 60, kRed)));
    strip->setPosition(10, 30);
    view->addChild(strip);

    view->setClippingEnabled(true);
    Image f = drawFrame(view);
    EXPECT_TRUE(near(at(f, 30, 30), kRed)) << "inside the window";
    EXPECT_TRUE(near(at(f, 30, 45), kBlack)) << "above the window";
    EXPECT_TRUE(near(at(f, 30, 15), kBlack)) << "below the window";

    // a child scrolled out of the window is not even drawn
    auto below = Sprite::create("strip.png");
    // Centred here, the second strip spans y -130 to -70, far below the first one's 0 to 60, so
    // the one draw call counted is the first strip's.
    below->setPosition(10, -100);
    view->addChild(below);
    drawFrame(view);
    EXPECT_EQ(renderer().drawCalls(), 1);

    view->setClippingEnabled(false);
    f = drawFrame(view);
    EXPECT_TRUE(near(at(f, 30, 15), kRed)) << "without clipping the strip spills out";
}

TEST_F(RenderTest, NestedClipsIntersect) {
    auto outer = ScrollView::create();
    outer->setViewSize({40, 40});
    outer->setInnerContainerSize({40, 40});
    outer->setPosition(10, 10);
    outer->setClippingEnabled(true);
    auto inner = ScrollView::create();
    inner->setViewSize({40, 40});
    inner->setInnerContainerSize({40, 40});
    inner->setPosition(20, 20);  // overlaps the outer window in its bottom-left quarter
    inner->setClippingEnabled(true);
    outer->addChild(inner);
    auto fill = Sprite::create(writeImage("big.png", Image::filled(64, 64, kRed)));
    // Centred on the inner view's corner at frame (30, 30), the fill reaches from -2 to 62 and
    // covers all three points below, so black there comes from clipping. The windows span 10 to 50
    // and 30 to 70, with 30 to 50 in common.
    fill->setPosition(0, 0);
    inner->addChild(fill);

    const Image f = drawFrame(outer);
    EXPECT_TRUE(near(at(f, 40, 40), kRed)) << "inside both windows";
    EXPECT_TRUE(near(at(f, 55, 55), kBlack)) << "inside the inner window only";
    EXPECT_TRUE(near(at(f, 25, 25), kBlack)) << "inside the outer window only";
}

TEST_F(RenderTest, LabelDrawsItsFillOverItsOutline) {
    auto label = Label::createWithTTF("HH", "NoSuchFont.ttf", 40);
    label->setTextColor(kWhite);
    label->enableOutline(kRed, 3);
    label->setPosition(32, 32);
    const Image f = drawFrame(label);
    // Pixels are counted instead of tested at fixed points, since where the strokes fall depends
    // on the font. Blended edge pixels such as (255, 128, 128) count for neither colour.
    int white = 0, red = 0;
    for (int y = 0; y < f.height; ++y) {
        for (int x = 0; x < f.width; ++x) {
            const Color4B c = f.pixel(x, y);
            if (c.r > 240 && c.g > 240 && c.b > 240) ++white;
            if (c.r > 200 && c.g < 40 && c.b < 40) ++red;
        }
    }
    EXPECT_GT(white, 20) << "the fill shows";
    EXPECT_GT(red, 20) << "the outline shows around it";
}

TEST_F(RenderTest, DrawNodeSegmentIsACapsule) {
    auto d = DrawNode::create();
    d->drawSegment({16, 32}, {48, 32}, 6, Color4F(1, 0, 0, 1));
    const Image f = drawFrame(d);
    EXPECT_TRUE(near(at(f, 32, 32), kRed)) << "the band";
    EXPECT_TRUE(near(at(f, 32, 36), kRed)) << "the band's thickness";
    EXPECT_TRUE(near(at(f, 12, 32), kRed)) << "the round cap beyond the end";
    // This point is 5 left of and 5 above the end (16, 32), so sqrt(50), about 7.1, away: beyond
    // the radius of 6, though a square end would cover it.
    EXPECT_TRUE(near(at(f, 11, 37), kBlack)) << "the cap is round, not square";
    EXPECT_TRUE(near(at(f, 32, 40), kBlack));
}

TEST_F(RenderTest, OnePixelTargetReadsTheSpritePixelUnderAPoint) {
    // the cake's pixel hit test: the point of the sprite is brought onto a 1 x 1 target
    auto s = Sprite::create(writeImage("half.png", halves(20, 20, kRed, kClear)));
    s->setAnchorPoint({0, 0});
    auto probe = RenderTexture::create(1, 1);
    auto pixelAt = [&](Vec2 point) {
        // Moving the sprite by minus the point puts that point on the target's origin. The pixel
        // is sampled at its centre, half a unit further: {9, 3} reads the sprite at (9.5, 3.5), in
        // column 9, and 10.2 reads at 10.7, in column 10.
        s->setPosition(-point.x, -point.y);
        // Needed for a miss: at {30, 10} the sprite lies wholly left of the target and draws
        // nothing, so an earlier red would remain.
        probe->beginWithClear(0, 0, 0, 0);
        probe->drawNode(s);
        probe->end();
        return probe->readPixels().pixel(0, 0);
    };
    EXPECT_TRUE(near(pixelAt({5, 10}), kRed));
    EXPECT_TRUE(near(pixelAt({9, 3}), kRed)) << "the last opaque column";
    EXPECT_EQ(pixelAt({10.2f, 10}).a, 0) << "the first transparent column";
    EXPECT_EQ(pixelAt({15, 10}).a, 0);
    EXPECT_EQ(pixelAt({30, 10}).a, 0) << "outside the sprite";
}

TEST_F(RenderTest, PartOfAPictureCopiedOutAndBackIsExact) {
    // soft paint of several colours in a 48 x 40 picture
    Image art = topBottom(20, 16, {255, 0, 0, 200}, {0, 128, 255, 60});
    auto paint = Sprite::create(writeImage("soft.png", art));
    // The paint spans x 10 to 30 and y 10 to 26, wholly inside the part copied below. The rest is
    // clear, which is why the restored canvas can match all of the original.
    paint->setPosition(20, 18);
    auto canvas = RenderTexture::create(48, 40);
    canvas->setPosition(24, 20);
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->drawNode(paint);
    canvas->end();
    const Image before = canvas->readPixels();

    // copy the part at (6, 4) .. (38, 34) into a smaller picture through a sprite of the canvas
    const Vec2 origin{6, 4};
    auto snapshot = RenderTexture::create(32, 30);
    auto view = Sprite::createWithTexture(canvas->getTexture());
    view->setFlippedY(true);
    view->setAnchorPoint({0, 0});
    view->setPosition(-origin.x, -origin.y);
    snapshot->beginWithClear(0, 0, 0, 0);
    snapshot->drawNode(view);
    snapshot->end();

    // paint over the canvas, then bring the copy back
    canvas->clear(0, 1, 0, 1);
    auto back = Sprite::createWithTexture(snapshot->getTexture());
    back->setFlippedY(true);
    back->setAnchorPoint({0, 0});
    back->setPosition(origin);
    back->setBlendFunc(BlendFunc::DISABLE);
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->drawNode(back);
    canvas->end();
    const Image after = canvas->readPixels();
    ASSERT_EQ(after.rgba.size(), before.rgba.size());
    int differ = 0;
    for (std::size_t i = 0; i < before.rgba.size(); ++i) differ += before.rgba[i] != after.rgba[i];
    EXPECT_EQ(differ, 0) << "colours and orientation survive the round trip";
    // pixel() counts rows from the top: 40 - 18 - 4 = 18 is the row 4 above the paint's centre at
    // y 18.
    EXPECT_TRUE(near(after.pixel(20, 40 - 18 - 4), {255, 0, 0, 200})) << "the red top half stays on top";
}
