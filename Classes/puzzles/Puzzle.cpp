#include "puzzles/Puzzle.h"

#include <algorithm>
#include <string>

#include "common/CommonBackdrop.h"
#include "common/CompletionRitual.h"
#include "common/SpokenNames.h"
#include "common/TextureRelease.h"
#include "frame/Globals.h"

using namespace engine;

namespace {

// The place of each piece in its finished picture, picture by picture (the art is cut to it).
constexpr Vec2 kTargets[Puzzle::kPictures][4] = {
    {{346.56f, 724.15f}, {475.85f, 706.18f}, {308.12f, 484.05f}, {474.35f, 483.05f}},
    {{325.10f, 716.16f}, {458.38f, 725.65f}, {303.13f, 484.55f}, {483.84f, 494.03f}},
    {{279.17f, 695.70f}, {471.86f, 704.18f}, {277.18f, 516.49f}, {507.80f, 503.02f}},
    {{312.12f, 720.66f}, {469.86f, 720.66f}, {296.14f, 487.54f}, {488.33f, 487.54f}},
    {{277.18f, 681.22f}, {508.30f, 681.72f}, {294.15f, 527.97f}, {491.82f, 528.47f}},
    {{325.60f, 712.17f}, {464.37f, 712.17f}, {306.63f, 485.54f}, {480.84f, 485.54f}},
    {{350.06f, 728.64f}, {428.43f, 726.65f}, {303.13f, 481.05f}, {480.84f, 482.05f}},
    {{295.15f, 657.76f}, {492.32f, 668.74f}, {274.68f, 540.45f}, {509.79f, 540.45f}},
    {{294.65f, 682.72f}, {489.83f, 682.72f}, {275.68f, 517.99f}, {508.30f, 518.49f}},
    {{299.64f, 729.64f}, {483.34f, 731.14f}, {314.61f, 487.04f}, {468.36f, 484.55f}},
};
constexpr float kTrayX[4] = {217.27f, 317.27f, 417.27f, 567.27f};
constexpr float kTrayY = 291.36f;
// Each piece waits in a cell of the tray around its slot, a gap from its neighbours and inside
// the screen: the slots are 100 apart (150 before the last, which stands 56 from the screen's
// right edge), and the cells are as high as the shelf below the outline.
constexpr float kTrayCellW[4] = {92, 92, 92, 103};
constexpr float kTrayCellH = 170;
constexpr std::uint8_t kShownAlpha = 16;
// Loose pieces start at 0, so a dragged one is above the rest, and a returned one still lies above
// those not yet touched.
constexpr int kDraggedZ = 7;
constexpr int kReturnedZ = 2;

std::string pieceFile(int picture, int k) {
    return "puzzle" + std::to_string(picture) + "piece" + std::to_string(k) + ".png";
}

}  // namespace

// Both numbers count from 1 and are clamped before indexing: target(0, 9) reads picture 1, piece
// 4, and gives {474.35, 483.05}.
Vec2 Puzzle::target(int picture, int piece) {
    picture = std::clamp(picture, 1, kPictures);
    piece = std::clamp(piece, 1, 4);
    return kTargets[picture - 1][piece - 1];
}

Vec2 Puzzle::traySlot(int piece) { return {kTrayX[std::clamp(piece, 1, 4) - 1], kTrayY}; }

std::vector<std::string> Puzzle::pictureFiles(int picture) {
    const std::string n = std::to_string(picture);
    std::vector<std::string> files{"puzzle" + n + ".png", "puzzle" + n + "shadow.png"};
    for (int k = 1; k <= 4; ++k) files.push_back(pieceFile(picture, k));
    return files;
}

RefPtr<Scene> Puzzle::createScene() { return makeScreenScene<Puzzle>(); }

