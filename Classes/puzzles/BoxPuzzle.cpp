/*
 * Runs a three-by-three sliding puzzle from building the board to dealing the next picture. init
 * lays out the slots, cuts the tiles from one picture by drawing it through masks, and puts them
 * where deal says. From then on the sprites' positions are the board state: a tile stands on a
 * slot when the two positions are exactly equal, and the hidden ninth tile marks the empty place.
 * SetEmpty_Index turns that state into move permissions in the markers' opacities, which the touch
 * handlers read. A finished move trades tile and empty place, then calls SetEmpty_Index and
 * CheckComplet.
 */
#include "puzzles/BoxPuzzle.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "common/CommonBackdrop.h"
#include "common/CompletionRitual.h"
#include "common/SpokenNames.h"
#include "common/TextureRelease.h"
#include "frame/Globals.h"

using namespace engine;

namespace {

constexpr int kDraggedZ = 5;
// a tile's number, far enough in from its top left corner that the grid's rim leaves it whole
constexpr Vec2 kLabelAt{22, 188};
constexpr Color4B kLabelOutline{102, 0, 0, 255};

}  // namespace

RefPtr<Scene> BoxPuzzle::createScene() { return makeScreenScene<BoxPuzzle>(); }

std::string BoxPuzzle::pictureFile(int n) {
    n = std::clamp(n, 1, kPictures);
    // Ten pictures share a family number: 10 gives scratch1bg10_img.png, 11 gives
    // scratch2bg1_img.png and 30 gives scratch3bg10_img.png.
    const int family = (n - 1) / 10 + 1;
    return "scratch" + std::to_string(family) + "bg" + std::to_string(n - (family - 1) * 10) + "_img.png";
}

bool BoxPuzzle::isSolvable(const std::array<int, 9>& slotOfTile) {
    // With the empty place back in slot 9, sliding can only have made an even permutation, so an
    // odd count of inversions cannot be reached. Slots 2, 1, 3 to 8 give one inversion and fail;
    // 2, 3, 1, 4 to 8 give two and pass.
    if (slotOfTile[8] != 9) return false;
    int inversions = 0;
    for (int i = 0; i < 8; ++i) {
        for (int j = i + 1; j < 8; ++j) inversions += slotOfTile[std::size_t(i)] > slotOfTile[std::size_t(j)] ? 1 : 0;
    }
    return inversions % 2 == 0;
}

std::array<int, 9> BoxPuzzle::deal() const {
    std::array<int, 9> slotOfTile{};
    std::iota(slotOfTile.begin(), slotOfTile.end(), 1);
    const auto solved = slotOfTile;
    // The shuffles leave out the last element, so tile 9 stays in slot 9 as isSolvable requires.
    // The swap can itself produce the solved order, as it does from 2, 1, 3 to 8, and then the
    // loop deals again.
    do {
        const int passes = int(random::next() % 3) + 2;
        for (int pass = 0; pass < passes; ++pass) random::shuffle(slotOfTile.begin(), slotOfTile.begin() + 8);
        // an odd arrangement cannot be slid home: tiles 1 and 2 trade places, which makes it even
        if (!isSolvable(slotOfTile)) std::swap(slotOfTile[0], slotOfTile[1]);
    } while (slotOfTile == solved);  // nothing to do on a board dealt solved
    return slotOfTile;
}

