#pragma once

// Pixel tests draw for real through the offscreen SDL renderer (Mesa's OpenGL without a display).
#include <cstdlib>
#include <string>

#include "GameTest.h"
#include "engine/SdlRenderer.h"

class RenderTest : public GameTest {
protected:
    static constexpr int kW = 64, kH = 64;

    void SetUp() override {
        GameTest::SetUp();
        auto r = engine::SdlRenderer::createOffscreen(kW, kH);
        ASSERT_NE(r, nullptr) << "no offscreen renderer";
        ASSERT_TRUE(r->isAccelerated()) << "custom blend functions need the OpenGL driver";
        sdl_ = r.get();
        engine::Director::instance().setRenderer(std::move(r));
    }

    void TearDown() override {
        engine::TextureCache::instance().removeAllTextures();
        sdl_ = nullptr;
        GameTest::TearDown();  // the director's reset drops the renderer
    }

    engine::SdlRenderer& renderer() const { return *sdl_; }

    /// Draws `node` alone into a fresh frame (cleared to `background`) and reads the frame back.
    engine::Image drawFrame(engine::Node* node, engine::Color4B background = {0, 0, 0, 255}) {
        sdl_->beginFrame();
        if (background != engine::Color4B{0, 0, 0, 255}) {
            auto bg = engine::LayerColor::create(background, float(kW), float(kH));
            bg->visit(*sdl_, engine::AffineTransform::identity(), 255);
        }
        if (node) node->visit(*sdl_, engine::AffineTransform::identity(), 255);
        sdl_->endFrame();
        return sdl_->readFrame();
    }

    /// The pixel at design point (x, y) (origin bottom left) of a frame read back top-down.
    static engine::Color4B at(const engine::Image& frame, int x, int y) { return frame.pixel(x, frame.height - 1 - y); }

    /// Writes a test picture into the writable folder (found by bare name) and returns its name.
    std::string writeImage(const std::string& name, const engine::Image& img) {
        EXPECT_TRUE(img.savePng(writableDir() + name));
        return name;
    }

    /// A picture of two halves: `left` for x < w/2, `right` for the rest.
    static engine::Image halves(int w, int h, engine::Color4B left, engine::Color4B right) {
        engine::Image img = engine::Image::filled(w, h, left);
        for (int y = 0; y < h; ++y) {
            for (int x = w / 2; x < w; ++x) {
                auto* p = &img.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                p[0] = right.r, p[1] = right.g, p[2] = right.b, p[3] = right.a;
            }
        }
        return img;
    }

    /// A picture of two halves: `top` for rows above the middle, `bottom` for the rest.
    static engine::Image topBottom(int w, int h, engine::Color4B top, engine::Color4B bottom) {
        engine::Image img = engine::Image::filled(w, h, bottom);
        for (int y = 0; y < h / 2; ++y) {
            for (int x = 0; x < w; ++x) {
                auto* p = &img.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
                p[0] = top.r, p[1] = top.g, p[2] = top.b, p[3] = top.a;
            }
        }
        return img;
    }

private:
    engine::SdlRenderer* sdl_ = nullptr;
};

/// Colour equality within a tolerance per channel (linear filtering and rounding).
inline ::testing::AssertionResult near(engine::Color4B got, engine::Color4B want, int tol = 3) {
    auto d = [](int a, int b) { return std::abs(a - b); };
    if (d(got.r, want.r) <= tol && d(got.g, want.g) <= tol && d(got.b, want.b) <= tol && d(got.a, want.a) <= tol) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
                                         << int(got.a) << ") want (" << int(want.r) << "," << int(want.g) << ","
                                         << int(want.b) << "," << int(want.a) << ")";
}
