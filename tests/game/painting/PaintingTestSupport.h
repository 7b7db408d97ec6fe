#pragma once

#include <cmath>
#include <cstdint>

#include "GameFixture.h"
#include "OffscreenFrame.h"
#include "engine/Engine.h"

/// The painting activities' tests: the real offscreen renderer, so render textures hold real
/// pixels, and helpers to read a picture at a design point.
class PaintingTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        renderer_ = installOffscreenRenderer();
        if (!renderer_) GTEST_SKIP() << "no offscreen renderer here";
        if (!renderer_->supportsCustomBlends()) GTEST_SKIP() << "erasing needs custom blend functions";
    }
    void TearDown() override {
        engine::TextureCache::instance().removeAllTextures();
        GameFixture::TearDown();
    }

    /// The pixel of a picture read back top-down at design point p (origin bottom left).
    static engine::Color4B at(const engine::Image& img, engine::Vec2 p) {
        return img.pixel(int(std::floor(p.x)), img.height - 1 - int(std::floor(p.y)));
    }
    /// Centre of a node in design coordinates, as it stands now.
    static engine::Vec2 worldCentre(const engine::Node* n) {
        const engine::Rect box = n->getBoundingBox();
        const engine::Vec2 local{box.midX(), box.midY()};
        return n->getParent() ? n->getParent()->convertToWorldSpace(local) : local;
    }
    /// Pixels with any alpha.
    static long paintedPixels(const engine::Image& img) {
        long n = 0;
        for (std::size_t i = 3; i < img.rgba.size(); i += 4) n += img.rgba[i] != 0;
        return n;
    }
    /// Bytes that differ between two pictures of one size (-1 when the sizes differ).
    static long differingBytes(const engine::Image& a, const engine::Image& b) {
        if (a.rgba.size() != b.rgba.size()) return -1;
        long n = 0;
        for (std::size_t i = 0; i < a.rgba.size(); ++i) n += a.rgba[i] != b.rgba[i];
        return n;
    }

    engine::SdlRenderer* renderer_ = nullptr;
};
