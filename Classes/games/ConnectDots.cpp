/*
 * Runs a tracing game in which current_, an index shared by dots_ and path_, records how far the
 * child has got. SetPath lays out a picture and resets all progress; touches then start, extend or
 * end a stroke, and reachNext moves on one point at a time until the closing point leads to solve.
 * From there timers take over: solve schedules complete, which picks the next picture and has
 * SetPath called again after the celebration. Two nodes also hold state: the backdrop's opacity
 * locks out touches, and the hidden marker's tag says the picture is solved.
 */
#include "games/ConnectDots.h"

#include <string>

#include "common/BoardWord.h"
#include "common/CommonBackdrop.h"
#include "common/CompletionRitual.h"
#include "common/SpokenNames.h"

using namespace engine;

namespace {

constexpr Vec2 kPictureAt{382.5f, 520.95f};
constexpr Vec2 kNextAt{699.98f, 509.0f};
constexpr Vec2 kPreviousAt{67.52f, 510.5f};
// In the layer's own coordinates, unlike the three positions above, which are placed on the board.
constexpr Vec2 kWindowCentre{384, 512};
constexpr Color4F kLineColour{1, 0, 0, 1};
constexpr float kLineRadius = 10;
constexpr Color4B kNumberOutline{122, 38, 104, 255};
constexpr float kBurstLifetime = 2.9f;

// The ten pictures' dots, dot 1 first (the closing point is added by pathOf).
const std::vector<std::vector<Vec2>>& allDots() {
    // Built once, on the first call. The order of the points is the order of play, and the number
    // of rows must match the 10 in pathOf and wrapPicture.
    static const std::vector<std::vector<Vec2>> dots{
        {{339, 283.5f}, {327.5f, 429}, {261.5f, 499}, {239, 615}, {274, 715.5f}, {357.5f, 777}, {442.5f, 763},
         {501.5f, 689.5f}, {521, 584}, {499.5f, 496.5f}, {441, 435.5f}, {438, 309.5f}, {390, 255}},
        {{297.5f, 704}, {385, 732.5f}, {470, 700.5f}, {465.5f, 581.5f}, {531.5f, 506}, {527, 401.5f},
         {473, 327.5f}, {309.5f, 319}, {240.5f, 395}, {227.5f, 504.5f}, {300.5f, 585}},
        {{241, 404}, {224, 505}, {208, 586}, {215, 674.5f}, {295, 644.5f}, {313, 574}, {344, 686},
         {433.5f, 669}, {449.5f, 576}, {513, 676.5f}, {574, 615.5f}, {537, 493}, {526.5f, 390.5f},
         {386, 333.5f}},
        {{205, 316}, {176, 403.5f}, {224, 461}, {203.5f, 547.5f}, {198.5f, 640}, {378.5f, 748.5f},
         {527, 668.5f}, {565.5f, 576}, {587, 499}, {543, 460}, {584, 346}, {483.5f, 292.5f}, {410.5f, 324},
         {327.5f, 322}},
        {{247, 750.5f}, {344, 777}, {420.5f, 781}, {507, 761.5f}, {489.5f, 666}, {470.5f, 591.5f},
         {537.5f, 486.5f}, {515.5f, 426}, {462.5f, 243}, {389, 290}, {336.5f, 229}, {256.5f, 417.5f},
         {241.5f, 531.5f}, {287, 586}, {264.5f, 662}},
        {{446, 571}, {466.5f, 499}, {480.5f, 441}, {526.5f, 371}, {460.5f, 294.5f}, {330, 299},
         {271, 369.5f}, {276.5f, 437}, {295.5f, 495}, {269.5f, 569.5f}, {239.5f, 653}, {251.5f, 755.5f},
         {356, 682.5f}, {434, 769}, {475, 664}},
        {{178.5f, 632.5f}, {278.5f, 690.5f}, {376.5f, 632.5f}, {463, 537.5f}, {564.5f, 476.5f},
         {587, 371.5f}, {450.5f, 348.5f}, {322.5f, 363}, {269, 491}, {258.5f, 342}, {198, 467.5f}},
        {{296, 343.5f}, {292.5f, 474}, {305, 566}, {311, 687}, {412.5f, 740}, {452.5f, 632.5f},
         {462.5f, 571}, {472.5f, 434}, {472, 319}, {363, 296.5f}},
        {{383, 359}, {185.5f, 552}, {280.5f, 673.5f}, {465, 679}, {576.5f, 563.5f}},
        {{217.5f, 382.5f}, {195.5f, 503}, {298, 539}, {346.5f, 699.5f}, {539, 678}, {574.5f, 610},
         {561.5f, 501}, {517, 467}, {497, 370}, {371.5f, 338}},
    };
    return dots;
}

// Keeps picture numbers in 1..10 for a step either way: 11 gives 20 % 10 + 1 = 1, and 0 gives 9 %
// 10 + 1 = 10.
int wrapPicture(int n) { return (n + 9) % 10 + 1; }

// The margin goes on all four sides, so a 48-unit box grown by 16 is 80 units wide and high.
Rect grown(const Rect& r, float by) {
    return {r.origin.x - by, r.origin.y - by, r.size.width + 2 * by, r.size.height + 2 * by};
}

// A particle effect that removes itself once its last particle is gone.
void addSparkle(Node* parent, const std::string& plist, Vec2 at, int z) {
    auto sparkle = ParticleSystem::create(plist);
    sparkle->setPosition(at);
    sparkle->setAutoRemoveOnFinish(true);
    parent->addChild(sparkle.get(), z);
}

// The dot to start from breathes gently, so a small child sees where the next stroke begins.
constexpr int kPulseTag = 77;

// The tag lets stopPulse end this action alone. One breath takes a second, and it repeats until
// stopped.
void startPulse(Sprite* dot) {
    auto pulse = RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 1.15f), ScaleTo::create(0.5f, 1.0f)}));
    pulse->setTag(kPulseTag);
    dot->runAction(pulse);
}

