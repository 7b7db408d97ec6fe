/*
 * Deals pairs of cards and drives each round by touches and timed callbacks. A touch is claimed
 * only while the backdrop is unlocked, and its release turns a card; the second card schedules
 * Check, which judges the pair, and the last pair leads through Complet to NextSet and back to
 * deal. The indices open_ and second_ point into cards_, whose order stays fixed during a set
 * because deal shuffles the places and not the cards. The backdrop's opacity locks the whole
 * board, while a card's opacity takes that one card out of play.
 */
#include "puzzles/Memory_View.h"

#include <numeric>
#include <string>

#include "common/CommonBackdrop.h"
#include "common/CompletionRitual.h"
#include "common/SoftBounce.h"
#include "common/TextureRelease.h"

using namespace engine;

namespace {

constexpr float kColumnX = 270;
// A whole flip takes two halves, 0.3 s, which must stay below the 0.4 s unlock and the 0.46 s wait
// for Check in turn.
constexpr float kFlipHalf = 0.15f;

}  // namespace

RefPtr<Scene> Memory_View::createScene() { return makeScreenScene<Memory_View>(); }

bool Memory_View::init() {
    if (!initActivity()) return false;
    backdrop_ = addCommonBackdrop(this);
    board_ = addPhoneBoard(this, "bluescreen.png", 0);
    deal();
    registerListeners();
    return true;
}

// Tags run from 101 to 116 for the first card of a pair and 201 to 216 for the second, so 107 and
// 207 both give picture 7. A null card gives 0, which no picture uses.
int Memory_View::pictureOf(const Node* card) {
    if (!card) return 0;
    const int tag = card->getTag();
    return tag > 200 ? tag - 200 : tag - 100;
}

std::vector<std::string> Memory_View::pictureFiles() {
    std::vector<std::string> files{"Memory_close.png"};
    for (int n = 1; n <= 16; ++n) files.push_back("Memory_princess" + std::to_string(n) + ".png");
    return files;
}

void Memory_View::onKeyReleased(KeyCode key, Event* event) {
    if (key == KeyCode::Back) releaseTextures(pictureFiles());
    ActivityLayer::onKeyReleased(key, event);
}

std::vector<Vec2> Memory_View::slots(Size back) const {
    // two columns; each row steps down by the card's height and a gap (eight cards overlap
    // their unscaled height a little: they are shown at 0.8)
    const float startY = count_ == 4 ? 635.0f : count_ == 6 ? 735.0f : 747.0f;
    const float rowStep = count_ >= 8 ? back.height - 25 : back.height + 30;
    std::vector<Vec2> out;
    for (int k = 0; k < count_; ++k) {
        // Even k goes left and odd k right, and k / 2 drops the remainder to give the row: k = 3
        // stands right in the second row.
        const float x = (k % 2 == 0) ? kColumnX : kColumnX + back.width + 10;
        out.push_back({x, startY - float(k / 2) * rowStep});
    }
    return out;
}

// Appends to cards_ and reads count_, so both must be ready before the call; board_ must exist
// too, as it takes the cards as children.
void Memory_View::deal() {
    std::vector<int> pictures(16);
    std::iota(pictures.begin(), pictures.end(), 1);
    random::shuffle(pictures.begin(), pictures.end());
    const int extraPasses = int(random::next() % 30);
    for (int pass = 1; pass <= extraPasses; ++pass) random::shuffle(pictures.begin(), pictures.end());

    const int half = count_ / 2;
    const float s = cardScale();
    for (int k = 0; k < count_; ++k) {
        // Both halves walk the same leading pictures, so each one comes exactly twice: with four
        // cards, k = 0 and k = 2 share pictures[0].
        const int picture = pictures[std::size_t(k < half ? k : k - half)];
        auto card = Sprite::create("Memory_close.png");
        card->setTag(picture + (k < half ? 100 : 200));
        const Size size = card->getContentSize();
        auto face = Sprite::create("Memory_princess" + std::to_string(picture) + ".png");
        face->setPosition(size.width / 2, size.height / 2);
        face->setVisible(false);
        card->addChild(face.get(), 0, kFaceTag);
        board_->addChild(card.get(), 0);
        cards_.push_back(card.get());
    }

    auto places = slots(cards_.empty() ? Size{} : cards_.front()->getContentSize());
    int passes = 0;
    // Gives 2 to count_ + 1 passes, so 2 to 5 for four cards.
    const int minPasses = int(random::next() % std::uint32_t(count_)) + 2;
    do {
        random::shuffle(places.begin(), places.end());
        ++passes;
    } while (passes < minPasses);

    for (std::size_t k = 0; k < cards_.size(); ++k) {
        cards_[k]->setPosition(places[k]);
        cards_[k]->setScale(0);
        cards_[k]->runAction(EaseBackOut(ScaleTo::create(0.15f, s)));
    }
}

