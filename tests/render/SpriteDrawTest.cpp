#include <SDL.h>

#include "RenderFixture.h"

using namespace engine;

namespace {
const Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kBlack{0, 0, 0, 255}, kWhite{255, 255, 255, 255};
}

TEST_F(RenderTest, RotatedSpriteKeepsItsOrientation) {
    // red left half, blue right half; turned 90 degrees clockwise the left half points up
    auto s = Sprite::create(writeImage("halves.png", halves(40, 20, kRed, kBlue)));
    s->setPosition(32, 32);
    s->setRotation(90);
    const Image f = drawFrame(s);
    EXPECT_TRUE(near(at(f, 32, 45), kRed));
    EXPECT_TRUE(near(at(f, 32, 18), kBlue));
    // the turned box is 20 wide and 40 tall around the centre
    EXPECT_TRUE(near(at(f, 24, 32), kRed)) << "inside the left edge";
    EXPECT_TRUE(near(at(f, 19, 32), kBlack)) << "outside the left edge";
    EXPECT_TRUE(near(at(f, 44, 32), kBlack)) << "outside the right edge";
    EXPECT_TRUE(near(at(f, 32, 54), kBlack)) << "above the top";
}

TEST_F(RenderTest, SkewedSpriteShiftsItsTopEdge) {
    auto s = Sprite::create(writeImage("white.png", Image::filled(20, 20, kWhite)));
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 10);
    s->setSkewX(45);  // x' = x + y: the top edge moves 20 to the right
    const Image f = drawFrame(s);
    EXPECT_TRUE(near(at(f, 14, 12), kWhite)) << "bottom-left corner stays";
    EXPECT_TRUE(near(at(f, 12, 27), kBlack)) << "the top-left corner has moved away";
    EXPECT_TRUE(near(at(f, 45, 27), kWhite)) << "the top-right corner has moved right";
    EXPECT_TRUE(near(at(f, 33, 12), kBlack)) << "bottom-right corner stays";
}

TEST_F(RenderTest, FlipAndTextureRectPickTheRightPixels) {
    const std::string file = writeImage("halves.png", halves(40, 20, kRed, kBlue));
    auto flipped = Sprite::create(file);
    flipped->setAnchorPoint({0, 0});
    flipped->setFlippedX(true);
    Image f = drawFrame(flipped);
    EXPECT_TRUE(near(at(f, 5, 10), kBlue));
    EXPECT_TRUE(near(at(f, 35, 10), kRed));

    auto part = Sprite::create(file, Rect(20, 0, 20, 20));  // the right half only
    part->setAnchorPoint({0, 0});
    EXPECT_EQ(part->getContentSize(), Size(20, 20));
    f = drawFrame(part);
    EXPECT_TRUE(near(at(f, 2, 10), kBlue));
    EXPECT_TRUE(near(at(f, 25, 10), kBlack));
}

TEST_F(RenderTest, TintAndOpacityMultiplyTheImage) {
    struct Case {
        Color3B tint;
        std::uint8_t opacity;
        Color4B background, want;
    };
    const Case cases[] = {
        {{255, 0, 0}, 255, kBlack, {255, 0, 0, 255}},
        {{255, 255, 255}, 128, kBlack, {128, 128, 128, 255}},
        {{0, 255, 0}, 128, kWhite, {127, 255, 127, 255}},
        {{255, 255, 255}, 0, {0, 0, 255, 255}, {0, 0, 255, 255}},
    };
    const std::string file = writeImage("white.png", Image::filled(16, 16, kWhite));
    for (const auto& c : cases) {
        auto s = Sprite::create(file);
        s->setPosition(32, 32);
        s->setColor(c.tint);
        s->setOpacity(c.opacity);
        EXPECT_TRUE(near(at(drawFrame(s, c.background), 32, 32), c.want))
            << "opacity " << int(c.opacity);
    }
}

TEST_F(RenderTest, APictureOfOneColourDrawsAsThatColourUntilItsPixelsChange) {
    // a plain coloured sheet, as it is and faded (the fade is not white: the picture is sampled)
    auto tex = Texture::create(Image::filled(16, 16, {0, 0, 255, 255}));
    ASSERT_TRUE(tex->uniformColour().has_value());
    auto s = Sprite::createWithTexture(tex.get());
    s->setPosition(32, 32);
    EXPECT_EQ(at(drawFrame(s, kWhite), 32, 32), kBlue);
    s->setOpacity(128);
    EXPECT_TRUE(near(at(drawFrame(s, kWhite), 32, 32), {127, 127, 255, 255}));
    s->setOpacity(255);
    // new pixels that differ from one another are sampled again
    tex->setImage(halves(16, 16, kRed, kWhite));
    EXPECT_FALSE(tex->uniformColour().has_value());
    const Image f = drawFrame(s);
    EXPECT_TRUE(near(at(f, 26, 32), kRed));
    EXPECT_TRUE(near(at(f, 38, 32), kWhite));
}