// The pulse may be cut off in mid-breath, so the scale is put back to 1 by hand.
void stopPulse(Sprite* dot) {
    dot->stopActionByTag(kPulseTag);
    dot->setScale(1);
}

// Builds a fresh action on each call, because a running action belongs to one node. It ends 2.5 s
// after the solve, before complete runs at 3 s.
RefPtr<FiniteTimeAction> fadeAfterSolve() {
    return Sequence::create({DelayTime::create(1.5f), FadeTo::create(1.0f, 0)});
}

}  // namespace

// Works on a copy, so the closing point never enters the shared table. Picture 9 has 5 dots and so
// gives 6 points, joined by 5 lines.
std::vector<Vec2> ConnectDots::pathOf(int n) {
    if (n < 1 || n > 10) return {};
    std::vector<Vec2> path = allDots()[std::size_t(n - 1)];
    path.push_back(path.front());
    return path;
}

RefPtr<Scene> ConnectDots::createScene() {
    return makeScreenScene<ConnectDots>();
}

bool ConnectDots::init() {
    if (!initActivity()) return false;
    backdrop_ = addCommonBackdrop(this);
    board_ = addPhoneBoard(this, "surprisebg.png", 0);

    // Never drawn: its bounding box stands for the finger when a stroke is tested against the next
    // dot.
    auto marker = Sprite::create("Con_normal.png");
    marker->setVisible(false);
    board_->addChild(marker.get(), 0);
    // The board's child list keeps the node alive; the member is a plain pointer, as with the
    // other nodes here.
    marker_ = marker.get();

    auto picture = Sprite::create(board::numberedFile("ConnectDotsObject%d.png", pictureNumber_));
    picture->setPosition(kPictureAt);
    picture->setOpacity(0);
    board_->addChild(picture.get(), 0);
    picture_ = picture.get();

    pager_.build(board_, kNextAt, kPreviousAt, PagerButtons::kEnabledOpacity, 0.5f);

    auto voice = Node::create();
    addChild(voice.get(), 0);
    voice_ = voice.get();

    // Both line nodes share the picture's z but are added after it, so they draw over it; the
    // dots, at z 2, lie above them all.
    auto fingerLine = DrawNode::create();
    board_->addChild(fingerLine.get(), 0);
    fingerLine_ = fingerLine.get();
    auto finished = DrawNode::create();
    board_->addChild(finished.get(), 0);
    finishedLines_ = finished.get();

    // Needs every node created above, since it resets them all.
    SetPath();
    registerListeners();
    return true;
}

