#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "GameTest.h"
#include "RenderFixture.h"
#include "engine/SdlRenderer.h"

using namespace engine;

// Where only SDL's software renderer can be had, the game still draws: one warning, and whole
// pictures (its rasteriser samples large triangles from the wrong place unless they are cut
// smaller).
class SoftwareRenderTest : public GameTest {};

TEST_F(SoftwareRenderTest, WarnsAndStillDrawsAFullScreenPictureWhole) {
    ::setenv("SDL_RENDER_DRIVER", "software", 1);
    auto r = SdlRenderer::createOffscreen(768, 1024);
    ::unsetenv("SDL_RENDER_DRIVER");
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->isAccelerated());
    ASSERT_FALSE(logLines().empty());
    EXPECT_NE(logLines().back().find("'software' renderer"), std::string::npos);
    SdlRenderer& sdl = *r;
    Director::instance().setRenderer(std::move(r));

    // a picture whose every point says where it is
    Image picture = Image::filled(768, 1024, {0, 0, 0, 255});
    auto colourAt = [](int x, int y) { return Color4B{std::uint8_t(x / 3), std::uint8_t(y / 4), std::uint8_t((x + y) % 256), 255}; };
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 768; ++x) {
            const Color4B c = colourAt(x, y);
            auto* p = &picture.rgba[(std::size_t(y) * 768 + std::size_t(x)) * 4];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    ASSERT_TRUE(picture.savePng(writableDir() + "backdrop.png"));
    auto backdrop = Sprite::create("backdrop.png");
    backdrop->setPosition(384, 512);
    sdl.beginFrame();
    backdrop->visit(sdl, AffineTransform::identity(), 255);
    sdl.endFrame();
    const Image frame = sdl.readFrame();
    ASSERT_EQ(frame.width, 768);
    int wrong = 0;
    for (int y = 4; y < 1024; y += 16)
        for (int x = 4; x < 768; x += 16)
            if (!near(frame.pixel(x, y), colourAt(x, y), 4)) ++wrong;
    EXPECT_EQ(wrong, 0) << "points of the picture drawn from the wrong place";
    TextureCache::instance().removeAllTextures();
}
