// Partial redraw must give exactly the pixels of a whole repaint: the same animated scene is built
// twice (each with pictures of its own), one drawn by a renderer that repaints only what changed,
// the other by one that repaints everything, and every frame is compared pixel for pixel.
#include <SDL.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "RenderFixture.h"

using namespace engine;

namespace {

// Hands the director's drawing (render textures draw through it) to whichever renderer is drawing.
class Forwarder final : public Renderer {
public:
    // Not owned. It has to be set before anything draws, and moved whenever the other scene is
    // built, stepped or drawn, since render textures reach their renderer through the director and
    // so through this pointer.
    SdlRenderer* to = nullptr;
    void beginFrame() override { to->beginFrame(); }
    void endFrame() override { to->endFrame(); }
    void flush() override { to->flush(); }
    void drawTriangles(Texture* t, const std::vector<Vertex>& v, const std::vector<int>& i, BlendFunc b) override {
        to->drawTriangles(t, v, i, b);
    }
    void drawSampledTriangles(Texture* t, const std::vector<Vertex>& v, const std::vector<int>& i, BlendFunc b,
                              Sampling s) override {
        to->drawSampledTriangles(t, v, i, b, s);
    }
    void pushClip(const Rect& r) override { to->pushClip(r); }
    void popClip() override { to->popClip(); }
    void beginTarget(Texture* t) override { to->beginTarget(t); }
    void clearTarget(Color4F c) override { to->clearTarget(c); }
    void endTarget() override { to->endTarget(); }
    [[nodiscard]] Rect currentTargetRect() const override { return to->currentTargetRect(); }
    [[nodiscard]] Image readTarget(Texture* t) override { return to->readTarget(t); }
    [[nodiscard]] bool supportsCustomBlends() const override { return to->supportsCustomBlends(); }
    void upload(Texture* t) override { to->upload(t); }
};

// A picture with detail everywhere, so that any sampling or placement error shows.
Image pattern(int w, int h, int seed, bool opaque) {
    Image img = Image::filled(w, h, {0, 0, 0, 255});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            auto* p = &img.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            // The factors differ per channel and the sums wrap at 256, so neighbouring pixels get
            // clearly different colours. With seed 1, pixel (1, 0) is red 37 + 53 = 90, green 5 +
            // 17 = 22 and blue 13 + 1 = 14.
            p[0] = std::uint8_t((x * 37 + y * 11 + seed * 53) & 255);
            p[1] = std::uint8_t((x * 5 + y * 29 + seed * 17) & 255);
            p[2] = std::uint8_t(((x ^ y) * 13 + seed) & 255);
            // a soft round edge on the see-through ones
            const float dx = (float(x) + 0.5f) / float(w) - 0.5f, dy = (float(y) + 0.5f) / float(h) - 0.5f;
            // Alpha falls from opaque at the centre to zero at half the picture's size away. A
            // quarter of the size from the centre gives 1 - 2 * 0.25 = 0.5, stored as 127; the
            // clamp keeps the corners, which lie farther out, at 0.
            p[3] = opaque ? 255 : std::uint8_t(std::clamp(1.f - 2.f * std::sqrt(dx * dx + dy * dy), 0.f, 1.f) * 255.f);
        }
    }
    return img;
}

RefPtr<Sprite> sprite(int w, int h, int seed, bool opaque = false) {
    return Sprite::createWithTexture(Texture::create(pattern(w, h, seed, opaque)).get());
}

// Paints a picture while the frame is drawn, after the frame has already shown it.
class Painter final : public Node {
public:
    // Not owned: the scene holds the render texture and sets this before the first paint.
    RenderTexture* canvas = nullptr;
    RefPtr<Sprite> brush = sprite(10, 10, 9);
    int step = 0;
    void paint(int k) {
        // The x runs from 4 to 23 and depends on k alone, so both copies of the scene paint the
        // same. Step 1 gives 7, step 5 gives 19 and step 9 wraps to 11.
        brush->setPosition(float(4 + (k * 3) % 20), 12);
        canvas->beginWithClear(0.2f, 0.1f, 0.6f, 1);
        canvas->drawNode(brush);
        canvas->end();
    }
    // Adds nothing to the frame itself. On steps 1, 5, 9 and so on it changes the canvas after the
    // frame has drawn it, so the new contents first show one frame later, when the canvas node
    // itself has not moved or changed. A partial redraw has to notice that the texture was
    // painted.
    void visit(Renderer&, const AffineTransform&, std::uint8_t) override {
        if (step % 4 == 1) paint(step);
    }
};