void ConnectDots::SetPath() {
    // A fade still running would go on dimming the new picture's lines. Opacity and visibility are
    // both restored because solve fades this node and then hides it.
    finishedLines_->stopAllActions();
    finishedLines_->clear();
    finishedLines_->setOpacity(255);
    finishedLines_->setVisible(true);
    fingerLine_->clear();
    // Any opacity other than kLocked opens the screen to touches again, and clearing the marker's
    // tag ends the solved state.
    backdrop_->setOpacity(255);
    marker_->setTag(0);

    // Removal can destroy the sprites, so the list of plain pointers is emptied straight after.
    for (Sprite* dot : dots_) dot->removeFromParent(true);
    dots_.clear();

    path_ = pathOf(pictureNumber_);
    // Every path point gets a sprite, the closing one too, so that dots_ and path_ keep the same
    // indexes. Picture 1 has 13 dots and makes 14 sprites.
    for (std::size_t k = 0; k < path_.size(); ++k) {
        auto dot = Sprite::create("Con_normal.png");
        board_->addChild(dot.get(), 2);
        auto label = Label::createWithTTF(std::to_string(k + 1), "Con_txt.ttf", 35);
        label->setTextColor(Color4B::WHITE);
        // white digits need a dark edge to read on the pale screen
        label->enableOutline(kNumberOutline, 2);
        label->setPosition(24, 24);
        label->setTag(kLabelTag);
        dot->addChild(label.get(), 0);
        dot->setPosition(path_[k]);
        dots_.push_back(dot.get());
    }
    if (!dots_.empty()) {
        dots_.front()->setTexture("Con_selected.png");
        // the closing point lies on dot 1: it is reached, never seen
        dots_.back()->setVisible(false);
        marker_->setPosition(path_.front());
        startPulse(dots_.front());
    }
    // Dot 1 counts as reached from the start, so the first target is index 1.
    current_ = 0;
    dragging_ = false;

    // Made transparent before the texture changes, so the new answer does not show early.
    picture_->setOpacity(0);
    picture_->setTexture(board::numberedFile("ConnectDotsObject%d.png", pictureNumber_));
}

bool ConnectDots::onTouchBegan(Touch* touch, Event*) {
    recordTouch(touch);
    touchIsStroke_ = false;
    // a stroke whose lift the window lost ends here: the new touch must start on the dot again
    endStroke();
    if (isLocked()) return false;
    if (isSolved() || dots_.empty()) return true;

    // Dots and path points are in board coordinates, so the touch is converted before any
    // comparison.
    const Vec2 p = board_->parentToNodeTransform().apply(lastTouch_);
    Sprite* dot = dots_[std::size_t(current_)];
    if (grown(dot->getBoundingBox(), kStartMargin).containsPoint(p)) {
        audio().playEffect("Tap_Sound.mp3", false, 1.0f, 0.0f, 1.0f);
        dot->setTexture("mini_game_5button_selected.png");
        dragging_ = true;
        touchIsStroke_ = true;
        return true;
    }
    // a tap on the next dot reaches it too, for a child who cannot draw a line yet; a finger
    // that stays down goes on drawing from there
    const std::size_t next = std::size_t(current_) + 1;
    // The bound matters at the closing point, where no next dot exists.
    if (next < dots_.size() && grown(dots_[next]->getBoundingBox(), kStartMargin).containsPoint(p)) {
        touchIsStroke_ = true;
        reachNext();
        // Reaching the closing point runs solve, which ends the drag; setting the flag regardless
        // would start a stroke on a solved picture.
        if (!isSolved()) dragging_ = true;
    }
    return true;
}

void ConnectDots::onTouchMoved(Touch* touch, Event*) {
    recordTouch(touch);
    if (!dragging_) return;
    const Vec2 p = board_->parentToNodeTransform().apply(lastTouch_);
    marker_->setPosition(p);
    // Cleared on every move, so only one line runs from the last reached dot to the finger.
    fingerLine_->clear();
    fingerLine_->drawSegment(path_[std::size_t(current_)], p, kLineRadius, kLineColour);

    // only the next dot counts: passing over a later one does nothing
    const std::size_t next = std::size_t(current_) + 1;
    if (next >= dots_.size()) return;
    // Box against box, without the start margin: two 48-unit boxes meet once their centres are
    // within 48 units on both axes. At most one dot is reached per move event.
    if (!marker_->getBoundingBox().intersectsRect(dots_[next]->getBoundingBox())) return;
    reachNext();
}

// The caller must have checked that current_ + 1 is a valid index; both touch handlers do so.
void ConnectDots::reachNext() {
    const std::size_t from = std::size_t(current_);
    const std::size_t to = from + 1;
    audio().playEffect("right_answer.mp3", false, 1.0f, 0.0f, 1.0f);
    finishedLines_->drawSegment(path_[from], path_[to], kLineRadius, kLineColour);
    current_ = int(to);
    stopPulse(dots_[from]);
    dots_[to]->setTexture("Con_selected.png");
    addSparkle(board_, "Piano_Tap.plist", path_[to], 20);
    marker_->setPosition(path_[to]);
    // True only for the closing point: with the 6 points of picture 9, when to is 5.
    if (to + 1 == dots_.size()) {
        solve();
    } else {
        // each dot says its number; the closing one, back on dot 1, names the picture instead
        spoken::say(voice_, spoken::number(int(to) + 1), kNumberDelaySec);
        startPulse(dots_[to]);
    }
}

