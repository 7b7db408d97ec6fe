/*
 * Runs a line-drawing game between two columns of pieces. A touch stores its starting piece in
 * selected_ and dragSide_, moves carry a hidden probe along and redraw the line, and the release
 * tests the probe's box against the other column. Label opacity doubles as the record of what is
 * matched, while matched_ counts pairs until the completion starts. A derived board calls
 * initMatchingBoard first, because addPanel needs board_, and fills both columns to the same
 * length, since the press search stops at the shorter one.
 */
#include "common/PairMatchingBoard.h"

#include "common/CommonBackdrop.h"
#include "common/CompletionRitual.h"

using namespace engine;

namespace {

constexpr Vec2 kProbeHome{67.52f, 510.5f};
constexpr Color4F kDragColor{1, 0, 0, 1};
constexpr Color4F kPairColor{1, 0.5f, 0, 1};
constexpr float kFirstRowY = 750.0f;
constexpr float kRowGap = 20.0f;
// used only when the panel picture cannot be read, so the rows still stand apart
constexpr float kFallbackPanelHeight = 100.0f;

}  // namespace

// With a picture 80 high, three rows come out at 750, 650 and 550; a count of 0 or less gives an
// empty list.
std::vector<float> panelRows(int count, const std::string& panelImage) {
    float height = 0;
    if (auto texture = TextureCache::instance().addImage(panelImage)) height = float(texture->height());
    if (height <= 0) height = kFallbackPanelHeight;
    std::vector<float> rows;
    float y = kFirstRowY;
    for (int i = 0; i < count; ++i) {
        rows.push_back(y);
        y -= height + kRowGap;
    }
    return rows;
}

bool PairMatchingBoard::initMatchingBoard(const std::string& screenImage) {
    if (!initActivity()) return false;
    addCommonBackdrop(this);
    board_ = addPhoneBoard(this, screenImage, 0);

    auto probe = Sprite::create("Con_normal.png");
    probe->setPosition(kProbeHome);
    // Though hidden, the probe stays a child of the board, so its box is in the same space as the
    // panels' boxes and can be compared with them.
    probe->setVisible(false);
    board_->addChild(probe.get(), 0);
    probe_ = probe.get();

    auto line = DrawNode::create();
    // Above the pair lines at z 0 and below the panels at z 4, so the drag line seems to come out
    // from under its panel.
    board_->addChild(line.get(), 2);
    dragLine_ = line.get();
    return true;
}

PairMatchingBoard::Piece PairMatchingBoard::addPanel(Vec2 at, int tag, const std::string& text,
                                                      const PanelText& look, int labelTag) {
    auto panel = Sprite::create("Maching_Panel.png");
    panel->setPosition(at);
    panel->setTag(tag);
    board_->addChild(panel.get(), 4);

    auto label = Label::createWithTTF(text, "PaytoneOne-Regular.ttf", look.fontSize);
    label->setTextColor(look.color);
    label->enableOutline(look.outline, look.outlineWidth);
    label->setOpacity(kFree);
    const Size s = panel->getContentSize();
    label->setPosition(s.width / 2, s.height / 2 + look.raise);
    label->setTag(labelTag == kInvalidTag ? tag : labelTag);
    panel->addChild(label.get(), 4);
    return {panel.get(), label.get()};
}

// Pieces are placed in the board's space, so the touch is converted before it is compared with
// them. It reads lastTouch_, which is why the handlers call recordTouch first.
Vec2 PairMatchingBoard::boardPoint() const {
    return board_ ? board_->parentToNodeTransform().apply(lastTouch_) : lastTouch_;
}

// The left piece goes first: with an offset of 100, left tag 3 pairs with right tag 103, while
// swapped arguments would give -100.
bool PairMatchingBoard::isPartner(const Piece& left, const Piece& right) const {
    return right.hit->getTag() - left.hit->getTag() == partnerOffset();
}

void PairMatchingBoard::pressPiece(const Piece& piece) {
    if (piecesBounce()) {
        piece.hit->runAction(Sequence::create({ScaleTo::create(0.1f, 0.8f), ScaleTo::create(0.1f, 1.0f)}));
    }
    audio().playEffect("Tap_Sound.mp3");
}

bool PairMatchingBoard::onTouchBegan(Touch* touch, Event* /*event*/) {
    recordTouch(touch);
    if (!board_) return true;
    const Vec2 p = boardPoint();
    // The loop does not stop at a hit: where pieces of different rows overlap, the last one found
    // becomes the start. Within a row the left piece is tried first.
    for (std::size_t i = 0; i < left_.size() && i < right_.size(); ++i) {
        const Piece& l = left_[i];
        const Piece& r = right_[i];
        // a left panel still bouncing from its last press cannot be picked up again
        const bool leftIdle = !piecesBounce() || l.hit->getNumberOfRunningActions() == 0;
        if (l.hit->getBoundingBox().containsPoint(p) && l.state->getOpacity() == kFree && leftIdle) {
            pressPiece(l);
            selected_ = int(i) + 1;
            dragSide_ = 1;
            probe_->setPosition(p);
        } else if (r.hit->getBoundingBox().containsPoint(p) && r.state->getOpacity() == kFree) {
            pressPiece(r);
            selected_ = int(i) + 1;
            dragSide_ = 2;
            probe_->setPosition(p);
        }
    }
    return true;
}

