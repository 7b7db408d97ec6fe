/*
 * Lets a child paint a two-tier cake by dragging flavours and creams over it, then eat it bite by
 * bite until a fresh scene takes over. The four cake sprites hold the pictures chosen so far,
 * while a snapshot render texture laid over them takes on those pictures only where the finger has
 * brushed. A touch picks up a tool, its moves test the cake's pixels and stamp the change into the
 * snapshot, and its lift puts the tool back or presses a button. Serving hides the sprites and
 * turns touches into bites cut from the snapshot. An action running on the backdrop, or its
 * opacity once the cake is finished, refuses new touches.
 */
#include "painting/CakeView.h"

#include <string>

#include "common/CommonBackdrop.h"
#include "common/CompletionRitual.h"
#include "common/PlacedSprite.h"
#include "painting/BrushPath.h"
#include "painting/BrushStamps.h"
#include "painting/HitDetectHelper.h"

using namespace engine;

namespace {

constexpr float kFirstThumbnailX = 258;
constexpr float kThumbnailGap = 15;
constexpr float kCreamRowY = 630, kFlavourRowY = 775;
constexpr Vec2 kPlateAt{386.5f, 260};
constexpr Vec2 kOffScreen{386.5f, -381};
constexpr Vec2 kDeleteAt{190, 302.5f};
constexpr Vec2 kDoneAt{575, 302.5f};
constexpr Vec2 kPromptAt{384, 800};
constexpr float kFlavourTurn = 150;
// Matches the 0.15 + 0.15 s squeeze of a pressed button, so the touch lock lasts as long as the
// squeeze; change them together.
constexpr float kBusySec = 0.3f;

// numbered("cake_cream_", 2) gives "cake_cream_2.png".
std::string numbered(const char* stem, int k) { return stem + std::to_string(k) + ".png"; }

}  // namespace

// Spots on the cake, in container units, that bites tick off once each. The bite count therefore
// cannot pass 30, and kBitesToFinish must not exceed it or the cake could never be finished.
const std::array<Vec2, 30> CakeView::kBitePoints{{
    {303, 496.5f},   {358.5f, 494.5f}, {413.5f, 490.5f}, {458, 474},       {479, 502},
    {466, 416.5f},   {386.5f, 396.5f}, {305.5f, 426},    {360.5f, 436},    {334.5f, 381.5f},
    {282.5f, 374},   {281.5f, 323},    {273.5f, 262.5f}, {325.5f, 290},    {330, 332},
    {317, 256.5f},   {385.5f, 265},    {381.5f, 313.5f}, {380, 353.5f},    {413, 428.5f},
    {455.5f, 261},   {435.5f, 310},    {431.5f, 363},    {485, 350.5f},    {494.5f, 275.5f},
    {469.5f, 317.5f}, {438, 399.5f},   {330, 463},       {396.5f, 455},    {443, 434},
}};

RefPtr<Scene> CakeView::createScene() { return makeScreenScene<CakeView>(); }