bool Puzzle::init() {
    if (!initActivity()) return false;
    // the picture number is the one thing kept across visits; never trust it blindly
    puzzle_number = std::clamp(puzzle_number, 1, kPictures);
    picture_ = puzzle_number;
    auto voice = Node::create();
    addChild(voice.get(), 0);
    voice_ = voice.get();
    const std::string n = std::to_string(picture_);

    addCommonBackdrop(this);
    board_ = addPhoneBoard(this, "puzzlescreen.png", 0);

    auto outline = Sprite::create("puzzle" + n + "shadow.png");
    outline->setPosition(kPictureAt);
    board_->addChild(outline.get(), 0);
    outline_ = outline.get();
    auto whole = Sprite::create("puzzle" + n + ".png");
    whole->setPosition(kPictureAt);
    whole->setVisible(false);
    board_->addChild(whole.get(), 0);
    complete_ = whole.get();
    for (int k = 1; k <= 4; ++k) {
        auto placed = Sprite::create(pieceFile(picture_, k));
        placed->setPosition(target(picture_, k));
        placed->setVisible(false);
        board_->addChild(placed.get(), 0);
        placedPieces_[std::size_t(k - 1)] = placed.get();
    }

    buttons_.build(this, {699.98f, 509.0f}, {67.52f, 510.5f}, 100, 0.5f);
    buttons_.setPreviousEnabled(picture_ > 1);
    buttons_.setNextEnabled(picture_ < kPictures);

    for (int k = 1; k <= 4; ++k) {
        auto loose = Sprite::create(pieceFile(picture_, k));
        // a finger picks the piece it is on, not just any piece whose box it is in
        if (Texture* t = loose->getTexture()) t->setKeepsPixels(true);
        placeOnTray(k, loose.get());
        board_->addChild(loose.get(), 0);
        loose_[std::size_t(k - 1)] = loose.get();
    }

    registerListeners();
    return true;
}

void Puzzle::placeOnTray(int k, Sprite* piece) {
    // a piece's canvas is padded so that its centre is its place in the picture: on the tray the
    // middle of what shows stands on the slot, at a size that fits the slot's cell
    const Texture* t = piece->getTexture();
    Rect shown{{0, 0}, piece->getContentSize()};
    if (t && !t->image().empty()) {
        const Image& im = t->image();
        int x0 = im.width, y0 = im.height, x1 = -1, y1 = -1;
        for (int y = 0; y < im.height; ++y) {
            for (int x = 0; x < im.width; ++x) {
                if (im.pixel(x, y).a < kShownAlpha) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
        if (x1 >= 0) shown = {float(x0), float(im.height - 1 - y1), float(x1 + 1 - x0), float(y1 + 1 - y0)};
    }
    const float scale = std::min({kTrayScale, kTrayCellW[k - 1] / std::max(1.0f, shown.size.width),
                                  kTrayCellH / std::max(1.0f, shown.size.height)});
    const Size c = piece->getContentSize();
    const Vec2 off{(shown.midX() - c.width / 2) * scale, (shown.midY() - c.height / 2) * scale};
    trayScale_[std::size_t(k - 1)] = scale;
    trayAt_[std::size_t(k - 1)] = traySlot(k) - off;
    piece->setScale(scale);
    piece->setPosition(trayAt_[std::size_t(k - 1)]);
}

int Puzzle::pieceUnder(Vec2 p) const {
    // the pieces overlap on the tray: the one drawn on top comes first (in the board's own
    // drawing order, where the piece carried back last lies over the others of its z), and a
    // piece whose picture is under the finger beats one whose padded box merely holds it
    std::vector<int> order;
    const auto drawn = board_->sortedChildren();
    for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
        for (int k = 1; k <= 4; ++k) {
            if (*it == loose_[std::size_t(k - 1)] && (*it)->isVisible()) order.push_back(k);
        }
    }
    for (int k : order) {
        Sprite* piece = loose_[std::size_t(k - 1)];
        if (!piece->getBoundingBox().containsPoint(p)) continue;
        const auto texel = piece->texelAt(piece->parentToNodeTransform().apply(p));
        if (texel && texel->a > 0) return k;
    }
    for (int k : order) {
        if (loose_[std::size_t(k - 1)]->getBoundingBox().containsPoint(p)) return k;
    }
    return 0;
}

bool Puzzle::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    touchHeldPiece_ = false;
    const int k = pieceUnder(board_->parentToNodeTransform().apply(lastTouch_));
    if (k == 0) return true;
    Sprite* piece = loose_[std::size_t(k - 1)];
    audio().playEffect("Tap_Sound.mp3");
    pickUpAt_ = piece->getPosition();
    selected_ = k;
    touchHeldPiece_ = true;
    piece->setPosition(board_->parentToNodeTransform().apply(lastTouch_));
    piece->setLocalZOrder(kDraggedZ);
    // the carried piece floats above everything, the next and previous buttons too
    board_->setLocalZOrder(kCarryingBoardZ);
    piece->stopAllActions();
    piece->runAction(ScaleTo::create(0.1f, 1.0f));
    return true;
}

