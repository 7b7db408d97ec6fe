/*
 * Runs a scratch card: a picture lies under a cover held in a render texture, and a dragging
 * finger rubs the cover away. A mode button swaps both pictures through showMode, after which
 * buildCover must redraw the cover and take a fresh baseline. Moves stamp an erasing brush into
 * the texture; the end of a touch compares what is left with the baseline and may cheer.
 * scratched_ and cheered_ limit that check to touches that scratched and to one cheer a cover.
 */
#include "painting/Scracht_view.h"

#include "common/CommonBackdrop.h"
#include "common/PlacedSprite.h"
#include "common/SoundCueAction.h"
#include "common/SpokenNames.h"
#include "painting/BrushStamps.h"

using namespace engine;

namespace {

// The card (481 x 655, the sliding tiles' pictures) is shown at 0.9 of its size and the row of
// buttons stands 24.5 higher than at y 214.49, so that both fit on the phone's screen, the card
// above the buttons' panel.
constexpr float kCardScale = 0.9f;
constexpr float kButtonRise = 24.5f;
constexpr Vec2 kPanelAt{383.5f, 214.49f + kButtonRise};
constexpr std::array<Vec2, 3> kModeAt{
    {{213.78f, 212.99f + kButtonRise}, {326.1f, 213.99f + kButtonRise}, {434.42f, 213.49f + kButtonRise}}};
constexpr Vec2 kPencilAt{550.23f, 213.99f + kButtonRise};
constexpr Vec2 kHandHome{252.22f, 589.87f};
constexpr Vec2 kHandReach{473.85f, 733.64f};
constexpr float kPressScale = 0.5f;

// the pencil shows the width: the widest scratch is "pencil1"
std::string pencilFile(int width) { return "pencil" + std::to_string(4 - width) + ".png"; }

// Picture 5 of mode number 2 is scratch2bg5_img.png and its cover scratch2bg5_blackW.png. Mode
// numbers must stay within 1 to 3, as coverFile indexes its three endings with them.
std::string pictureFile(Scracht_view::Mode m, int n) {
    return "scratch" + std::to_string(int(m)) + "bg" + std::to_string(n) + "_img.png";
}

std::string coverFile(Scracht_view::Mode m, int n) {
    static const char* const kinds[] = {"_color", "_blackW", "_gray"};
    return "scratch" + std::to_string(int(m)) + "bg" + std::to_string(n) + kinds[int(m) - 1] + ".png";
}

}  // namespace

const Rect Scracht_view::kHintArea{140.4f, 247.43f, 487, 665};

RefPtr<Scene> Scracht_view::createScene() { return makeScreenScene<Scracht_view>(); }

bool Scracht_view::init() {
    if (!initActivity()) return false;
    addCommonBackdrop(this);
    container_ = addPhoneBoard(this, "puzzlescreen.png", 0);
    addSpriteAt(container_, "panel.png", kPanelAt, 0);
    for (int m = 1; m <= 3; ++m) {
        modeButtons_[std::size_t(m - 1)] = addSpriteAt(container_, "scratchlevel" + std::to_string(m) + ".png", kModeAt[std::size_t(m - 1)], 0);
    }
    pencil_ = addSpriteAt(container_, pencilFile(1), kPencilAt, 0);
    picture_ = addSpriteAt(container_, pictureFile(Mode::Colour, 1), kPictureAt, 0);
    coverSource_ = addSpriteAt(container_, coverFile(Mode::Colour, 1), kPictureAt, 2);
    coverSource_->setVisible(false);
    picture_->setScale(kCardScale);
    coverSource_->setScale(kCardScale);
    auto cover = RenderTexture::create(768, 1024);
    cover->setPosition(384, 512);
    container_->addChild(cover.get(), 2);
    cover_ = cover.get();

    auto hand = Sprite::create("Hand.png");
    hand->setPosition(kHandHome);
    addChild(hand.get(), 0);
    hand_ = hand.get();
    hand_->runAction(RepeatForever::create(Sequence::create(
        {MoveTo::create(0.5f, kHandReach), MoveTo::create(0.5f, kHandHome), MoveTo::create(0.5f, kHandReach),
         MoveTo::create(0.5f, kHandHome), DelayTime::create(0.5f)})));

    for (int w = 1; w <= 3; ++w) {
        auto brush = Sprite::create("Brush_Size_" + std::to_string(w) + ".png");
        // The brush adds no colour: what is in the target is multiplied by 1 minus the brush's
        // alpha. A stamp of alpha 0.25 leaves 75% of the cover, a second on the same spot about
        // 56%.
        brush->setBlendFunc({BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha});
        // many overlapping stamps a move: nearest sampling is cheaper and looks the same
        if (brush->getTexture()) brush->getTexture()->setNearestFiltering(true);
        brushes_[std::size_t(w - 1)] = brush;
    }
    rendererCanErase("Scracht_view");

    // An empty node carries the spoken cues, so that showMode can cancel them without stopping
    // other actions.
    auto voice = Node::create();
    addChild(voice.get(), 0);
    voice_ = voice.get();

    buildCover();
    registerListeners();
    return true;
}