// The order matters: the tested pictures are loaded before the sprites that use them, and
// resetCake comes last because it draws the cake sprites into the snapshot and the look, which
// must all exist by then.
bool CakeView::init() {
    if (!initActivity()) return false;
    backdrop_ = addCommonBackdrop(this);
    container_ = addPhoneBoard(this, "cake_making_screen.png", 0);
    keepPixelsForHitTests();

    float x = kFirstThumbnailX;
    for (int k = 1; k <= 3; ++k) {
        creams_[std::size_t(k - 1)] = addSpriteAt(container_, numbered("cake_cream_", k), {x, kCreamRowY}, 0);
        // Each thumbnail starts one picture width plus the gap after the last: with a width of 100
        // the x values would be 258, 373 and 488. The flavours below reuse these x values, so the
        // creams have to be placed first.
        x += creams_[std::size_t(k - 1)]->getContentSize().width + kThumbnailGap;
    }
    for (int k = 1; k <= 3; ++k) {
        flavours_[std::size_t(k - 1)] =
            addSpriteAt(container_, numbered("cake_Base", k), {creams_[std::size_t(k - 1)]->getPositionX(), kFlavourRowY}, 0);
    }
    addSpriteAt(container_, "cake_Plate.png", kPlateAt, 0);
    lowerTier_ = addSpriteAt(container_, "cake_down_cake_1.png", kCakeAt, 0);
    lowerCream_ = addSpriteAt(container_, "cake_down_cream_part_4.png", kCakeAt, 0);
    upperTier_ = addSpriteAt(container_, "cake_up_cake_1.png", kCakeAt, 0);
    upperCream_ = addSpriteAt(container_, "cake_up_cream_part_4.png", kCakeAt, 0);
    // the cream regions' shapes, under the screen picture
    lowerMask_ = addSpriteAt(container_, "cake_down_cream_part_2.png", kCakeAt, -1);
    upperMask_ = addSpriteAt(container_, "cake_up_cream_part_1.png", kCakeAt, -1);
    draggedFlavour_ = addSpriteAt(container_, "cake_Base1.png", kOffScreen, 20);
    draggedCream_ = addSpriteAt(container_, "cake_cream_1.png", kOffScreen, 20);

    // A 768 x 1024 picture centred at (384, 512) has its corner at the container's origin, so
    // container points serve unchanged as drawing positions inside it. Its z of 2 puts it over the
    // cake sprites and under the crumbs (10) and the dragged tool (20).
    auto snapshot = RenderTexture::create(768, 1024);
    snapshot->setPosition(384, 512);
    container_->addChild(snapshot.get(), 2);
    snapshot_ = snapshot.get();

    delete_ = addSpriteAt(container_, "Castle_delete.png", kDeleteAt, 0);
    // Scale 0 hides the button and also shrinks its bounding box to a point, which is what keeps
    // onTouchEnded from pressing it: no other state is checked there.
    delete_->setScale(0);
    for (Vec2 at : kBitePoints) {
        Sprite* point = addSpriteAt(container_, "Brush_Size_1.png", at, 0);
        point->setVisible(false);
        bitePoints_.push_back(point);
    }
    done_ = addSpriteAt(container_, "Castle_done.png", kDoneAt, 0);
    done_->setScale(0);
    probe_ = addSpriteAt(container_, "Brush_Size_1.png", kOffScreen, -1);
    probe_->setVisible(false);
    prompt_ = addSpriteAt(container_, "CakeTap-to-eat.png", kPromptAt, 0);
    prompt_->setScale(0);

    maskBrush_ = Sprite::create("Brush_Size_1.png");
    // many overlapping stamps a move: nearest sampling is cheaper and looks the same
    if (maskBrush_->getTexture()) maskBrush_->getTexture()->setNearestFiltering(true);
    // off the scene graph: the look and the scratch picture are drawn only into each other and
    // into the snapshot, each as a whole-screen picture, upright
    look_ = RenderTexture::create(768, 1024);
    scratch_ = RenderTexture::create(768, 1024);
    // A render texture's rows are stored bottom up, hence the flip. With anchor and position at
    // the origin the sprite covers the whole target, pixel on pixel.
    auto upright = [](RenderTexture* rt, BlendFunc blend) {
        auto s = Sprite::createWithTexture(rt->getTexture());
        s->setFlippedY(true);
        s->setAnchorPoint({0, 0});
        s->setPosition(0, 0);
        s->setBlendFunc(blend);
        return s;
    };
    // the look where the stamps lie (their alpha, already in the scratch), nothing elsewhere
    lookUnderStamps_ = upright(look_.get(), {BlendFactor::DstAlpha, BlendFactor::Zero});
    // the stamps' shape taken out of the snapshot, and the new look there added in, each in one
    // step: many overlapping soft stamps would otherwise round differently out and in
    scratchOutOfSnapshot_ = upright(scratch_.get(), {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
    scratchOntoSnapshot_ = upright(scratch_.get(), {BlendFactor::One, BlendFactor::One});
    biteShape_ = Sprite::create("eat_shape.png");
    biteShape_->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
    rendererCanErase("CakeView");

    resetCake();
    registerListeners();
    return true;
}

// Loads every picture a tier or cream can take on: three per tier, and four per cream, the fourth
// being the one shown before a cream is chosen. The references kept in testedPictures_ hold the
// textures while the sprites swap between them; a picture that fails to load is skipped.
void CakeView::keepPixelsForHitTests() {
    // the hit test reads these pictures' pixels on every move: they stay decoded on the CPU
    std::vector<std::string> files;
    for (int k = 1; k <= 3; ++k) {
        files.push_back(numbered("cake_down_cake_", k));
        files.push_back(numbered("cake_up_cake_", k));
    }
    for (int k = 1; k <= 4; ++k) {
        files.push_back(numbered("cake_down_cream_part_", k));
        files.push_back(numbered("cake_up_cream_part_", k));
    }
    for (const auto& f : files) {
        if (RefPtr<Texture> t = TextureCache::instance().addImage(f)) {
            t->setKeepsPixels(true);
            testedPictures_.push_back(std::move(t));
        }
    }
    HitDetectHelper::prepare();
}

// Returns the cake to its unpainted state, for init and for the delete button. It does not undo
// serving: eatMode_, the hidden sprites and the bitten marks stay as they are.
void CakeView::resetCake() {
    lowerTier_->setTexture("cake_down_cake_1.png");
    lowerTier_->setTag(0);
    lowerCream_->setTexture("cake_down_cream_part_4.png");
    // A cream's tag is the number of its current picture. 0 equals none of the creams 1 to 3, so
    // the first one applied always counts as a change and brings the opacity back to 255.
    lowerCream_->setTag(0);
    lowerCream_->setOpacity(0);
    upperTier_->setTexture("cake_up_cake_1.png");
    upperTier_->setTag(1);
    upperCream_->setTexture("cake_up_cream_part_4.png");
    upperCream_->setTag(0);
    upperCream_->setOpacity(0);
    buttons_ = Buttons::Waiting;
    // redrawSnapshot draws over what is there, so without this clear the old paint would remain
    // around and under the soft edges.
    snapshot_->clear(0, 0, 0, 0);
    redrawSnapshot();
    redrawLook();
}

void CakeView::redrawSnapshot() {
    snapshot_->begin();
    for (Sprite* s : {lowerTier_, lowerCream_, upperTier_, upperCream_}) snapshot_->drawNode(s);
    snapshot_->end();
    Director::instance().getRenderer().flush();
}

// The look is the whole cake as if every choice had been painted in full. It has to be redrawn
// after each change of a sprite's picture or opacity, since paintAlongPath copies from it.
void CakeView::redrawLook() {
    if (!look_) return;
    look_->beginWithClear(0, 0, 0, 0);
    for (Sprite* s : {lowerTier_, lowerCream_, upperTier_, upperCream_}) look_->drawNode(s);
    look_->end();
    Director::instance().getRenderer().flush();
}

// The lock has two forms: a delay running on the backdrop ends by itself, while the opacity
// kFinished, set by finishCake, lasts until the scene is replaced.
bool CakeView::busy() const {
    return backdrop_->getNumberOfRunningActions() > 0 || backdrop_->getOpacity() == kFinished;
}

// The point is converted with the sprite's own parent transform, so the sprite must be a direct
// child of the container.
bool CakeView::hits(Sprite* sprite, Vec2 containerPoint) const {
    return HitDetectHelper::hitTest(sprite, sprite->parentToNodeTransform().apply(containerPoint));
}

// Accepts a touch even when it lands on nothing, because the delete and done buttons are pressed
// by the lift.
bool CakeView::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    if (busy()) return false;
    const Vec2 p = container_->convertToNodeSpace(touch->getLocation());

    if (eatMode_) {
        // The tier is hidden by now, but its box still marks where the cake can be bitten.
        if (lowerTier_->getBoundingBox().containsPoint(p)) bite(p);
        if (biteCount_ >= kBitesToFinish) finishCake();
        return true;
    }
    for (int k = 1; k <= 3; ++k) {
        Sprite* flavour = flavours_[std::size_t(k - 1)];
        if (flavour->isVisible() && flavour->getBoundingBox().containsPoint(p)) {
            audio().playEffect("Tap_Sound.mp3");
            probe_->setScale(0.5f);
            flavour->setVisible(false);
            tool_ = k;
            draggedFlavour_->setTexture(numbered("cake_Base", k));
            draggedFlavour_->setRotation(kFlavourTurn);
            draggedFlavour_->setPosition(p);
        }
        Sprite* cream = creams_[std::size_t(k - 1)];
        if (cream->isVisible() && cream->getBoundingBox().containsPoint(p)) {
            audio().playEffect("Tap_Sound.mp3");
            probe_->setScale(0.5f);
            cream->setVisible(false);
            // tool_ is 0 for none, 1 to 3 for a flavour and 4 to 6 for a cream. Cream 2 becomes
            // tool 5; moveCream gets its picture number back as 5 - 3 = 2, and putToolBack its
            // array index as 5 - 4 = 1.
            tool_ = k + 3;
            draggedCream_->setTexture(numbered("cake_cream_", k));
            draggedCream_->setPosition(p);
        }
    }
    return true;
}

void CakeView::onTouchMoved(Touch* touch, Event*) {
    recordTouch(touch);
    const Vec2 p = container_->convertToNodeSpace(touch->getLocation());
    const Vec2 previous = container_->convertToNodeSpace(touch->getPreviousLocation());
    if (tool_ >= 1 && tool_ <= 3) moveFlavour(p, previous);
    else if (tool_ >= 4 && tool_ <= 6) moveCream(p, previous);
}

// The buttons go from Waiting to Due at the first change of picture and to Shown at the next lift,
// so they do not pop up in mid-stroke. Once they are shown, further changes have no effect here.
void CakeView::markChange() {
    if (buttons_ == Buttons::Waiting) buttons_ = Buttons::Due;
}

void CakeView::moveFlavour(Vec2 p, Vec2 previous) {
    draggedFlavour_->setPosition(p);
    const Vec2 at = p + kFlavourReach;
    probe_->setPosition(at);
    // a visible cream covers the cake where it lies; the test order keeps the tier the child sees
    Sprite* tier = nullptr;
    // The first picture hit decides: a cream ends the move with nothing painted, a tier takes the
    // flavour.
    for (Sprite* s : {upperCream_, lowerTier_, lowerCream_, upperTier_}) {
        if (!hits(s, at)) continue;
        if (s == upperCream_ || s == lowerCream_) return;
        tier = s;
        break;
    }
    if (!tier) return;
    // The tag remembers the picture in use, so the texture swap and the redraw of the look happen
    // once per change and not on every move.
    if (tier->getTag() != tool_) {
        markChange();
        tier->setTag(tool_);
        tier->setTexture(numbered(tier == lowerTier_ ? "cake_down_cake_" : "cake_up_cake_", tool_));
        redrawLook();
    }
    paintAlongPath(p, previous, kFlavourReach);
}

void CakeView::moveCream(Vec2 p, Vec2 previous) {
    draggedCream_->setPosition(p);
    const Vec2 at = p + kCreamReach;
    probe_->setPosition(at);
    const int m = tool_ - 3;
    // The masks are tested because the cream sprites start out transparent and change pictures,
    // while the masks keep one shape. Where the two overlap, the upper cream wins.
    Sprite* target = hits(upperMask_, at) ? upperCream_ : hits(lowerMask_, at) ? lowerCream_ : nullptr;
    if (!target) return;
    if (target->getTag() != m) {
        markChange();
        target->setTag(m);
        target->setTexture(numbered(target == upperCream_ ? "cake_up_cream_part_" : "cake_down_cream_part_", m));
        target->setOpacity(255);
        redrawLook();
    }
    paintAlongPath(p, previous, kCreamReach);
}

// Takes the finger's own points and adds the reach itself, so callers must not pass points already
// shifted. A move from (100, 200) to (103, 204) has length 5 and gives six stamps.
void CakeView::paintAlongPath(Vec2 current, Vec2 previous, Vec2 reach) {
    auto stamps = BrushPath::inclusivePoints(current, previous);
    for (Vec2& at : stamps) at += reach;
    // the stamps' shape B; the snapshot S becomes S (1 - B) + look B
    scratch_->beginWithClear(0, 0, 0, 0);
    drawBrushStamps(*maskBrush_, stamps);
    scratch_->end();
    // This pass must come before the look is drawn into the scratch, as it needs the stamps' alpha
    // there. Where B is 0.25, the snapshot keeps 75% of its colour here and gains 25% of the
    // look's in the last pass.
    snapshot_->begin();
    snapshot_->drawNode(scratchOutOfSnapshot_.get());
    snapshot_->end();
    scratch_->begin();
    scratch_->drawNode(lookUnderStamps_.get());
    scratch_->end();
    snapshot_->begin();
    snapshot_->drawNode(scratchOntoSnapshot_.get());
    snapshot_->end();
    Director::instance().getRenderer().flush();
}

void CakeView::showButtonsIfDue() {
    if (buttons_ != Buttons::Due) return;
    delete_->setScale(1);
    done_->setScale(1);
    buttons_ = Buttons::Shown;
}

void CakeView::onTouchEnded(Touch* touch, Event*) {
    recordTouch(touch);
    const Vec2 p = container_->convertToNodeSpace(touch->getLocation());
    // A lift that lays down a tool ends here, so dropping a tool over a button does not press it.
    if (putToolBack()) return;
    if (delete_->getBoundingBox().containsPoint(p)) {
        deleteCake();
    } else if (done_->getBoundingBox().containsPoint(p)) {
        serveCake();
    }
}

void CakeView::onTouchCancelled(Touch*, Event*) {
    // a finger whose lift never came lays its tool down as a lift would, and presses nothing
    putToolBack();
}

bool CakeView::putToolBack() {
    if (tool_ >= 1 && tool_ <= 3) {
        draggedFlavour_->setPosition(kParked);
        flavours_[std::size_t(tool_ - 1)]->setVisible(true);
    } else if (tool_ >= 4 && tool_ <= 6) {
        draggedCream_->setPosition(kParked);
        creams_[std::size_t(tool_ - 4)]->setVisible(true);
    } else {
        return false;
    }
    showButtonsIfDue();
    // Cleared last, because the branches above still need it to find the thumbnail to show again.
    tool_ = 0;
    return true;
}

// The cake is reset at once while the buttons are still animating. The lock keeps a new stroke
// from showing them again before the final scale to 0, which would hide them.
void CakeView::deleteCake() {
    backdrop_->runAction(DelayTime::create(kBusySec));
    audio().playEffect("Tap_Sound.mp3");
    delete_->runAction(Sequence::create(
        {ScaleTo::create(0.15f, 0.8f), ScaleTo::create(0.15f, 1.0f), ScaleTo::create(0, 0)}));
    done_->runAction(Sequence::create({DelayTime::create(kBusySec), ScaleTo::create(0, 0)}));
    resetCake();
}

// Switches to eating, where onTouchBegan no longer looks at the thumbnails. The done button is
// squeezed and vanishes, the delete button follows after the same 0.3 s, and then the prompt grows
// in.
void CakeView::serveCake() {
    // the snapshot already holds the cake as the child sees it: drawing the sprites over it again
    // would fill in every half-painted tier and thicken the soft edges
    for (Sprite* s : {lowerTier_, lowerCream_, upperTier_, upperCream_}) s->setVisible(false);
    eatMode_ = true;
    backdrop_->runAction(DelayTime::create(kBusySec));
    audio().playEffect("Tap_Sound.mp3");
    done_->runAction(Sequence::create(
        {ScaleTo::create(0.15f, 0.8f), ScaleTo::create(0.15f, 1.0f), ScaleTo::create(0, 0)}));
    delete_->runAction(Sequence::create({DelayTime::create(kBusySec), ScaleTo::create(0, 0)}));
    prompt_->runAction(Sequence::create({DelayTime::create(kBusySec), ScaleTo::create(0.1f, 1.0f)}));
    for (Sprite* s : flavours_) s->runAction(ScaleTo::create(0.25f, 0));
    for (Sprite* s : creams_) s->runAction(ScaleTo::create(0.25f, 0));
}

// The bite shape's blend multiplies the snapshot by one minus the shape's alpha, so opaque parts
// cut a hole and soft edges thin the cake.
void CakeView::bite(Vec2 p) {
    biteShape_->setPosition(p);
    snapshot_->begin();
    snapshot_->drawNode(biteShape_.get());
    snapshot_->end();
    Director::instance().getRenderer().flush();

    probe_->setScale(0.4f);
    probe_->setPosition(p);
    // The invisible probe at scale 0.4 sets how far a bite reaches. One bite counts every unbitten
    // point whose box it meets, so it can add several to biteCount_, or none.
    const Rect reach = probe_->getBoundingBox();
    for (Sprite* point : bitePoints_) {
        if (point->getTag() == kBitten || !point->getBoundingBox().intersectsRect(reach)) continue;
        point->setTag(kBitten);
        ++biteCount_;
    }
    auto crumbs = ParticleSystem::create("eatting.plist");
    if (crumbs) {
        crumbs->setPosition(p);
        crumbs->setTag(kEatingBurstTag);
        // a finished puff of crumbs leaves the scene by itself
        crumbs->setAutoRemoveOnFinish(true);
        container_->addChild(crumbs.get(), 10);
    }
    // Stops the previous bite's sound so that quick bites do not pile up; 0 means none has been
    // played.
    if (biteSound_ != 0) audio().stopEffect(biteSound_);
    biteSound_ = audio().playEffect("mom_eat.mp3");
}

// Wipes the crumbs of cake left between the bites, then sets the lasting lock before the ritual,
// so no touch can bite or finish the cake again.
void CakeView::finishCake() {
    snapshot_->clear(0, 0, 0, 0);
    backdrop_->setOpacity(kFinished);
    biteCount_ = 0;
    playCompletionRitual(this, [this] { GoNext(); });
}

// Starts over with a new scene because resetCake does not bring back the hidden sprites, the
// shrunken thumbnails or the unbitten points.
void CakeView::GoNext() { replaceWithTiledFade(createScene().get(), 1.0f); }