// Timeline from the last stroke: lines and dots fade from 1.5 to 2.5 s, the picture wobbles from
// 1.8 to 4.2 s, and complete runs at 3 s. The backdrop stays locked until SetPath resets it.
void ConnectDots::solve() {
    dragging_ = false;
    picture_->setOpacity(255);
    marker_->setTag(kSolvedTag);
    fingerLine_->clear();
    audio().playEffect("object_tap_sparkle.mp3", false, 1.0f, 0.0f, 1.0f);
    addSparkle(this, "bl.plist", kWindowCentre, 80);
    backdrop_->setOpacity(kLocked);
    // the picture's name, once it has shown
    spoken::say(voice_, spoken::dotsPicture(pictureNumber_), kNameDelaySec);

    // The skew goes to -10, then +10, then back to exactly 0, so the second round starts upright.
    auto wobble = Sequence::create({SkewBy::create(0.3f, -10, -10), SkewBy::create(0.6f, 20, 20),
                                    SkewTo::create(0.3f, 0, 0)});
    picture_->runAction(Sequence::create({DelayTime::create(1.8f), Repeat::create(wobble, 2)}));
    scheduleOnce([this](float) { complete(); }, 3.0f, "complete");

    finishedLines_->runAction(Sequence::create({DelayTime::create(1.5f), FadeTo::create(1.0f, 0), Hide::create()}));
    for (Sprite* dot : dots_) {
        dot->runAction(fadeAfterSolve());
        // a label keeps its own opacity when its dot fades
        if (Node* label = dot->getChildByTag(kLabelTag)) label->runAction(fadeAfterSolve());
    }
}

// The number advances first because the delayed SetPath reads it; after picture 10 comes 1.
void ConnectDots::complete() {
    pictureNumber_ = wrapPicture(pictureNumber_ + 1);
    playCompletionRitual(this, [this] { SetPath(); }, 3.0f);
    // the bursts go before the next picture is laid out, whatever their particles still do
    for (int tag = kCelebrationBurstTag; tag < kCelebrationBurstTag + 4; ++tag) {
        if (Node* burst = getChildByTag(tag)) {
            // Slightly shorter than the 3 s passed to the ritual, so the bursts are removed before
            // the new layout.
            burst->runAction(Sequence::create({DelayTime::create(kBurstLifetime), RemoveSelf::create()}));
        }
    }
}

void ConnectDots::onTouchEnded(Touch* touch, Event*) {
    recordTouch(touch);
    // Copied before the reset below. The flag outlives dragging_, which solve clears while the
    // finger is still down, so lifting after the last dot cannot press a button.
    const bool wasStroke = touchIsStroke_;
    touchIsStroke_ = false;
    endStroke();
    // a stroke lifted over a button keeps the picture's progress
    if (wasStroke || isLocked() || backdrop_->getNumberOfRunningActions() > 0) return;

    const Vec2 p = board_->parentToNodeTransform().apply(lastTouch_);
    switch (pager_.hitTest(p)) {
        case PagerButtons::Hit::Next: pressPager(pager_.next(), wrapPicture(pictureNumber_ + 1)); break;
        case PagerButtons::Hit::Previous: pressPager(pager_.previous(), wrapPicture(pictureNumber_ - 1)); break;
        case PagerButtons::Hit::None: break;
    }
}

// Leaves current_ and the finished lines alone, so the next stroke resumes from the same dot.
// Harmless when no stroke is in progress.
void ConnectDots::endStroke() {
    if (!dragging_) return;
    fingerLine_->clear();
    marker_->setPosition(path_[std::size_t(current_)]);
    dragging_ = false;
}

void ConnectDots::pressPager(Sprite* button, int nextPicture) {
    audio().playEffect("Tap_Sound.mp3", false, 1.0f, 0.0f, 1.0f);
    // the backdrop's delay keeps both buttons quiet meanwhile
    backdrop_->runAction(DelayTime::create(0.4f));
    pager_.squeeze(button);
    // Must precede SetPath, which lays out whatever number is stored. Lines already drawn on the
    // old picture are lost.
    pictureNumber_ = nextPicture;
    SetPath();
}
