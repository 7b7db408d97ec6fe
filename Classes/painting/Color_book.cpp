#include "painting/Color_book.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <tuple>

#include "common/CommonBackdrop.h"
#include "frame/Setting_panel.h"
#include "painting/BrushStamps.h"
#include "painting/HoleClipNode.h"
#include "painting/RegionFill.h"

using namespace engine;

namespace {

constexpr Vec2 kNextAt{699.98f, 509.0f};
constexpr Vec2 kPreviousAt{67.52f, 510.5f};
constexpr Vec2 kDeleteAt{69.02f, 627.31f};
constexpr Vec2 kEraserAt{67.52f, 736.63f};
constexpr Vec2 kUndoAt{68.52f, 845.45f};
// on the board's right, level with the eraser across the phone, clear of the next-page button
constexpr Vec2 kFillAt{699.98f, 736.63f};
// the strip's arrows on the panel, either side of the strip's window (x 215.29..545.29)
constexpr Vec2 kStripBackAt{183.0f, 262.95f};
constexpr Vec2 kStripOnAt{582.0f, 262.95f};
constexpr float kStripGlideSec = 0.25f;
// the colour panel and its plate stand 5.5 and 24 higher than at 247.95 and 238.95: a panel
// around the pencil strip then starts at the foot of the phone's screen instead of below it
constexpr Vec2 kPanelAt{384.5f, 253.45f};
constexpr Vec2 kPlateAt{384.5f, 262.94f};
constexpr Vec2 kStripCorner{215.29f, 220.44f};
constexpr Size kStripWindow{330, 85};
constexpr Size kStripInner{1464, 85};
constexpr Vec2 kPictureAt{382.5f, 596.36f};
constexpr Vec2 kFrameAt{382.5f, 540.95f};
constexpr float kParkedX = 1200;
constexpr float kParkedFrameY = 540.45f;
// the side buttons squeeze deep, like the page buttons; a pencil only dips
constexpr float kSideButtonPressScale = 0.5f;
constexpr float kPencilPressScale = 0.8f;
constexpr int kLastPage = 10;
// The inside of a shown page's paper, a pixel or two kept from its edges (its soft seam with the
// frame, the reach of linear sampling, a scaled window): the opaque paper covers what lies under
// it there, and every page's frame is wholly transparent there
const Rect kPaperInside{160, 364, 445, 464};
// The same for the colour panel's opaque body and the phone's
const Rect kPanelBody{180, 206, 408, 96};
const Rect kPhoneBody{141, 220, 487, 656};

// Whether a node is a sprite showing that picture (a missing file leaves it empty).
bool shows(const Node* n, const char* file) {
    const auto* s = dynamic_cast<const Sprite*>(n);
    return s && s->getTexture() && s->getFileName() == file;
}

std::string pageFile(int page, const char* part) { return "page" + std::to_string(page) + part + ".png"; }

}  // namespace

const std::array<Color3B, 22> Color_book::kColours{{
    {0, 0, 0},       {45, 197, 45},   {143, 255, 3},  {255, 142, 45}, {255, 197, 2},  {255, 0, 1},
    {142, 45, 91},   {255, 0, 91},    {141, 1, 142},  {46, 84, 34},   {211, 161, 78}, {135, 89, 167},
    {194, 59, 83},   {59, 28, 60},    {249, 129, 48}, {142, 143, 255}, {91, 91, 197}, {0, 41, 142},
    {23, 174, 245},  {91, 142, 142},  {0, 45, 45},    {255, 255, 255},
}};

// the brush is 38 across: paint reaches 19 beyond the area, and nowhere else
const Rect Color_book::kSnapshotRegion{140, 240, 488, 610};

RefPtr<Scene> Color_book::createScene() { return makeScreenScene<Color_book>(); }

std::vector<std::string> Color_book::firstFrameArt() {
    // the largest first, so that no core is left with a big one at the end
    std::vector<std::string> files{
        "phone.png", "page1bg.png", "pinkscreen.png", "page1whitepart.png", "page1stroke.png",
        "colopanelpart1.png", "colopanelpart2.png", "playareabg.png", "deletebtn.png", "eraserbtn.png",
        "undobtn.png", "magicfillbtn.png", "nextbtn.png", "prevbtn.png", "Color_tool_mark.png", "Color_pick_mark.png",
        "pencilpart2.png", "pencilpart1.png", "Color_strip_back.png", "Color_strip_on.png", "bgobject.png", "Color_Brush_Size_1.png"};
    const std::vector<std::string> panel = Setting_panel::art();
    files.insert(files.end(), panel.begin(), panel.end());
    return files;
}

