#include "engine/RenderTexture.h"

#include <atomic>
#include <future>
#include <memory>
#include <system_error>

#include "engine/BackgroundWriter.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"

namespace engine {

RenderTexture::RenderTexture() { setAnchorPoint({0.5f, 0.5f}); }

RenderTexture::~RenderTexture() {
    // a picture left open must not leave the renderer drawing into a texture that is gone
    while (depth_ > 0) end();
}

RefPtr<RenderTexture> RenderTexture::create(int width, int height) {
    auto rt = make<RenderTexture>();
    rt->init();
    width = width > 0 ? width : 1;
    height = height > 0 ? height : 1;
    rt->texture_ = Texture::createTarget(width, height);
    rt->sprite_ = Sprite::createWithTexture(rt->texture_.get());
    // the target keeps its rows bottom-up; the sprite turns it upright
    rt->sprite_->setFlippedY(true);
    rt->sprite_->setPosition(float(width) / 2, float(height) / 2);
    rt->setContentSize({float(width), float(height)});
    return rt;
}

void RenderTexture::begin() {
    // a picture painted into shows on the next frame
    Director::instance().setNeedsRedraw();
    Director::instance().getRenderer().beginTarget(texture_.get());
    ++depth_;
    blank_ = false;  // whatever is drawn now may leave paint
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    Director::instance().getRenderer().clearTarget({r, g, b, a});
}

bool RenderTexture::showsNothing() const {
    // a wholly transparent picture blended over what is under it leaves that as it was
    return blank_ && sprite_ && sprite_->getBlendFunc() == BlendFunc::ALPHA_PREMULTIPLIED;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    Director::instance().setNeedsRedraw();
    Renderer& rend = Director::instance().getRenderer();
    rend.beginTarget(texture_.get());
    rend.clearTarget({r, g, b, a});
    rend.endTarget();
    // a clear inside begin/end may still be followed by drawing
    if (depth_ == 0) blank_ = a <= 0;
}

void RenderTexture::drawNode(Node* node) {
    if (!node) return;
    if (depth_ == 0) {
        log::warn("RenderTexture::drawNode outside begin/end; drawing ignored");
        return;
    }
    RefPtr<Node> hold(node);
    node->visit(Director::instance().getRenderer(), AffineTransform::identity(), 255);
}

void RenderTexture::end() {
    if (depth_ == 0) return;
    --depth_;
    Director::instance().getRenderer().endTarget();
}

Image RenderTexture::readPixels() {
    Image img = Director::instance().getRenderer().readTarget(texture_.get());
    img.unpremultiply();
    return img;
}

bool RenderTexture::saveToFile(const std::string& fileName,
                               std::function<void(bool ok, const std::string& fullPath)> done) {
    Image img = readPixels();
    const std::string& dir = FileUtils::instance().writablePath();
    const std::string full = (fileName.empty() || fileName.front() == '/') ? fileName : dir + fileName;
    if (img.empty() || fileName.empty()) {
        log::warn(img.empty() ? "cannot read the picture to save as " + fileName
                              : std::string("cannot save a picture without a file name"));
        // the callback still comes when a finished save's would
        savePngInBackground(Image{}, full, std::move(done));
        return false;
    }
    savePngInBackground(std::move(img), full, std::move(done));
    return true;
}

void savePngInBackground(Image image, const std::string& fullPath,
                         std::function<void(bool ok, const std::string& fullPath)> done) {
    auto picture = std::make_shared<const Image>(std::move(image));
    // on the one writer's thread, in order with the settings and every other save
    struct Work {
        std::shared_future<bool> result;
        // dropped (a director reset), it still lets the save end first: a test's folder, or the
        // next session's, is not written into later
        ~Work() {
            if (result.valid()) result.wait();
        }
        bool get() const { return result.get(); }
    };
    // made in place: a copy's end would wait for the save right here
    auto work = std::make_shared<Work>();
    work->result =
        BackgroundWriter::instance().submit([picture, fullPath] { return !picture->empty() && picture->savePng(fullPath); });
    static std::atomic<unsigned> serial{0};
    const std::string key = "savePngInBackground." + std::to_string(++serial);
    // the timer owns the worker's future: dropping it (a director reset) waits for the worker.
    // It fires a few steps on, not at the next one: by then the worker is done in a paced game,
    // so no frame waits for the encode, and the step that delivers it is the same on any machine
    Director::instance().getScheduler().scheduleOnce(
        [work, done = std::move(done), fullPath](float) {
            const bool ok = work->get();
            if (done) done(ok, fullPath);
        },
        nullptr, kSaveDoneDelaySec, key);
}

void RenderTexture::visit(Renderer& r, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) {
    if (!isVisible()) return;
    Node::visit(r, parentToWorld, parentOpacity);
}

bool RenderTexture::wouldDraw(const Rect& area, const AffineTransform& nodeToWorld,
                              std::uint8_t displayedOpacity) const {
    // draw() visits the sprite as a child of this node
    if (!sprite_ || displayedOpacity == 0 || !sprite_->isDrawnWithChildren()) return false;
    return sprite_->wouldDraw(area, nodeToWorld * sprite_->nodeToParentTransform(),
                              sprite_->displayedOpacity(displayedOpacity));
}

void RenderTexture::draw(Renderer& r, const AffineTransform& nodeToWorld, std::uint8_t displayedOpacity) {
    if (!sprite_ || displayedOpacity == 0 || showsNothing()) return;
    sprite_->visit(r, nodeToWorld, displayedOpacity);
}

}  // namespace engine