bool BoxPuzzle::init() {
    if (!initActivity()) return false;
    BoxPuzzleNo = std::clamp(BoxPuzzleNo, 1, kPictures);
    picture_ = BoxPuzzleNo;
    auto voice = Node::create();
    addChild(voice.get(), 0);
    voice_ = voice.get();
    addCommonBackdrop(this);
    auto phone = Layer::create();
    auto frame = Sprite::create("phone.png");
    frame->setPosition(386.5f, 505.51f);
    phone->addChild(frame.get());
    addChild(phone.get(), 0);

    // the markers: one size for all nine, which sets the slot steps
    for (int k = 1; k <= 9; ++k) {
        auto marker = Sprite::create("DumyBox_" + std::to_string(k) + ".png");
        marker->setColor({0, 0, 0});
        marker->setOpacity(40);
        addChild(marker.get(), -1, k);
        markers_[std::size_t(k - 1)] = marker.get();
    }
    const Size cell = markers_[0]->getContentSize();
    for (int k = 1; k <= 9; ++k) {
        // Slot 6 has column 2 and row 1: two cell widths right of slot 1 and one cell height below
        // it. y grows upwards, hence the minus.
        slots_[std::size_t(k - 1)] = {kFirstSlot.x + cell.width * float((k - 1) % 3),
                                     kFirstSlot.y - cell.height * float((k - 1) / 3)};
        markers_[std::size_t(k - 1)]->setPosition(slots_[std::size_t(k - 1)]);
    }
    const auto slotOfTile = deal();

    const std::string file = pictureFile(picture_);
    auto source = Sprite::create(file);
    source->setPosition(kPictureAt);
    addChild(source.get(), 3, kSourceTag);
    auto full = Sprite::create(file);
    full->setPosition(kPictureAt);
    full->setVisible(false);
    addChild(full.get(), 0);
    full_ = full.get();
    auto grid = Sprite::create("Box_grid.png");
    grid->setPosition(kPictureAt);
    addChild(grid.get(), 5);
    grid_ = grid.get();

    // Offsets that put, under each slot, the part of the picture that lies there when the
    // picture is shown whole: a tile's region starts at its slot's corner less the picture's
    // corner, whatever the picture's and the masks' sizes are.
    const Size pic = source->getContentSize();
    // The 290 is taken off both dy and the mask's y, so it cancels in maskedSpriteWithSprite, as
    // do the halves of the picture's size. What remains is the picture's centre less the slot's:
    // for slot 1, 382.5 - 222 = 160.5 to the right and 559.4 - 777 = -217.6, so below.
    const float dx = pic.width / 2 - kPictureAt.x;
    const float dy = (kPictureAt.y - pic.height / 2) - 290.0f;
    for (int k = 1; k <= 9; ++k) {
        const Vec2 at = slots_[std::size_t(k - 1)];
        auto mask = Sprite::create("DumyBox_" + std::to_string(k) + ".png");
        mask->setTag(kMaskTag);
        mask->setScale(1.13f);
        mask->setPosition(at.x, at.y - 290.0f);
        auto tile = maskedSpriteWithSprite(source.get(), mask.get(), dx, dy);
        tile->setTag(k);
        // The cut leaves colours already multiplied by the mask's alpha; ordinary alpha blending
        // would multiply them again and darken soft edges.
        tile->setBlendFunc(BlendFunc::ALPHA_PREMULTIPLIED);
        tile->setPosition(slots_[std::size_t(slotOfTile[std::size_t(k - 1)] - 1)]);
        addChild(tile.get(), 0);
        tiles_[std::size_t(k - 1)] = tile.get();

        auto label = Label::createWithTTF(std::to_string(k), "VogueBold.ttf", 35);
        label->setTextColor(Color4B::WHITE);
        label->enableOutline(kLabelOutline, 4);
        label->setPosition(kLabelAt);
        tile->addChild(label.get(), 1);
    }
    tiles_[8]->setVisible(false);
    source->setVisible(false);
    SetEmpty_Index();
    registerListeners();
    return true;
}