bool Color_book::init() {
    // everything the first frame shows, decoded side by side (or already, while the menu
    // squeezed the entry) before the nodes ask for it one by one
    TextureCache::instance().preload(firstFrameArt());
    if (!initActivity()) return false;
    // the backdrop and the phone lie under the page, whose paper covers the middle of the screen
    // with opaque pixels, and under the colour panel: they are drawn around both; the backdrop
    // is drawn around the phone's opaque body as well
    auto underPage = HoleClipNode::create();
    addChild(underPage.get(), 0);
    underPage_ = underPage.get();
    auto underPanel = HoleClipNode::create();
    underPage_->addChild(underPanel.get(), 0);
    auto underPhone = HoleClipNode::create();
    underPanel->addChild(underPhone.get(), 0);
    backdrop_ = addCommonBackdrop(underPhone.get());
    Layer* board = addPhoneBoard(underPanel.get(), "pinkscreen.png", 0);
    if (board && !board->getChildren().empty() && shows(board->getChildren().front().get(), "phone.png")) {
        underPhone->setHole(kPhoneBody);
    }

    pager_.build(this, kNextAt, kPreviousAt, kTurnedDim, kSideButtonPressScale);
    auto side = [this](const char* file, Vec2 at) {
        auto s = Sprite::create(file);
        s->setPosition(at);
        addChild(s.get(), 0);
        return s.get();
    };
    delete_ = side("deletebtn.png", kDeleteAt);
    eraser_ = side("eraserbtn.png", kEraserAt);
    undo_ = side("undobtn.png", kUndoAt);
    fill_ = side("magicfillbtn.png", kFillAt);
    // the ring that stays around the chosen tool
    auto ringAround = [](Sprite* tool) {
        auto ring = Sprite::create("Color_tool_mark.png");
        ring->setPosition(tool->getContentSize().width / 2, tool->getContentSize().height / 2);
        ring->setVisible(false);
        tool->addChild(ring.get(), -1);
        return ring.get();
    };
    eraserMark_ = ringAround(eraser_);
    fillMark_ = ringAround(fill_);

    auto panel = Sprite::create("colopanelpart1.png");
    panel->setPosition(kPanelAt);
    addChild(panel.get(), 3);
    auto plate = Sprite::create("colopanelpart2.png");
    plate->setPosition(kPlateAt);
    addChild(plate.get(), 3);
    panelCovers_ = shows(panel.get(), "colopanelpart1.png");
    if (panelCovers_) underPanel->setHole(kPanelBody);

    buildStrip();
    buildPages();

    // the paint: over the white paper (z 0, added before), under the frame and the outlines
    auto canvas = RenderTexture::create(768, 1024);
    canvas->setPosition(384, 512);
    addChild(canvas.get(), 0);
    canvas_ = canvas.get();
    // paint only ever lies inside the snapshot region: the frame shows that part of the canvas
    // alone, not a full screen of transparent pixels over the page
    Sprite* shown = canvas_->getSprite();
    shown->setTextureRect(kSnapshotRegion);
    shown->setPosition(kSnapshotRegion.midX(), kSnapshotRegion.midY());

    paintBrush_ = Sprite::create("Color_Brush_Size_1.png");
    // hundreds of overlapping stamps a move: nearest sampling halves the software rasteriser's
    // work, and half a pixel of offset does not show on a round brush with a soft rim
    if (paintBrush_->getTexture()) paintBrush_->getTexture()->setNearestFiltering(true);
    eraseBrush_ = Sprite::create("Color_Brush_Size_1.png");
    eraseBrush_->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
    rendererCanErase("Color_book");

    page_ = 1;
    setImg();
    previousButton()->setOpacity(kStartDim);
    undo_->setOpacity(kUndoAfterTurn);
    colour_ = kStartColour;
    setTool(Tool::Draw);

    registerListeners();
    return true;
}