// the scene's places, spread over a frame larger than its pictures
Vec2 P(float x, float y) { return {x * 2.5f, y * 2.5f}; }

// Two copies stay alike only if at() gets the same steps in the same order on both, because some
// state carries over: the blinker is toggled, and the scale, rotation and opacity keep their value
// on the steps that do not set them.
struct AnimatedScene {
    RefPtr<Node> root = Node::create();
    RefPtr<Sprite> backdrop = sprite(97, 83, 1, true), mover = sprite(20, 16, 2), breather = sprite(24, 30, 3),
                   spinner = sprite(18, 18, 4), fader = sprite(16, 16, 5), clipped = sprite(30, 12, 6),
                   blinker = sprite(12, 12, 7), still = sprite(14, 14, 8);
    RefPtr<ScrollView> view = ScrollView::create();
    RefPtr<RenderTexture> picture = RenderTexture::create(24, 24), shown = RenderTexture::create(32, 24);
    RefPtr<Painter> painter = make<Painter>();
    RefPtr<Sprite> brush = sprite(8, 8, 10);

    AnimatedScene() {
        // the backdrop is scaled to the frame, as the game's is
        backdrop->setPosition(160, 120);
        // Stretches the 97 x 83 picture over the whole 320 x 240 frame. The factors are not whole
        // numbers, so a repainted part that sampled the backdrop slightly differently would show.
        backdrop->setScale(320.f / 97.f, 240.f / 83.f);
        root->addChild(backdrop);
        still->setPosition(P(10, 86));
        root->addChild(still);
        view->setViewSize({40, 20});
        view->setInnerContainerSize({40, 20});
        view->setPosition(P(80, 6));
        view->setClippingEnabled(true);
        view->addChild(clipped);
        root->addChild(view);
        for (Node* n : {static_cast<Node*>(mover.get()), static_cast<Node*>(breather.get()), static_cast<Node*>(spinner.get()),
                        static_cast<Node*>(fader.get()), static_cast<Node*>(blinker.get())})
            root->addChild(n);
        picture->setPosition(P(100, 70));
        root->addChild(picture);
        shown->setPosition(P(20, 20));
        root->addChild(shown);
        painter->canvas = shown.get();
        root->addChild(painter);  // after the picture it paints has been drawn
        // Fills the picture before the first frame. This draws through the director's renderer, so
        // the right one has to be in place before the scene is constructed.
        painter->paint(0);
    }

    // the state at step k: the mover moves every step, the others in turn
    void at(int k) {
        const int turn = k % 4;
        // Moves about 8 frame units a step to the right and jumps back at step 25, from x = 248 to
        // x = 50, so the old and the new place are then far apart.
        mover->setPosition(P(20.f + float(k % 25) * 3.3f, 60.f + float(k % 3)));
        breather->setPosition(P(64, 40));
        // Small changes of height: steps 0, 4 and 8 give 1.00, 1.08 and 1.04, and then the row
        // repeats.
        if (turn == 0) breather->setScale(1.f, 1.f + 0.02f * float(k % 6));
        spinner->setPosition(P(30, 40));
        if (turn == 1) spinner->setRotation(float(k) * 7.5f);
        fader->setPosition(P(110, 40));
        // Step 2 gives 255 - 46 = 209. The remainder keeps the result within 0 to 255.
        if (turn == 2) fader->setOpacity(std::uint8_t(255 - (k * 23) % 256));
        // The 30 wide sprite slides through a view 40 wide and is cut at its edges: at step 2 its
        // centre is at 13, so it begins 2 units left of the view.
        if (turn == 2) clipped->setPosition(float(5 + (k * 4) % 40), 8);
        blinker->setPosition(P(50, 80));
        // Toggled from its last state, not derived from k: a skipped or repeated step would put
        // the two scenes out of agreement.
        if (turn == 3) blinker->setVisible(!blinker->isVisible());
        // Gone on steps 12, 13 and 14. Its place has to be repainted both when it leaves and when
        // it returns.
        still->setVisible(k < 12 || k > 14);  // a still node leaves and comes back
        painter->step = k;  // paints on turn 1
        // Steps 3, 11, 19 and so on. Unlike the painter's canvas, this picture is painted before
        // the frame begins, so its new contents belong to the frame of the same step.
        if (turn == 3 && k % 8 == 3) {
            brush->setPosition(float(4 + k % 16), 12);
            picture->beginWithClear(0, 0.5f, 0, 0.5f);
            picture->drawNode(brush);
            picture->end();
        }
    }
};

