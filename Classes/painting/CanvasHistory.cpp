#include "painting/CanvasHistory.h"

#include <algorithm>

using namespace engine;

CanvasHistory::CanvasHistory(Rect region, std::size_t capacity) : region_(region), capacity_(std::max<std::size_t>(1, capacity)) {}

void CanvasHistory::push(RenderTexture* canvas) {
    if (!canvas) return;
    RefPtr<RenderTexture> state;
    if (states_.size() >= capacity_) {
        // full: the oldest makes room, and its texture takes the new copy
        state = states_.front();
        states_.erase(states_.begin());
        dropped_ = true;
    } else {
        state = RenderTexture::create(int(region_.size.width), int(region_.size.height));
    }
    // the canvas's own picture, shifted so that the region's corner lands on the copy's origin
    auto view = Sprite::createWithTexture(canvas->getTexture());
    view->setFlippedY(true);
    view->setAnchorPoint({0, 0});
    view->setPosition(-region_.origin.x, -region_.origin.y);
    view->setBlendFunc(BlendFunc::DISABLE);
    state->beginWithClear(0, 0, 0, 0);
    state->drawNode(view.get());
    state->end();
    Director::instance().getRenderer().flush();
    states_.push_back(std::move(state));
}

bool CanvasHistory::restorePrevious(RenderTexture* canvas) {
    if (!canvas || states_.size() < 2) return false;
    RenderTexture* previous = states_[states_.size() - 2].get();
    auto back = Sprite::createWithTexture(previous->getTexture());
    back->setFlippedY(true);
    back->setAnchorPoint({0, 0});
    back->setPosition(region_.origin);
    // a straight copy: the saved pixels replace the canvas's, soft edges and all
    back->setBlendFunc(BlendFunc::DISABLE);
    canvas->beginWithClear(0, 0, 0, 0);
    canvas->drawNode(back.get());
    canvas->end();
    Director::instance().getRenderer().flush();
    states_.pop_back();
    return true;
}

void CanvasHistory::clear() {
    states_.clear();
    dropped_ = false;
}

std::size_t CanvasHistory::pixelBytes() const {
    return states_.size() * std::size_t(region_.size.width) * std::size_t(region_.size.height) * 4;
}