void Color_book::buildStrip() {
    auto strip = ScrollView::create();
    strip->setDirection(ScrollDirection::Horizontal);
    strip->setViewSize(kStripWindow);
    strip->setClippingEnabled(true);
    strip->setScrollBarEnabled(false);
    strip->setLayoutType(ScrollLayout::Horizontal);
    strip->setInnerContainerSize(kStripInner);
    strip->setPosition(kStripCorner);
    addChild(strip.get(), 5);
    strip_ = strip.get();

    for (int k = 1; k <= 22; ++k) {
        auto pencil = Button::create("pencilpart2.png");
        pencil->setZoomScale(0);
        pencil->setPressedActionEnabled(false);
        pencil->setTag(kPencilTagBase + k);
        pencil->addTouchEventListener([this](Node* sender, TouchEventType type) { Select(sender, type); });
        auto tip = Sprite::create("pencilpart1.png");
        const Size s = pencil->getContentSize();
        tip->setPosition(s.width / 2, s.height / 2);
        tip->setColor(kColours[std::size_t(k - 1)]);
        pencil->addChild(tip.get(), 0);
        strip->addChild(pencil.get(), 0);
        pencils_.push_back(pencil.get());
    }
    pencilMark_ = Sprite::create("Color_pick_mark.png");

    // a strip at rest shows whole pencils only, whether dragged or paged by its arrows
    strip_->setSnapStep(pencilWidth());
    for (auto [arrow, file, at] : {std::tuple{&stripBack_, "Color_strip_back.png", kStripBackAt},
                                   std::tuple{&stripOn_, "Color_strip_on.png", kStripOnAt}}) {
        auto s = Sprite::create(file);
        s->setPosition(at);
        addChild(s.get(), 5);
        *arrow = s.get();
    }
    strip_->setOnScrolled([this] { updateStripArrows(); });
    updateStripArrows();
}

float Color_book::pencilWidth() const {
    const float w = pencils_.empty() ? 0.f : pencils_.front()->getContentSize().width;
    return w > 0 ? w : kStripWindow.width / float(kPencilsPerPage);
}

void Color_book::pageStrip(int by) {
    const Vec2 at = strip_->isAutoScrolling() ? strip_->snappedPosition(strip_->getInnerContainerPosition())
                                              : strip_->getInnerContainerPosition();
    const Vec2 target{at.x - float(by * kPencilsPerPage) * pencilWidth(), at.y};
    strip_->scrollToPosition(strip_->snappedPosition(target), kStripGlideSec, true);
}

void Color_book::updateStripArrows() {
    if (!strip_ || !stripBack_ || !stripOn_) return;
    const float x = strip_->getInnerContainerPosition().x;
    const float farthest = strip_->snappedPosition({-1e6f, 0}).x;
    stripBack_->setOpacity(x < -0.5f ? 255 : kArrowSpent);
    stripOn_->setOpacity(x > farthest + 0.5f ? 255 : kArrowSpent);
}

void Color_book::buildPages() {
    // thirty sprites parked off screen; a page's pictures are decoded when it is first shown.
    // The frames' see-through window (where the paper and the paint show) draws nothing
    auto framesAroundPaper = HoleClipNode::create(kPaperInside);
    addChild(framesAroundPaper.get(), 2);
    // and where the colour panel covers them (the panel is made before)
    auto frames = HoleClipNode::create(panelCovers_ ? kPanelBody : Rect());
    framesAroundPaper->addChild(frames.get(), 0);
    for (int p = 1; p <= kLastPage; ++p) {
        Page& page = pages_[std::size_t(p - 1)];
        auto lineArt = Sprite::create();
        lineArt->setPosition(kParkedX, kPictureAt.y);
        addChild(lineArt.get(), 3);
        auto frame = Sprite::create();
        frame->setPosition(kParkedX, kParkedFrameY);
        frames->addChild(frame.get(), 0);
        auto paper = Sprite::create();
        paper->setPosition(kParkedX, kPictureAt.y);
        addChild(paper.get(), 0);
        page = {lineArt.get(), frame.get(), paper.get(), false};
    }
}

