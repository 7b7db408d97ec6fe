/*
 * Puts a renderer in the director, then renders scenes through it into images for pixel checks.
 */
#include "OffscreenFrame.h"

using namespace engine;

SdlRenderer* installOffscreenRenderer() {
    auto r = SdlRenderer::createOffscreen(768, 1024);
    if (!r) return nullptr;
    // Taken before the move below, which leaves `r` null.
    SdlRenderer* raw = r.get();
    Director::instance().setRenderer(std::move(r));
    return raw;
}

Image drawScreenFrame(SdlRenderer& renderer, const std::function<void(Renderer&)>& after) {
    renderer.beginFrame();
    Director::instance().drawScene(renderer);
    // An empty `after` would throw if called.
    if (after) after(renderer);
    renderer.endFrame();
    Image img = renderer.readFrame();
    img.unpremultiply();
    return img;
}