TEST_F(RenderTest, HalfTransparentImageBlendsWithoutDarkFringe) {
    // straight alpha 50% red over white gives pink, not a darkened red
    auto s = Sprite::create(writeImage("halfred.png", Image::filled(16, 16, {255, 0, 0, 128})));
    s->setPosition(32, 32);
    EXPECT_TRUE(near(at(drawFrame(s, kWhite), 32, 32), {255, 127, 127, 255}));
}

TEST_F(RenderTest, NodesThatCannotShowAreNotDrawn) {
    const std::string file = writeImage("white.png", Image::filled(16, 16, kWhite));
    auto root = Node::create();
    auto offScreen = Sprite::create(file);
    offScreen->setPosition(1200, 500);
    auto transparent = Sprite::create(file);
    transparent->setPosition(32, 32);
    transparent->setOpacity(0);
    auto hidden = Sprite::create(file);
    hidden->setPosition(32, 32);
    hidden->setVisible(false);
    auto parkedVeil = LayerColor::create({0, 0, 0, 200}, 16, 16);  // a colour layer parked off screen
    parkedVeil->setPosition(-100, 0);
    auto shrunk = Sprite::create(file);  // a zero-scale sprite and everything it holds
    shrunk->setPosition(32, 32);
    shrunk->setScaleY(0);
    auto child = Sprite::create(file);
    child->setPosition(8, 8);
    shrunk->addChild(child);
    root->addChild(shrunk);
    root->addChild(offScreen);
    root->addChild(parkedVeil);
    root->addChild(transparent);
    root->addChild(hidden);
    drawFrame(root);
    EXPECT_EQ(renderer().drawCalls(), 0);

    auto shown = Sprite::create(file);
    shown->setPosition(70, 32);  // half outside still shows
    root->addChild(shown);
    drawFrame(root);
    EXPECT_EQ(renderer().drawCalls(), 1);
}

TEST_F(RenderTest, SpriteOutlivesTheTextureCache) {
    auto s = Sprite::create(writeImage("white.png", Image::filled(16, 16, kWhite)));
    s->setPosition(32, 32);
    drawFrame(s);  // uploaded once
    TextureCache::instance().removeAllTextures();
    EXPECT_TRUE(near(at(drawFrame(s), 32, 32), kWhite));
}

TEST_F(RenderTest, PresentedFrameIsNotDrawnOverByTheNext) {
    const std::string file = writeImage("white.png", Image::filled(16, 16, kWhite));
    auto first = Sprite::create(file);
    first->setPosition(16, 16);
    auto second = Sprite::create(file);
    second->setPosition(48, 48);
    drawFrame(first);
    renderer().present();
    EXPECT_TRUE(near(at(renderer().readFrame(), 16, 16), kWhite)) << "the shown frame can still be read";
    // the director's loop: draw the scene, present; no beginFrame in between
    second->visit(renderer(), AffineTransform::identity(), 255);
    const Image f = renderer().readFrame();
    EXPECT_TRUE(near(at(f, 48, 48), kWhite));
    EXPECT_TRUE(near(at(f, 16, 16), kBlack)) << "the last frame's picture is gone";
}

TEST_F(RenderTest, ASpriteSamplesNearestWithoutChangingItsTextureForOthers) {
    // a 2 x 1 picture, black | white, stretched to 32 x 16: linear sampling blends in the middle
    const std::string file = writeImage("two.png", halves(2, 1, {0, 0, 0, 255}, {255, 255, 255, 255}));
    auto root = Node::create();
    auto sharp = Sprite::create(file);
    sharp->setSampling(Sampling::Nearest);
    sharp->setScale(16, 16);
    sharp->setPosition(16, 8);
    auto soft = Sprite::create(file);
    soft->setScale(16, 16);
    soft->setPosition(16, 40);
    root->addChild(sharp);
    root->addChild(soft);
    ASSERT_EQ(sharp->getTexture(), soft->getTexture()) << "one cached texture";

    const Image f = drawFrame(root);
    auto grey = [](Color4B c) { return c.r > 40 && c.r < 215; };
    int sharpGrey = 0, softGrey = 0;
    for (int x = 0; x < 32; ++x) {
        sharpGrey += grey(at(f, x, 8)) ? 1 : 0;
        softGrey += grey(at(f, x, 40)) ? 1 : 0;
    }
    EXPECT_EQ(sharpGrey, 0) << "nearest: black, then white";
    EXPECT_GT(softGrey, 4) << "linear: a ramp between them";
    EXPECT_FALSE(sharp->getTexture()->isNearestFiltering());
}