void Puzzle::onTouchMoved(Touch* touch, Event*) {
    recordTouch(touch);
    if (selected_ == 0) return;
    Sprite* piece = loose_[std::size_t(selected_ - 1)];
    const Vec2 p = board_->parentToNodeTransform().apply(lastTouch_);
    piece->setPosition(p);
    const Vec2 home = target(picture_, selected_);
    // Snapping happens during the drag, not on release. Piece 1 of picture 1 belongs at (346.56,
    // 724.15): at (370, 700) it is about 33.7 away and snaps, at (380, 700) about 41.3 and does
    // not.
    if (piece->getPosition().distance(home) <= kSnapDistance && piece->getBoundingBox().containsPoint(p)) {
        snap(selected_);
    }
}

void Puzzle::snap(int k) {
    audio().stopAllEffects();
    audio().playEffect("object_tap_sparkle.mp3");
    Sprite* placed = placedPieces_[std::size_t(k - 1)];
    placed->setVisible(true);
    placed->runAction(Sequence::create({ScaleTo::create(0.1f, 1.2f), ScaleTo::create(0.1f, 1.0f)}));
    auto sparkle = ParticleSystem::create("bl.plist");
    sparkle->setPosition(board_->convertToWorldSpace(placed->getPosition()));
    sparkle->setAutoRemoveOnFinish(true);
    addChild(sparkle.get(), 1);
    Sprite* loose = loose_[std::size_t(k - 1)];
    loose->stopAllActions();
    loose->setVisible(false);
    selected_ = 0;
    board_->setLocalZOrder(0);
    if (++placed_ == 4) complete();
}

void Puzzle::complete() {
    for (Sprite* placed : placedPieces_) placed->setVisible(false);
    complete_->setVisible(true);
    auto stars = ParticleSystem::create("complete_star_running_particle.plist");
    stars->setPosition(kPictureAt);
    stars->setAutoRemoveOnFinish(true);
    addChild(stars.get(), 1);
    // a whole picture deserves a cheer, not only stars, and then its name
    audio().playEffect("effect_clap.mp3");
    spoken::say(voice_, spoken::jigsawPicture(picture_), kNameDelaySec);
}

void Puzzle::onTouchEnded(Touch* touch, Event*) {
    recordTouch(touch);
    if (selected_ != 0) {
        Sprite* piece = loose_[std::size_t(selected_ - 1)];
        piece->setLocalZOrder(kReturnedZ);
        piece->setPosition(pickUpAt_);
        piece->stopAllActions();
        piece->runAction(ScaleTo::create(0.1f, trayScale_[std::size_t(selected_ - 1)]));
        selected_ = 0;
    }
    board_->setLocalZOrder(0);
    // a finger that carried a piece and was lifted over a button did not mean to press it
    if (touchHeldPiece_) return;
    switch (buttons_.hitTest(lastTouch_)) {
        case PagerButtons::Hit::Next: turnPage(+1); break;
        case PagerButtons::Hit::Previous: turnPage(-1); break;
        case PagerButtons::Hit::None: break;
    }
}

// puzzle_number has to change before createScene(), whose init() reads it to choose the picture.
// The clamp keeps it within 1 to 10 at either end.
void Puzzle::turnPage(int step) {
    audio().stopAllEffects();
    audio().playEffect("Tap_Sound.mp3");
    buttons_.squeeze(step > 0 ? buttons_.next() : buttons_.previous());
    puzzle_number = std::clamp(puzzle_number + step, 1, kPictures);
    buttons_.setNextEnabled(puzzle_number < kPictures);
    buttons_.setPreviousEnabled(puzzle_number > 1);
    // Uses picture_, since puzzle_number already names the next picture.
    releaseTextures(pictureFiles(picture_));
    replaceWithTiledFade(createScene().get(), 0.5f);
}

void Puzzle::onKeyReleased(KeyCode key, Event* event) {
    // Releases this picture's files before the base class handles the key.
    if (key == KeyCode::Back) releaseTextures(pictureFiles(picture_));
    ActivityLayer::onKeyReleased(key, event);
}
