#include "engine/Layer.h"

#include "DrawUtil.h"
#include "engine/Director.h"
#include "engine/Renderer.h"

namespace engine {

namespace {
// a layer covers the design area and is placed by its corner, turning about its centre
void makeScreenSized(Node& n) {
    n.setContentSize(Director::instance().getWinSize());
    n.setAnchorPoint({0.5f, 0.5f});
    n.setIgnoreAnchorPointForPosition(true);
}
}  // namespace

RefPtr<Layer> Layer::create() {
    auto l = make<Layer>();
    return l->init() ? l : nullptr;
}

bool Layer::init() {
    makeScreenSized(*this);
    return true;
}

RefPtr<LayerColor> LayerColor::create(Color4B color) {
    Size s = Director::instance().getWinSize();
    return create(color, s.width, s.height);
}

RefPtr<LayerColor> LayerColor::create(Color4B color, float width, float height) {
    auto l = make<LayerColor>();
    if (!l->init()) return nullptr;
    l->setContentSize({width, height});
    l->setColor({color.r, color.g, color.b});
    l->setOpacity(color.a);
    return l;
}

bool LayerColor::wouldDraw(const Rect& area, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) const {
    const Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0 || displayedOpacity == 0) return false;
    return !detail::outsideArea(area, nodeToWorld, Rect({0, 0}, s));
}

void LayerColor::draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    if (!wouldDraw(r.currentTargetRect(), nodeToWorld, displayedOpacity)) return;
    // premultiplied like everything else, so a see-through colour layer drawn into a render
    // texture leaves the right alpha behind
    const Size s = getContentSize();
    detail::drawQuad(r, nullptr, nodeToWorld, s, {}, detail::vertexColor(getColor(), displayedOpacity),
                     BlendFunc::ALPHA_PREMULTIPLIED);
}

RefPtr<Scene> Scene::create() {
    auto s = make<Scene>();
    return s->init() ? s : nullptr;
}

bool Scene::init() {
    makeScreenSized(*this);
    return true;
}

}  // namespace engine