RefPtr<Sprite> BoxPuzzle::maskedSpriteWithSprite(Sprite* picture, Sprite* mask, float dx, float dy, bool, int) {
    const Vec2 pictureWas = picture->getPosition(), maskWas = mask->getPosition();
    const Vec2 m = maskWas;
    const Size ms = mask->getContentSize(), ps = picture->getContentSize();
    picture->setPosition(ps.width / 2 - m.x + ms.width / 2 - dx, ps.height / 2 - m.y + ms.height / 2 + dy);
    mask->setPosition(ms.width / 2, ms.height / 2);

    auto target = RenderTexture::create(int(ms.width), int(ms.height));
    const BlendFunc pictureBlend = picture->getBlendFunc();
    mask->setBlendFunc({BlendFactor::One, BlendFactor::Zero});
    // aliased, for this draw only: the slot markers show the same picture smoothly
    mask->setSampling(Sampling::Nearest);
    // The mask must be drawn first, because its alpha in the target is what the picture gets
    // multiplied by: kept whole at 1, gone at 0. The Zero factor drops the mask's own colour.
    picture->setBlendFunc({BlendFactor::DstAlpha, BlendFactor::Zero});
    target->beginWithClear(0, 0, 0, 0);
    target->drawNode(mask);
    target->drawNode(picture);
    target->end();
    picture->setBlendFunc(pictureBlend);

    auto tile = Sprite::createWithTexture(target->getTexture());
    tile->setFlippedY(true);
    picture->setPosition(pictureWas);
    mask->setPosition(maskWas);
    tile->setPosition(maskWas);
    return tile;
}

// The direction is the way a neighbour moves, not where it lies: with slot 5 empty, 6 goes left, 4
// right, 8 up and 2 down. The row and column tests stop wrapping, so slot 4 is no neighbour of
// slot 3. With no empty slot found, or the board solved, no tile may move.
void BoxPuzzle::SetEmpty_Index() {
    for (Sprite* marker : markers_) marker->setOpacity(kNone);
    empty_ = 0;
    for (int k = 1; k <= 9; ++k) {
        if (markers_[std::size_t(k - 1)]->getPosition() == tiles_[8]->getPosition()) empty_ = k;
    }
    if (empty_ == 0 || solved_) return;
    const int row = (empty_ - 1) / 3, col = (empty_ - 1) % 3;
    auto mark = [this](int slot, Direction d) { markers_[std::size_t(slot - 1)]->setOpacity(d); };
    if (col < 2) mark(empty_ + 1, kLeft);
    if (col > 0) mark(empty_ - 1, kRight);
    if (row < 2) mark(empty_ + 3, kUp);
    if (row > 0) mark(empty_ - 3, kDown);
}

int BoxPuzzle::slotOf(int k) const {
    for (int s = 1; s <= 9; ++s) {
        if (tiles_[std::size_t(k - 1)]->getPosition() == slots_[std::size_t(s - 1)]) return s;
    }
    return 0;
}

bool BoxPuzzle::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    touchStart_ = lastTouch_;
    selected_ = 0;
    for (int s = 1; s <= 9; ++s) {
        Sprite* marker = markers_[std::size_t(s - 1)];
        if (marker->getOpacity() == kNone || !marker->getBoundingBox().containsPoint(lastTouch_)) continue;
        for (int k = 1; k <= 8; ++k) {
            if (tiles_[std::size_t(k - 1)]->getPosition() != marker->getPosition()) continue;
            audio().playEffect("Tap_Sound.mp3");
            selected_ = k;
            // This is the slot the tile returns to when dropped short, and the place the empty
            // tile takes when the move succeeds.
            start_ = marker->getPosition();
            direction_ = marker->getOpacity();
            tiles_[std::size_t(k - 1)]->setLocalZOrder(kDraggedZ);
            return true;
        }
    }
    return true;
}

