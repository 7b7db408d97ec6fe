#include <algorithm>
#include <cmath>

#include "DrawUtil.h"
#include "Internal.h"
#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

namespace {

void drawColourQuad(Renderer& r, const Rect& area, Color3B c, float alpha) {
    auto a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255));
    if (a == 0) return;
    const AffineTransform at{1, 0, 0, 1, area.minX(), area.minY()};
    detail::drawQuad(r, nullptr, at, area.size, {}, detail::vertexColor(c, a), BlendFunc::ALPHA_PREMULTIPLIED);
}

void drawScene(Renderer& r, Scene* s) {
    if (s) s->visit(r, AffineTransform::identity(), 255);
}

Rect designArea() {
    Size s = Director::instance().getWinSize();
    return {0, 0, s.width, s.height};
}

}  // namespace

bool Transition::initTransition(float durationSec, Scene* in) {
    if (!in || std::isnan(durationSec) || durationSec < 0) return false;
    if (!Scene::init()) return false;
    duration_ = durationSec;
    in_ = in;
    return true;
}

float Transition::progress() const {
    if (finished_) return 1;
    if (!isRunning()) return 0;
    if (duration_ <= 0) return 1;
    Director* d = liveDirector();
    double elapsed = d ? d->getTotalTime() - startTime_ : 0;
    return std::clamp(static_cast<float>(elapsed / duration_), 0.f, 1.f);
}

void Transition::onEnter() {
    Scene::onEnter();
    if (in_ && !in_->isRunning()) in_->onEnter();
}

void Transition::onExit() { Scene::onExit(); }

void Transition::finish() {
    if (Director* d = liveDirector()) d->finishTransition(this);
}

void Transition::visit(Renderer& r, const AffineTransform&, std::uint8_t) { drawTransition(r, progress()); }

RefPtr<TransitionFade> TransitionFade::create(float durationSec, Scene* scene, Color3B color) {
    auto t = make<TransitionFade>();
    if (!t->initTransition(durationSec, scene)) return nullptr;
    t->color_ = color;
    return t;
}

void TransitionFade::drawTransition(Renderer& r, float t) {
    // first half: the old scene sinks into the colour; second half: the new one rises out of it
    if (t < 0.5f) {
        drawScene(r, out_.get());
        drawColourQuad(r, designArea(), color_, t * 2);
    } else {
        drawScene(r, in_.get());
        drawColourQuad(r, designArea(), color_, (1 - t) * 2);
    }
}

RefPtr<TransitionFadeTR> TransitionFadeTR::create(float durationSec, Scene* scene) {
    auto t = make<TransitionFadeTR>();
    if (!t->initTransition(durationSec, scene)) return nullptr;
    return t;
}

void TransitionFadeTR::drawTransition(Renderer& r, float t) {
    // The new scene lies underneath; the old one shows through a grid of tiles that shrink away
    // one diagonal after another, starting at the bottom left. Whole tiles of a row are drawn
    // as one strip, so the old scene is drawn about once per row.
    constexpr int kCols = 12, kRows = 16;
    constexpr float kBand = 2.0f / (kCols + kRows - 2);  // how long one tile takes to vanish
    drawScene(r, in_.get());
    if (!out_ || t >= 1) return;
    Rect area = designArea();
    float tw = area.size.width / kCols, th = area.size.height / kRows;
    auto shrink = [&](int col, int row) {
        float d = float(col + row) / float(kCols + kRows - 2);
        return std::clamp((t * (1 + kBand) - d) / kBand, 0.f, 1.f);
    };
    for (int row = 0; row < kRows; ++row) {
        int firstWhole = kCols;
        for (int col = kCols - 1; col >= 0 && shrink(col, row) <= 0; --col) firstWhole = col;
        for (int col = 0; col < firstWhole; ++col) {
            float f = shrink(col, row);
            if (f >= 1) continue;
            float w = tw * (1 - f), h = th * (1 - f);
            Rect tile{area.minX() + col * tw + (tw - w) / 2, area.minY() + row * th + (th - h) / 2, w, h};
            r.pushClip(tile);
            drawScene(r, out_.get());
            r.popClip();
        }
        if (firstWhole < kCols) {
            r.pushClip({area.minX() + firstWhole * tw, area.minY() + row * th, (kCols - firstWhole) * tw, th});
            drawScene(r, out_.get());
            r.popClip();
        }
    }
}

}  // namespace engine