void Color_book::setImg() {
    Page& page = pages_[std::size_t(page_ - 1)];
    if (!page.loaded) {
        page.lineArt->setTexture(pageFile(page_, "stroke"));
        page.frame->setTexture(pageFile(page_, "bg"));
        page.paper->setTexture(pageFile(page_, "whitepart"));
        page.loaded = true;
    }
    page.lineArt->setPosition(kPictureAt);
    page.paper->setPosition(kPictureAt);
    page.frame->setPosition(kFrameAt);
    for (Sprite* s : {page.lineArt, page.frame, page.paper}) s->setScale(1);
    // only a page that has its pictures covers what lies under it
    const bool covers = page.frame->getTexture() && page.paper->getTexture();
    underPage_->setHole(covers ? kPaperInside : Rect());
}

void Color_book::hidePage() {
    const Page& page = pages_[std::size_t(page_ - 1)];
    for (Sprite* s : {page.lineArt, page.frame, page.paper}) s->setScale(0);
}

void Color_book::pulse(Node* button, float scale) const {
    button->runAction(Sequence::create({ScaleTo::create(0.2f, scale), ScaleTo::create(0.2f, 1.0f)}));
}

void Color_book::setTool(Tool t) {
    tool_ = t;
    eraserMark_->setVisible(t == Tool::Erase);
    fillMark_->setVisible(t == Tool::Fill);
    markCurrentPencil();
}

void Color_book::markCurrentPencil() {
    pencilMark_->removeFromParent();
    // the eraser has no colour; the fill pours the chosen pencil's
    if (tool_ == Tool::Erase) return;
    Button* pencil = pencils_[std::size_t(colour_ - 1)];
    const Size s = pencil->getContentSize();
    pencilMark_->setPosition(s.width / 2, s.height / 2);
    pencil->addChild(pencilMark_.get(), -1);
}

void Color_book::Select(Node* sender, TouchEventType type) {
    if (type != TouchEventType::Ended || !sender) return;
    audio().playEffect("Tap_Sound.mp3");
    colour_ = sender->getTag() - kPencilTagBase;
    // a pencil chosen while filling is the fill's new colour; from the eraser it draws again
    setTool(tool_ == Tool::Fill ? Tool::Fill : Tool::Draw);
    pulse(sender, kPencilPressScale);
}

void Color_book::wipe() {
    canvas_->clear(0, 0, 0, 0);
    history_.clear();
}

void Color_book::turnPage(int by) {
    audio().playEffect("Tap_Sound.mp3");
    wipe();
    undo_->setOpacity(kUndoAfterTurn);
    hidePage();
    pager_.squeeze(by > 0 ? pager_.next() : pager_.previous());
    page_ += by;
    setImg();
    if (by > 0) {
        if (page_ == kLastPage) pager_.setNextEnabled(false);
        if (page_ > 1) pager_.setPreviousEnabled(true);
    } else {
        if (page_ == 1) pager_.setPreviousEnabled(false);
        pager_.setNextEnabled(true);
    }
}

bool Color_book::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = recordTouch(touch);
    audio().stopAllEffects();
    path_.start(p);
    painted_ = false;

    switch (pager_.hitTest(p)) {
        case PagerButtons::Hit::Next: turnPage(+1); return true;
        case PagerButtons::Hit::Previous: turnPage(-1); return true;
        case PagerButtons::Hit::None: break;
    }
    if (delete_->getBoundingBox().containsPoint(p)) {
        audio().playEffect("Tap_Sound.mp3");
        pulse(delete_, kSideButtonPressScale);
        wipe();
        // nothing is left to undo
        undo_->setOpacity(kUndoSpent);
        colour_ = kStartColour;
        setTool(Tool::Draw);
        return true;
    }
    if (fill_->getBoundingBox().containsPoint(p)) {
        audio().playEffect("Tap_Sound.mp3");
        pulse(fill_, kSideButtonPressScale);
        setTool(Tool::Fill);
        return true;
    }
    for (auto [arrow, by] : {std::pair{stripBack_, -1}, std::pair{stripOn_, +1}}) {
        if (!arrow->getBoundingBox().containsPoint(p)) continue;
        if (arrow->getOpacity() == kArrowSpent) return true;
        audio().playEffect("Tap_Sound.mp3");
        arrow->stopAllActions();
        arrow->setScale(1);
        pulse(arrow, kPencilPressScale);
        pageStrip(by);
        return true;
    }
    if (eraser_->getBoundingBox().containsPoint(p)) {
        audio().playEffect("Tap_Sound.mp3");
        pulse(eraser_, kSideButtonPressScale);
        setTool(Tool::Erase);
        return true;
    }
    if (undo_->getBoundingBox().containsPoint(p) && !history_.empty()) {
        if (history_.size() == 1) {
            // with older states dropped for room, the oldest kept one stays: undo stops there
            // instead of wiping strokes it could no longer bring back
            if (history_.droppedAny()) return true;
            audio().playEffect("Tap_Sound.mp3");
            pulse(undo_, kSideButtonPressScale);
            undo_->setOpacity(kUndoSpent);
            wipe();
            colour_ = kStartColour;
            setTool(Tool::Draw);
            return true;
        }
        audio().playEffect("Tap_Sound.mp3");
        pulse(undo_, kSideButtonPressScale);
        history_.restorePrevious(canvas_);
        if (history_.size() == 1 && history_.droppedAny()) undo_->setOpacity(kUndoSpent);
        return true;
    }
    if (tool_ == Tool::Fill && insideArea(p)) fillAt(p);
    return true;
}