// A picture with a see-through window in its middle (soft at its edges) and opaque all round.
Image framePicture(int w, int h, int border) {
    Image img = pattern(w, h, 11, true);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int in = std::min({x - border, w - 1 - border - x, y - border, h - 1 - border - y});
            img.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3] = std::uint8_t(std::clamp(3 - in, 0, 3) * 85);
        }
    }
    return img;
}

// A glare: a soft band along the top of a picture that is see-through below it.
Image glarePicture(int w, int h) {
    Image img = pattern(w, h, 12, true);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4 + 3] = std::uint8_t(std::max(0, 120 - 6 * y - x / 8));
    return img;
}

// Opaque strips scrolled by a fraction of a pixel each step behind a frame with a window in it,
// with something drawn under them, between them and the frame, over the frame, and things that
// come and go: what the frame or the strips hide is left out, and the pixels must not tell.
struct ScrollingStrips {
    RefPtr<Node> root = Node::create();
    RefPtr<Sprite> under = sprite(30, 30, 1, true);
    std::array<RefPtr<Sprite>, 3> strips{sprite(61, 90, 2, true), sprite(61, 90, 3, true), sprite(61, 90, 4, true)};
    RefPtr<Sprite> runner = sprite(20, 24, 5), visitor = sprite(14, 14, 6), flower = sprite(18, 18, 7);
    RefPtr<Sprite> frame = Sprite::createWithTexture(Texture::create(framePicture(320, 240, 80)).get());
    RefPtr<Sprite> glare = Sprite::createWithTexture(Texture::create(glarePicture(280, 240)).get());
    static constexpr float kStripW = 61 * 1.9f;

    ScrollingStrips() {
        under->setPosition(160, 120);
        root->addChild(under);
        for (std::size_t i = 0; i < strips.size(); ++i) {
            strips[i]->setScale(1.9f, 2.3f);
            root->addChild(strips[i]);
        }
        root->addChild(runner);
        root->addChild(visitor);
        frame->setPosition(160, 120);
        root->addChild(frame);
        glare->setPosition(160, 121);
        glare->setScale(0.55f, 0.6f);
        root->addChild(glare);
        root->addChild(flower);
    }

    void at(int k) {
        const float scrolled = std::fmod(float(k) * 3.37f, kStripW);
        for (std::size_t i = 0; i < strips.size(); ++i)
            strips[i]->setPosition(float(i) * kStripW + kStripW / 2 - scrolled, 118.5f);
        under->setPosition(150.f + float(k % 7), 120);
        runner->setPosition(120, 100.f + float(k % 5) * 2.6f);
        visitor->setPosition(260.f - float(k) * 4.1f, 150);
        visitor->setVisible(k % 6 < 4);
        flower->setPosition(20.f + float(k % 9) * 0.7f, 220);
    }
};

// One way of setting up a renderer. The name goes into failure messages; the window may be
// ignored, as the offscreen case does.
struct Target {
    const char* name;
    std::function<std::unique_ptr<SdlRenderer>(SDL_Window*)> make;
};

class PartialRedrawTest : public RenderTest {
protected:
    static constexpr int kDesignW = 320, kDesignH = 240;