TEST_F(RenderTest, AFilesPictureDropsItsCpuCopyOnceUploadedUnlessAskedToKeepIt) {
    const std::string file = writeImage("halves.png", halves(16, 16, kRed, kWhite));
    auto dropped = Sprite::create(file);
    dropped->setPosition(32, 32);
    drawFrame(dropped);
    Texture* tex = dropped->getTexture();
    EXPECT_TRUE(tex->hasDroppedPixels());
    EXPECT_TRUE(tex->image().empty()) << "the GPU has it; the memory is given back";
    EXPECT_EQ(tex->size(), Size(16, 16)) << "sizes stay";
    EXPECT_FALSE(dropped->texelAt({2, 8}).has_value()) << "a hit test must ask for the pixels";
    EXPECT_TRUE(near(at(drawFrame(dropped), 26, 32), kRed)) << "and it still draws";

    // asking afterwards reads the file again; from then on the pixels stay
    tex->setKeepsPixels(true);
    ASSERT_TRUE(dropped->texelAt({2, 8}).has_value());
    EXPECT_TRUE(near(*dropped->texelAt({2, 8}), kRed));
    drawFrame(dropped);
    EXPECT_FALSE(tex->image().empty());

    // asked before the first upload, through the cache
    TextureCache::instance().removeAllTextures();
    auto kept = TextureCache::instance().addImageKeepingPixels(file);
    auto s = Sprite::createWithTexture(kept.get());
    s->setPosition(32, 32);
    drawFrame(s);
    EXPECT_TRUE(near(*s->texelAt({14, 8}), kWhite));

    // a picture made in memory has no file to come back from, so it keeps its pixels
    auto made = Sprite::createWithTexture(Texture::create(Image::filled(4, 4, kRed)).get());
    made->setPosition(32, 32);
    drawFrame(made);
    EXPECT_FALSE(made->getTexture()->image().empty());
}

TEST_F(RenderTest, APictureThatDroppedItsCpuCopyDrawsThroughANewRenderer) {
    auto s = Sprite::create(writeImage("red.png", Image::filled(16, 16, kRed)));
    s->setPosition(32, 32);
    drawFrame(s);
    ASSERT_TRUE(s->getTexture()->hasDroppedPixels());
    // a second renderer (a new window) has no GPU copy: the file is read once more
    auto other = SdlRenderer::createOffscreen(kW, kH);
    ASSERT_NE(other, nullptr);
    other->beginFrame();
    s->visit(*other, AffineTransform::identity(), 255);
    other->endFrame();
    EXPECT_TRUE(near(at(other->readFrame(), 32, 32), kRed));
}

TEST_F(RenderTest, PicturesDecodedAheadGetTheirGpuCopiesInTheStepsBeforeTheyAreShown) {
    const std::string file = writeImage("ahead.png", halves(16, 16, kRed, kWhite));
    auto& cache = TextureCache::instance();
    cache.preloadInBackground({file});
    // the game goes on stepping while the picture decodes; a step after it has finished uploads it
    RefPtr<Texture> tex;
    for (int i = 0; i < 400 && !tex; ++i) {
        SDL_Delay(5);
        Director::instance().step();
        tex = cache.getTextureForKey(file);
    }
    ASSERT_NE(tex, nullptr) << "taken into the cache by a step, before anything asked for it";
    EXPECT_TRUE(tex->hasDroppedPixels()) << "on the GPU already, its CPU copy given back";
    auto s = Sprite::create(file);
    ASSERT_EQ(s->getTexture(), tex.get());
    s->setPosition(32, 32);
    const Image f = drawFrame(s);
    EXPECT_TRUE(near(at(f, 26, 32), kRed));
    EXPECT_TRUE(near(at(f, 38, 32), kWhite));
}

TEST_F(RenderTest, InAWindowTheDesignAreaFillsItsCentredFrameAndNothingSpillsIntoTheBars) {
    // a landscape window of 128 x 64 pixels shows the 64 x 64 design area at x 32..96
    SDL_Window* win = SDL_CreateWindow("bars", 0, 0, 128, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(win, nullptr);
    {
        auto r = SdlRenderer::create(win, kW, kH);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->frameRectInPixels(), Rect(32, 0, 64, 64));
        // a picture larger than the design area, over a left half of red and a right of white
        auto s = Sprite::create(writeImage("wide.png", halves(192, 64, kRed, kWhite)));
        s->setPosition(32, 32);
        r->beginFrame();
        s->visit(*r, AffineTransform::identity(), 255);
        r->endFrame();
        Image whole;
        whole.width = 128;
        whole.height = 64;
        whole.rgba.resize(128 * 64 * 4);
        ASSERT_EQ(SDL_RenderReadPixels(r->sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32, whole.rgba.data(), 128 * 4), 0);
        EXPECT_TRUE(near(whole.pixel(10, 32), kBlack)) << "the left bar";
        EXPECT_TRUE(near(whole.pixel(120, 32), kBlack)) << "the right bar";
        EXPECT_TRUE(near(whole.pixel(40, 32), kRed)) << "design x 8";
        EXPECT_TRUE(near(whole.pixel(90, 32), kWhite)) << "design x 58";
        const Image frame = r->readFrame();
        EXPECT_EQ(frame.width, 64) << "the frame is read at its pixel size";
        EXPECT_TRUE(near(frame.pixel(8, 32), kRed));
    }
    SDL_DestroyWindow(win);
}