// Draws whatever texture coverSource_ has now, so the texture must be changed before the call. The
// source is visible only while it is drawn; left on, it would show through every scratch.
void Scracht_view::buildCover() {
    cover_->beginWithClear(0, 0, 0, 0);
    coverSource_->setVisible(true);
    cover_->drawNode(coverSource_);
    cover_->end();
    Director::instance().getRenderer().flush();
    coverSource_->setVisible(false);
    // a new cover: what it hides now is what the child has to uncover
    coverBaseline_ = coveredSamples();
    cheered_ = false;
    scratched_ = false;
}

// Counts grid points of the picture's box where the cover still stands. Image rows run top down,
// hence 1024 - y: on a target of 1536 x 2048, the point (200, 824) reads pixel (400, 400). A
// failed read gives 0, and a baseline of 0 means that this cover gets no cheer.
int Scracht_view::coveredSamples() {
    const Image pixels = cover_->readPixels();
    if (pixels.empty()) return 0;
    // the cover is a design-size target at the container's origin: design units map to its pixels
    const float sx = float(pixels.width) / 768.0f, sy = float(pixels.height) / 1024.0f;
    const Rect r = picture_->getBoundingBox();
    int covered = 0;
    for (float y = r.minY(); y < r.maxY(); y += kSampleStep) {
        for (float x = r.minX(); x < r.maxX(); x += kSampleStep) {
            const int px = int(x * sx), py = int((1024.0f - y) * sy);
            if (px < 0 || py < 0 || px >= pixels.width || py >= pixels.height) continue;
            if (pixels.pixel(px, py).a > kCoveredAlpha) ++covered;
        }
    }
    return covered;
}

void Scracht_view::checkUncovered() {
    if (cheered_ || !scratched_ || coverBaseline_ <= 0) return;
    // Cleared before the count, so a later touch that scratches nothing does not read the texture
    // back again.
    scratched_ = false;
    if (float(coveredSamples()) > float(coverBaseline_) * kLeftCoveredShare) return;
    cheered_ = true;
    // a picture scratched bare from its edges never met the hint: it must not point at a done card
    dismissHand();
    // the whole picture is out: a cheer, then what it is
    const int cheer = int(random::next() % 3) + 1;
    voice_->stopAllActions();
    voice_->runAction(Sequence::create({SoundCueAction::create("Happy" + std::to_string(cheer) + ".mp3", kCheerCueSec),
                                        SoundCueAction::create(spoken::scratchPicture(family_, shown_), spoken::kNameCueSec)})
                          .get());
    auto sparkle = ParticleSystem::create("bl.plist");
    // The sparkle hangs on the layer while kPictureAt is in the container's space, hence the
    // conversion.
    sparkle->setPosition(container_->convertToWorldSpace(kPictureAt));
    sparkle->setAutoRemoveOnFinish(true);
    addChild(sparkle.get(), 3);
}