    // one renderer of each kind on a window of its own
    std::unique_ptr<SdlRenderer> renderer(const Target& t, SDL_Window*& window) {
        // The window is 360 x 240 against a design of 320 x 240, so the two differ in shape and
        // the placing of the picture in the window is tested as well.
        window = SDL_CreateWindow("partial", 0, 0, 360, 240, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        return t.make(window);
    }

    // Draws `frames` steps of two copies of the scene, one through each renderer, and expects
    // their frames to be equal; returns how many of the partial frames repainted less than all.
    template <class Scene = AnimatedScene>
    int compare(const Target& t, int frames, long* repainted = nullptr) {
        SDL_Window *wa = nullptr, *wb = nullptr;
        int partialFrames = 0;
        {
            auto partial = renderer(t, wa);
            auto whole = renderer(t, wb);
            EXPECT_TRUE(partial && whole) << t.name;
            if (!partial || !whole) return 0;
            EXPECT_TRUE(partial->partialRedraw());
            partial->setSubPixelTolerance(0);  // every change painted: the frames must be equal
            whole->setPartialRedraw(false);
            auto fwd = std::make_unique<Forwarder>();
            Forwarder* f = fwd.get();
            Director::instance().setRenderer(std::move(fwd));
            f->to = partial.get();
            Scene a;
            f->to = whole.get();
            Scene b;
            for (int k = 0; k < frames; ++k) {
                Image got, want;
                for (auto [r, s, out] : {std::tuple{partial.get(), &a, &got}, std::tuple{whole.get(), &b, &want}}) {
                    f->to = r;
                    s->at(k);
                    r->beginFrame();
                    s->root->visit(*f, AffineTransform::identity(), 255);
                    r->endFrame();
                    r->present();
                    *out = r->readFrame();
                }
                if (partial->repaintedPixels() < partial->framePixels()) ++partialFrames;
                if (repainted) *repainted += partial->repaintedPixels();
                EXPECT_EQ(got.width, want.width);
                EXPECT_EQ(got.height, want.height);
                if (got.rgba.size() != want.rgba.size() || got.rgba.empty()) {
                    ADD_FAILURE() << t.name << ": frame " << k << " could not be read";
                    break;
                }
                if (got.rgba != want.rgba) {
                    std::size_t i = 0;
                    while (got.rgba[i] == want.rgba[i]) ++i;
                    const int px = int(i / 4);
                    ADD_FAILURE() << t.name << ": frame " << k << " differs first at (" << px % got.width << ", "
                                  << px / got.width << ")";
                    break;
                }
            }
            Director::instance().setRenderer(nullptr);
        }
        TextureCache::instance().removeAllTextures();
        SDL_DestroyWindow(wa);
        SDL_DestroyWindow(wb);
        return partialFrames;
    }
};

TEST_F(PartialRedrawTest, EveryFrameIsTheWholeRepaintPixelForPixelAndMostRepaintLess) {
    // The three cases keep the previous frame in different places, which is what a partial redraw
    // builds on. A creation that fails returns null, and compare() reports it.
    const Target targets[] = {
        {"design image", [](SDL_Window*) {
             auto r = SdlRenderer::createOffscreen(kDesignW, kDesignH);
             return r;
         }},
        {"window, frame kept in a canvas", [](SDL_Window* w) {
             auto r = SdlRenderer::create(w, kDesignW, kDesignH);
             if (r) r->setKeepsFrameInBackBuffer(false);
             return r;
         }},
        {"window, frame kept in the back buffer", [](SDL_Window* w) {
             auto r = SdlRenderer::create(w, kDesignW, kDesignH);
             if (r) r->setKeepsFrameInBackBuffer(true);
             return r;
         }},
    };
    // Forty steps go through the four turns ten times and take in the mover's jump at 25, the
    // still sprite's absence from 12 to 14 and five repaints of the picture.
    constexpr int kFrames = 40;
    for (const Target& t : targets) {
        const int partial = compare(t, kFrames);
        EXPECT_GT(partial, kFrames / 2) << t.name << ": most frames change only a part of the picture";
    }
}

TEST_F(PartialRedrawTest, AFrameDrawnOutsideBeginAndASizeChangeRepaintEverything) {
    SDL_Window* w = SDL_CreateWindow("partial", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr);
    {
        // Window and design are both 64 x 64, so one unit is one pixel and the areas below can be
        // worked out directly.
        auto r = SdlRenderer::create(w, 64, 64);
        ASSERT_NE(r, nullptr);
        auto s = sprite(16, 16, 3, true);
        s->setPosition(20, 20);
        auto frame = [&] {
            r->beginFrame();
            s->visit(*r, AffineTransform::identity(), 255);
            r->endFrame();
            r->present();
        };
        frame();
        frame();
        EXPECT_EQ(r->repaintedPixels(), 0) << "the same frame again repaints nothing";
        s->setPosition(22, 20);
        frame();
        // A 16 x 16 sprite moved by 2 touches 18 x 16 = 288 pixels, well below a quarter of 64 x
        // 64, which is 1024.
        EXPECT_LT(r->repaintedPixels(), r->framePixels() / 4) << "a small move repaints a small area";
        // a stray draw after the present is drawn on a cleared frame, and the next one repaints it all
        s->visit(*r, AffineTransform::identity(), 255);
        // Again a move of just 2, so a full repaint must come from the stray draw and not from the
        // size of the change.
        s->setPosition(24, 20);
        frame();
        EXPECT_EQ(r->repaintedPixels(), r->framePixels());
        SDL_SetWindowSize(w, 96, 64);
        s->setPosition(26, 20);
        frame();
        EXPECT_EQ(r->repaintedPixels(), r->framePixels()) << "a new window size";
        const Image f = r->readFrame();
        // The window is 96 wide by now, but the picture read back is still 64 wide.
        EXPECT_EQ(f.width, 64);
    }
    SDL_DestroyWindow(w);
}

TEST_F(PartialRedrawTest, ASlowDriftIsPaintedOnceItAddsUpToAQuarterPixel) {
    SDL_Window* w = SDL_CreateWindow("partial", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_NE(w, nullptr);
    {
        auto r = SdlRenderer::create(w, 64, 64);
        ASSERT_NE(r, nullptr);
        // The steps below count on the default tolerance of a window renderer, so it is left unset
        // here.
        EXPECT_EQ(r->subPixelTolerance(), SdlRenderer::kWindowSubPixelTolerance);
        auto backdrop = sprite(64, 64, 1, true);
        backdrop->setPosition(32, 32);
        auto s = sprite(16, 16, 3);
        auto frame = [&](float x, std::uint8_t opacity = 255) {
            s->setPosition(x, 20);
            s->setOpacity(opacity);
            r->beginFrame();
            backdrop->visit(*r, AffineTransform::identity(), 255);
            s->visit(*r, AffineTransform::identity(), 255);
            r->endFrame();
            r->present();
            return r->readFrame();
        };
        const Image start = frame(20);
        struct Step {
            float x;
            std::uint8_t opacity;
            bool painted;
            const char* why;
        };
        // The order matters, because movement is measured from the last painted place. Painted at
        // 20, the sprite may drift to 20.2 unpainted; 20.3 is past the limit and becomes the new
        // reference, so 20.4 is just 0.1 away. The change of opacity paints at 20.45, which leaves
        // 20.5 only 0.05 away.
        const Step steps[] = {
            {20.1f, 255, false, "a tenth of a pixel"},
            {20.2f, 255, false, "a fifth of a pixel from where it was painted"},
            {20.3f, 255, true, "the drift has added up past a quarter of a pixel"},
            {20.4f, 255, false, "measured from where it was painted last"},
            {20.45f, 200, true, "fading is painted at once, however small the move"},
            {20.5f, 200, false, "still a small move"},
            {23, 200, true, "a real move"},
        };
        for (const Step& st : steps) {
            const Image got = frame(st.x, st.opacity);
            EXPECT_EQ(r->repaintedPixels() > 0, st.painted) << st.why;
            // A step that was not painted still shows the older position, so it cannot be compared
            // with a full repaint of the new one.
            if (!st.painted) continue;
            // what was painted is exactly the whole picture of the state asked for
            r->forgetLastFrame();
            // The full repaint uses the same position and opacity, so the reference for the next
            // step stays where this step put it.
            const Image whole = frame(st.x, st.opacity);
            EXPECT_TRUE(got.rgba == whole.rgba) << st.why;
        }
        // Makes sure the comparisons above mean something: a read that gave the same picture
        // whatever was drawn would pass them all.
        EXPECT_TRUE(start.rgba != frame(23).rgba);
        // with no tolerance every change is painted
        r->setSubPixelTolerance(0);
        frame(23.1f, 200);
        EXPECT_GT(r->repaintedPixels(), 0);
    }
    SDL_DestroyWindow(w);
}

TEST_F(PartialRedrawTest, WhatOpaqueDrawsHideAndSeeThroughPartsLeaveIsSkippedWithTheSamePixels) {
    // the window at three quarters of the design size, as on a small screen, and at its own size
    const Target targets[] = {
        {"design image", [](SDL_Window*) { return SdlRenderer::createOffscreen(kDesignW, kDesignH); }},
        {"small window, frame kept in a canvas", [](SDL_Window* w) {
             SDL_SetWindowSize(w, kDesignW * 3 / 4, kDesignH * 3 / 4);
             auto r = SdlRenderer::create(w, kDesignW, kDesignH);
             if (r) r->setKeepsFrameInBackBuffer(false);
             return r;
         }},
        {"small window, frame kept in the back buffer", [](SDL_Window* w) {
             SDL_SetWindowSize(w, kDesignW * 3 / 4, kDesignH * 3 / 4);
             auto r = SdlRenderer::create(w, kDesignW, kDesignH);
             if (r) r->setKeepsFrameInBackBuffer(true);
             return r;
         }},
    };
    constexpr int kFrames = 48;
    for (const Target& t : targets) {
        long repainted = 0;
        const int partial = compare<ScrollingStrips>(t, kFrames, &repainted);
        EXPECT_GT(partial, kFrames / 2) << t.name;
    }
}

}  // namespace