bool Memory_View::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    if (backdrop_->getOpacity() != kLocked) return true;
    // a card touched while two are being judged cannot turn, but it shows the touch was felt
    const Vec2 p = board_->parentToNodeTransform().apply(lastTouch_);
    for (Sprite* card : cards_) {
        if (card->getOpacity() == kInPlay && SoftBounce::otherActions(card) == 0 && card->getBoundingBox().containsPoint(p)) {
            SoftBounce::play(card);
            break;
        }
    }
    return false;
}

void Memory_View::onTouchMoved(Touch* touch, Event*) { recordTouch(touch); }

void Memory_View::onTouchEnded(Touch* touch, Event*) {
    recordTouch(touch);
    const Vec2 p = board_->parentToNodeTransform().apply(lastTouch_);
    for (std::size_t k = 0; k < cards_.size(); ++k) {
        Sprite* card = cards_[k];
        // Tested again on release, since the board may have been locked after this touch began.
        if (backdrop_->getOpacity() != kOpen) return;
        if (!card->getBoundingBox().containsPoint(p) || SoftBounce::otherActions(card) > 0 ||
            card->getOpacity() != kInPlay) {
            continue;
        }
        turn(int(k));
        return;
    }
}

void Memory_View::turn(int index) {
    Sprite* card = cards_[std::size_t(index)];
    // the flip scales the card itself
    SoftBounce::settle(card);
    const float s = cardScale();
    audio().playEffect("click.mp3");
    backdrop_->setOpacity(kLocked);
    if (auto* face = card->getChildByTag(kFaceTag)) {
        face->runAction(Sequence::create({DelayTime::create(2 * kFlipHalf), Show::create()}));
    }
    card->runAction(Sequence::create({ScaleTo::create(kFlipHalf, -s, s), ScaleTo::create(kFlipHalf, s, s)}));
    // Set at once, so the first card cannot also be picked as its own partner.
    card->setOpacity(kTurned);

    if (open_ < 0) {
        open_ = index;
        // No second card can turn before this unlock, so it has already run when the next lock is
        // set and cannot lift that one early.
        backdrop_->runAction(Sequence::create({DelayTime::create(0.4f), FadeTo::create(0, kOpen)}));
        return;
    }
    second_ = index;
    scheduleOnce([this](float) { Check(); }, 0.46f, "Check");
}

void Memory_View::Check() {
    backdrop_->setOpacity(kOpen);
    if (open_ < 0 || second_ < 0) return;
    Sprite* first = cards_[std::size_t(open_)];
    Sprite* second = cards_[std::size_t(second_)];
    const float s = cardScale();
    if (pictureOf(first) == pictureOf(second)) {
        ++found_;
        audio().playEffect("right_answer.mp3");
        for (Sprite* card : {first, second}) {
            card->runAction(Spawn::create({
                Sequence::create({ScaleTo::create(0.15f, s - 0.2f), ScaleTo::create(0.15f, s)}),
                JumpBy::create(0.35f, {0, 0}, 30, 1),
            }));
        }
    } else {
        audio().playEffect("wrong_answer.mp3");
        for (Sprite* card : {first, second}) {
            if (auto* face = card->getChildByTag(kFaceTag)) {
                face->runAction(Sequence::create({DelayTime::create(2 * kFlipHalf), Hide::create()}));
            }
            // The card comes back into play only after its 0.3 s flip, although the board is
            // already open and other cards can be turned meanwhile. Matched cards never get this
            // step and stay at kTurned.
            card->runAction(Sequence::create({ScaleTo::create(kFlipHalf, -s, s), ScaleTo::create(kFlipHalf, s, s),
                                              FadeTo::create(0, kInPlay)}));
        }
    }
    open_ = second_ = -1;
    if (found_ == count_ / 2) scheduleOnce([this](float) { Complet(); }, 0.5f, "Complet");
}

void Memory_View::Complet() {
    playCompletionRitual(this, [this] { NextSet(); });
}

void Memory_View::NextSet() {
    found_ = 0;
    open_ = second_ = -1;
    for (int tag = kCelebrationBurstTag; tag < kCelebrationBurstTag + 4; ++tag) {
        // a burst may already have finished and removed itself
        if (Node* burst = getChildByTag(tag)) {
            burst->setVisible(false);
            burst->removeFromParent();
        }
    }
    // The list holds plain pointers, so it is emptied right after the cards leave the board,
    // before deal appends new ones.
    for (Sprite* card : cards_) card->removeFromParent();
    cards_.clear();
    if (count_ < 8) count_ += 2;
    deal();
}