void Color_book::fillAt(Vec2 p) {
    Texture* art = pages_[std::size_t(page_ - 1)].lineArt->getTexture();
    if (!art) return;
    art->setKeepsPixels(true);
    Image lines = art->image();
    if (lines.empty()) return;
    // the line art's pixel under p (its rows run top down from the paper's top)
    const int x = int(std::floor(p.x - kPaperLeft));
    const int y = int(std::floor(kPaperBottom + kPaperHeight - p.y));
    const RegionFill regions(lines);
    const std::vector<std::uint8_t> region = regions.regionAt(x, y);
    if (region.empty()) return;
    const Color3B c = kColours[std::size_t(colour_ - 1)];
    Image pour = Image::filled(regions.width(), regions.height(), {0, 0, 0, 0});
    for (std::size_t i = 0; i < region.size(); ++i) {
        if (!region[i]) continue;
        pour.rgba[i * 4] = c.r;
        pour.rgba[i * 4 + 1] = c.g;
        pour.rgba[i * 4 + 2] = c.b;
        pour.rgba[i * 4 + 3] = 255;
    }
    auto texture = Texture::create(std::move(pour));
    texture->setNearestFiltering(true);
    auto shape = Sprite::createWithTexture(texture.get());
    shape->setAnchorPoint({0, 0});
    // on the canvas's pixel grid, row for row with the line art's pixels
    shape->setPosition(kPaperLeft, std::floor(kPaperBottom));
    canvas_->begin();
    canvas_->drawNode(shape.get());
    canvas_->end();
    Director::instance().getRenderer().flush();
    // a sparkle says the magic worked; one tap, one step back for undo, as a stroke
    audio().playEffect("object_tap_sparkle.mp3");
    takeSnapshot();
}

void Color_book::onTouchMoved(Touch* touch, Event*) {
    const Vec2 p = recordTouch(touch);
    if (tool_ == Tool::Fill) return;
    const auto stamps = path_.interiorPoints(p);
    if (stamps.empty()) return;
    std::vector<Vec2> inside;
    inside.reserve(stamps.size());
    std::copy_if(stamps.begin(), stamps.end(), std::back_inserter(inside), insideArea);
    if (!inside.empty()) painted_ = true;
    Sprite* brush = tool_ == Tool::Erase ? eraseBrush_.get() : paintBrush_.get();
    brush->setColor(kColours[std::size_t(colour_ - 1)]);
    canvas_->begin();
    // the eraser works wherever it lies, and once more inside the area, as paint does
    if (tool_ == Tool::Erase) drawBrushStamps(*brush, stamps);
    drawBrushStamps(*brush, inside);
    canvas_->end();
    // the paint shows while the finger moves
    Director::instance().getRenderer().flush();
}

void Color_book::onTouchEnded(Touch* touch, Event*) {
    recordTouch(touch);
    if (!painted_) return;
    takeSnapshot();
}

void Color_book::takeSnapshot() {
    // our own brush texture is held by the brush sprites, so the purge costs no re-decoding
    TextureCache::instance().removeAllTextures();
    history_.push(canvas_);
    painted_ = false;
    undo_->setOpacity(kUndoReady);
}