void PairMatchingBoard::onTouchMoved(Touch* touch, Event* /*event*/) {
    recordTouch(touch);
    // Zero means the touch did not begin on a piece that could be picked up, so there is nothing
    // to drag.
    if (selected_ == 0 || dragSide_ == 0) return;
    const Vec2 p = boardPoint();
    const Piece& start = dragSide_ == 1 ? left_[selected_ - 1] : right_[selected_ - 1];
    probe_->setPosition(p);
    // Without the clear, every move would leave its segment behind and the line would become a
    // fan.
    dragLine_->clear();
    dragLine_->drawSegment(start.hit->getPosition(), p, kLineRadius, kDragColor);
}

void PairMatchingBoard::drawPairLine(Vec2 from, Vec2 to) {
    // Each pair gets a surface of its own, so clearing dragLine_ leaves the finished lines
    // standing.
    auto line = DrawNode::create();
    board_->addChild(line.get(), 0);
    line->drawSegment(from, to, kLineRadius, kPairColor);
}

void PairMatchingBoard::playVoice(const Piece& left, const Piece& right) {
    const std::string voice = pairVoice(left, right);
    if (!voice.empty()) audio().playEffect(voice);
}

void PairMatchingBoard::markDropTarget(const Piece& target) {
    const std::string texture = selectedTexture();
    if (texture.empty()) return;
    // When the piece is not a Sprite the cast gives null and its look stays as it was.
    if (auto* sprite = dynamic_cast<Sprite*>(target.hit)) sprite->setTexture(texture);
}

// If the probe touches left pieces 2 and 3 and the start belongs to 3, piece 2 is skipped and 3
// matches. dropFromLeft would refuse such a drop, because it judges the first piece alone.
bool PairMatchingBoard::dropFromRight(const Piece& start) {
    const Rect drop = probe_->getBoundingBox();
    for (const Piece& candidate : left_) {
        // pieces under the probe that are not the partner are passed over
        if (!candidate.hit->getBoundingBox().intersectsRect(drop) || !isPartner(candidate, start)) continue;
        drawPairLine(start.hit->getPosition(), candidate.hit->getPosition());
        start.state->setOpacity(kMatched);
        candidate.state->setOpacity(kMatched);
        dragLine_->clear();
        audio().playEffect("right_answer.mp3");
        ++matched_;
        markDropTarget(candidate);
        playVoice(candidate, start);
        return true;
    }
    return false;
}

bool PairMatchingBoard::dropFromLeft(const Piece& start) {
    const Rect drop = probe_->getBoundingBox();
    for (const Piece& candidate : right_) {
        if (!candidate.hit->getBoundingBox().intersectsRect(drop)) continue;
        // only the first piece under the probe counts, even if a later one would match
        if (!isPartner(start, candidate)) return false;
        drawPairLine(start.hit->getPosition(), candidate.hit->getPosition());
        start.state->setOpacity(kMatched);
        playVoice(start, candidate);
        candidate.state->setOpacity(kMatched);
        markDropTarget(candidate);
        dragLine_->clear();
        audio().playEffect("right_answer.mp3");
        ++matched_;
        return true;
    }
    return false;
}

void PairMatchingBoard::onTouchEnded(Touch* touch, Event* /*event*/) {
    recordTouch(touch);
    if (selected_ == 0 || dragSide_ == 0) return;
    const Vec2 p = boardPoint();
    const bool fromLeft = dragSide_ == 1;
    const Piece start = fromLeft ? left_[selected_ - 1] : right_[selected_ - 1];

    const bool matched = fromLeft ? dropFromLeft(start) : dropFromRight(start);
    // At 40 or less from the start the release is silent; farther away the buzzer sounds even when
    // the probe lies over no piece at all.
    if (!matched && p.distance(start.hit->getPosition()) > kTapRadius) {
        audio().playEffect("wrong_answer.mp3");
    }

    // Testing `matched` as well ties the completion to the drop that makes the last pair. The left
    // column alone sets the number of pairs needed.
    if (matched && matched_ == int(left_.size())) {
        playCompletionRitual(this, [this] { GoNext(); });
    }

    // The reset follows a miss as well as a match, so later moves do nothing until another piece
    // is pressed.
    selected_ = 0;
    dragSide_ = 0;
    dragLine_->clear();
}