void Scracht_view::dismissHand() {
    if (handGone_) return;
    handGone_ = true;
    // Stopped before it is moved, or the endless action would carry the hand back.
    hand_->stopAllActions();
    hand_->setVisible(false);
    hand_->setPosition(kHandGone);
}

// The modes share one counter: after picture 4 of one mode, another mode's button shows its own
// picture 5. The caller wraps the counter and rebuilds the cover.
void Scracht_view::showMode(Mode m) {
    ++counter_;
    family_ = int(m);
    // Kept apart from counter_, which goes back to 0 after the last picture, while the spoken name
    // still needs the number on show.
    shown_ = counter_;
    // A name still waiting to be spoken belongs to the picture being replaced.
    voice_->stopAllActions();
    picture_->setTexture(pictureFile(m, counter_));
    coverSource_->setTexture(coverFile(m, counter_));
}

void Scracht_view::color_chang() { showMode(Mode::Colour); }
void Scracht_view::black_white() { showMode(Mode::BlackWhite); }
void Scracht_view::gray_scal_img() { showMode(Mode::Grey); }

// Ends at scale 1, not at the node's earlier scale, so it suits the buttons but not the card,
// which stands at 0.9.
void Scracht_view::pulse(Node* button) const {
    button->runAction(Sequence::create({ScaleTo::create(0.2f, kPressScale), ScaleTo::create(0.2f, 1.0f)}));
}

// Returns true on every path so that the moves and the end of the touch arrive too. The stroke's
// start is set before the buttons are tested, so a drag that begins on a button can scratch as
// well.
bool Scracht_view::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = recordTouch(touch);
    path_.start(p);
    // the child has found the picture: the hint leaves for good, whatever this touch does
    if (kHintArea.containsPoint(p)) dismissHand();
    const Vec2 q = container_->convertToNodeSpace(touch->getLocation());
    if (pencil_->getBoundingBox().containsPoint(q)) {
        pulse(pencil_);
        audio().stopAllEffects();
        audio().playEffect("Tap_Sound.mp3");
        // Goes 1, 2, 3 and back to 1.
        width_ = width_ % 3 + 1;
        pencil_->setTexture(pencilFile(width_));
        return true;
    }
    for (int m = 1; m <= 3; ++m) {
        Sprite* button = modeButtons_[std::size_t(m - 1)];
        if (!button->getBoundingBox().containsPoint(q)) continue;
        pulse(button);
        audio().stopAllEffects();
        audio().playEffect("Tap_Sound.mp3");
        switch (Mode(m)) {
            case Mode::Colour: color_chang(); break;
            case Mode::BlackWhite: black_white(); break;
            case Mode::Grey: gray_scal_img(); break;
        }
        // Wrapped only after the last picture has been loaded, so the next press, which counts up
        // first, shows picture 1.
        if (counter_ == kPictures) counter_ = 0;
        buildCover();
        return true;
    }
    return true;
}

void Scracht_view::onTouchMoved(Touch* touch, Event*) {
    const Vec2 p = recordTouch(touch);
    const auto stamps = path_.interiorPoints(p);
    if (stamps.empty()) return;
    Sprite* brush = brushes_[std::size_t(width_ - 1)].get();
    const Vec2 q = container_->convertToNodeSpace(touch->getLocation());
    // Begun without a clear, which keeps the earlier scratches.
    cover_->begin();
    drawBrushStamps(*brush, stamps);
    cover_->end();
    Director::instance().getRenderer().flush();
    scratched_ = true;
    // the scratching sound starts once a stroke scratches over the picture
    if (!soundOn_ && picture_->getBoundingBox().containsPoint(q)) {
        // Once on, the loop plays until the touch ends, even if the finger leaves the picture.
        soundOn_ = true;
        audio().playEffect("write_snd.mp3", true);
    }
}

void Scracht_view::onTouchEnded(Touch* touch, Event*) {
    recordTouch(touch);
    // The loop is silenced before checkUncovered can start a cheer.
    if (soundOn_) {
        soundOn_ = false;
        audio().stopAllEffects();
    }
    checkUncovered();
}