void BoxPuzzle::onTouchMoved(Touch* touch, Event*) {
    recordTouch(touch);
    if (selected_ == 0) return;
    Sprite* tile = tiles_[std::size_t(selected_ - 1)];
    const Vec2 e = tiles_[8]->getPosition(), t = lastTouch_;
    // along its one axis, between its slot and the empty place: a finger that overshoots
    // leaves the tile at the empty place, never past it
    switch (direction_) {
        // std::clamp needs its lower bound first, so the order of start and empty place changes
        // with the direction. Moving up from y 559 to an empty place at 777, a finger at 800 gives
        // 777 and one at 500 gives 559.
        case kLeft: tile->setPositionX(std::clamp(t.x, e.x, start_.x)); break;
        case kRight: tile->setPositionX(std::clamp(t.x, start_.x, e.x)); break;
        case kUp: tile->setPositionY(std::clamp(t.y, start_.y, e.y)); break;
        case kDown: tile->setPositionY(std::clamp(t.y, e.y, start_.y)); break;
        default: break;
    }
}

void BoxPuzzle::onTouchEnded(Touch* touch, Event*) {
    recordTouch(touch);
    if (selected_ == 0) return;
    Sprite* tile = tiles_[std::size_t(selected_ - 1)];
    Sprite* empty = tiles_[8];
    selected_ = 0;
    tile->setLocalZOrder(0);
    // a tap (the finger hardly moved) on a tile beside the empty place slides it there too
    if (lastTouch_.distance(touchStart_) < kTapSlop) {
        slideIntoEmpty(tile);
        return;
    }
    // With the empty place at y 777, a tile let go at 740 is 37 away and snaps in; at 730 it is 47
    // away and goes back.
    if (tile->getPosition().distance(empty->getPosition()) < kSnapDistance) {
        tile->setPosition(empty->getPosition());
        empty->setPosition(start_);
        SetEmpty_Index();
        CheckComplet();
    } else {
        tile->setPosition(start_);
    }
}

void BoxPuzzle::slideIntoEmpty(Sprite* tile) {
    Sprite* empty = tiles_[8];
    const Vec2 to = empty->getPosition(), from = start_;
    // no tile may start to move while this one slides
    for (Sprite* marker : markers_) marker->setOpacity(kNone);
    // The callback sets the end position outright, so the exact comparisons hold whatever rounding
    // the move leaves. The empty place changes only then.
    tile->runAction(Sequence::create({MoveTo::create(kTapSlideSec, to), CallFunc::create([this, tile, empty, to, from] {
                                          tile->setPosition(to);
                                          empty->setPosition(from);
                                          SetEmpty_Index();
                                          CheckComplet();
                                      })}));
}

void BoxPuzzle::CheckComplet() {
    if (solved_) return;
    for (int k = 1; k <= 8; ++k) {
        if (tiles_[std::size_t(k - 1)]->getPosition() != markers_[std::size_t(k - 1)]->getPosition()) return;
    }
    solved_ = true;
    // a solved board takes no more moves (a tile slid out and back would solve it again)
    for (Sprite* marker : markers_) marker->setOpacity(kNone);
    audio().playEffect("getMedal2.mp3");
    for (int k = 1; k <= 8; ++k) tiles_[std::size_t(k - 1)]->setVisible(false);
    full_->setVisible(true);
    grid_->setVisible(false);
    spoken::say(voice_, spoken::tilesPicture(picture_), kNameDelaySec);
    playCompletionRitual(this, [this] { GoNext(); });
}

void BoxPuzzle::GoNext() {
    // The global must advance before createScene, as the new board's init reads it.
    BoxPuzzleNo = BoxPuzzleNo >= kPictures ? 1 : BoxPuzzleNo + 1;
    // picture_ still names the finished board. The grid and DumyBox pictures are left out because
    // the next board uses them again.
    releaseTextures({pictureFile(picture_)});
    replaceWithTiledFade(createScene().get(), 1.0f);
}

void BoxPuzzle::onKeyReleased(KeyCode key, Event* event) {
    if (key == KeyCode::Back) {
        std::vector<std::string> files{pictureFile(picture_), "Box_grid.png"};
        for (int k = 1; k <= 9; ++k) files.push_back("DumyBox_" + std::to_string(k) + ".png");
        releaseTextures(files);
    }
    ActivityLayer::onKeyReleased(key, event);
}
