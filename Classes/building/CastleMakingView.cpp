/*
 * Lets a player build a castle by dragging parts from a row of thumbnails onto silhouettes. A
 * touch runs through pickUp, dragTo and drop; drop calls place when a silhouette is targeted, and
 * place updates the castle and then SetShadow, which shows the silhouettes that fit the new state.
 * A touch that holds no part goes to pressButton instead, which turns the page, clears the castle
 * or finishes it. held_, target_ and set_ carry the drag, while parts_, records_, doors_ and
 * roofs_ describe what stands. Slots 1 to 3 are the lower row and 4 to 6 stand above them in the
 * same order.
 */
#include "building/CastleMakingView.h"

#include <string>

#include "common/CommonBackdrop.h"
#include "common/CompletionRitual.h"
#include "common/SoundCueAction.h"
#include "common/Squeeze.h"
#include "frame/Globals.h"

using namespace engine;

namespace {

// One row for each of the sets 0 to 4, holding the centres of the left, middle and right lower
// silhouettes. Roofs, set 5, have no row because their places follow from the upper parts.
constexpr Vec2 kLowerEntries[5][3] = {
    {{280, 498}, {380, 458}, {480, 498}},
    {{280, 483}, {380, 443}, {480, 483}},
    {{280, 458}, {380, 418}, {480, 458}},
    {{270, 443}, {380, 413}, {490, 443}},
    {{280, 498}, {380, 458}, {480, 498}},
};
constexpr float kThumbX[3] = {270, 385, 500};
constexpr float kThumbY = 235;
constexpr Vec2 kNextAt{590, 235};
constexpr Vec2 kPreviousAt{180, 235};
constexpr Vec2 kDeleteAt{190, 302.5f};
constexpr Vec2 kDoneAt{575, 302.5f};
constexpr Vec2 kCrumbleAt[5] = {{300, 720}, {450, 720}, {350, 570}, {500, 570}, {384, 332}};
// Parts come three to a set, starting at 3 * set + 1: set 3 holds parts 10 to 12, the doors, and
// set 5 holds 16 to 18, the roofs.
constexpr int kDoorSet = 3;
constexpr int kRoofSet = 5;
constexpr int kRoofShadowZ = 10;
// parts stand 30 into what is below them (the lower part's battlements hide the upper's foot)
constexpr float kStackOverlap = 30;
// a roof's bottom 20 hides behind its tower's top
constexpr float kRoofOverlap = 20;
constexpr float kDoorSideScale = 0.75f;
// roofs are anchored at their bottom centre, so a roof placed at its tower's x sits on it
constexpr Vec2 kRoofAnchor{0.5f, 0.0f};

std::string partFile(int k) { return "Castle_Use_" + std::to_string(k) + ".png"; }
std::string thumbFile(int k) { return "Castle_Thumb_" + std::to_string(k) + ".png"; }
bool isRoof(int k) { return k >= 16 && k <= 18; }
bool isDoor(int k) { return k >= 10 && k <= 12; }
bool isTurretTop(int k) { return k >= 13 && k <= 15; }
// A record is the number of the part in a slot, or 0 when it is empty, so an empty slot fails this
// test and the next one. Doors and roofs are never recorded.
bool carriesUpper(int record) { return record >= 1 && record <= 9; }
bool holdsDoor(int record) { return record >= 1 && record <= 3; }

void burst(Node* parent, const std::string& file, Vec2 at, int z) {
    auto p = ParticleSystem::create(file);
    p->setPosition(at);
    p->setAutoRemoveOnFinish(true);
    parent->addChild(p.get(), z);
}

}  // namespace

RefPtr<Scene> CastleMakingView::createScene() { return makeScreenScene<CastleMakingView>(); }

Vec2 CastleMakingView::lowerEntryAt(int set, int entry) { return kLowerEntries[set][entry - 1]; }

// Thumbnails of different sets share the same three places, so only one set may be scaled up at a
// time. Part 5 has index 4 % 3 = 1 and stands at x 385.
Vec2 CastleMakingView::thumbnailAt(int k) { return {kThumbX[(k - 1) % 3], kThumbY}; }

bool CastleMakingView::init() {
    if (!initActivity()) return false;
    backdrop_ = addCommonBackdrop(this);
    container_ = addPhoneBoard(this, "castle_screen.png", 0);

    auto addButton = [this](const char* file, Vec2 at, float scale) {
        auto s = Sprite::create(file);
        s->setPosition(at);
        s->setScale(scale);
        container_->addChild(s.get(), 0);
        return s.get();
    };
    next_ = addButton("CastleNext.png", kNextAt, 1);
    previous_ = addButton("CastlePrev.png", kPreviousAt, 1);
    for (int k = 1; k <= kParts; ++k) {
        // The first set starts visible. The others have scale 0, which pickUp and pressButton both
        // read as not there.
        thumbs_[std::size_t(k - 1)] = addButton(thumbFile(k).c_str(), thumbnailAt(k), k <= 3 ? 1.0f : 0.0f);
    }
    buildShadows();
    delete_ = addButton("Castle_delete.png", kDeleteAt, 0);
    done_ = addButton("Castle_done.png", kDoneAt, 0);

    // Has to follow buildShadows, because it goes through all the shadow pointers.
    SetShadow();
    // This call creates touchListener_, so the cancel handler can be attached only afterwards.
    registerListeners();
    // a host dialog or a lost window mid-drag must not leave a part stuck on the screen
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    return true;
}

void CastleMakingView::buildShadows() {
    auto silhouette = [this](const std::string& file, int z, int tag) {
        auto s = Sprite::create(file);
        s->setColor(Color3B::BLACK);
        s->setOpacity(kShadowOpacity);
        s->setScale(0);
        container_->addChild(s.get(), z, tag);
        return s.get();
    };
    for (int set = 0; set < 5; ++set) {
        // The first part of a set lends its outline to all six silhouettes, so the shadow shows
        // the kind of part and not the one being held.
        const std::string file = partFile(3 * set + 1);
        for (int e = 1; e <= 3; ++e) {
            // Drawing order makes the overlaps work: the middle tower stands in front of the
            // sides, and an upper silhouette is one level behind its lower one. Placed parts go
            // one level below their silhouette, which gives 12 for the lower middle and 11 above
            // it, or 7 and 6 at the sides.
            const int z = e == 2 ? 13 : 8;
            Sprite* lower = silhouette(file, z, e);
            lower->setPosition(kLowerEntries[set][e - 1]);
            Sprite* upper = silhouette(file, z - 1, e + 3);
            // Both pictures are the same and centred, so half of each height adds up to one full
            // height, less the overlap. With y 498 and a height of 200 the upper centre is at 668.
            upper->setPosition(lower->getPositionX(),
                               lower->getPositionY() + lower->getContentSize().height - kStackOverlap);
            shadows_[std::size_t(set)][std::size_t(e - 1)] = lower;
            shadows_[std::size_t(set)][std::size_t(e + 2)] = upper;
        }
    }
    for (int r = 0; r < 2; ++r) {
        Sprite* roofShadow = silhouette(partFile(16), kRoofShadowZ, r == 0 ? 4 : 6);
        // No position is set yet; SetShadow works it out from the upper parts when the roof set is
        // opened.
        roofShadow->setAnchorPoint(kRoofAnchor);
        roofShadows_[std::size_t(r)] = roofShadow;
    }
}

void CastleMakingView::showShadow(Sprite* s, float scale) {
    // An earlier scaling that is still running would compete with the new one, so it is stopped
    // first.
    s->stopAllActions();
    s->runAction(ScaleTo::create(0.2f, scale));
}

void CastleMakingView::hideShadow(Sprite* s) {
    // Without the stop, a growth still under way would bring the silhouette back after the scale
    // is set to 0. Zero scale also takes it out of the hit test in dragTo.
    s->stopAllActions();
    s->setScale(0);
}

// Call this after each change of set_ or of the placed parts. Silhouettes of other sets are hidden
// first, then the current set is treated by kind: doors fit only on lower parts 1 to 3, roofs only
// on an existing upper part at the left or right, and other parts on the lower slots plus the
// upper slots whose lower part can carry one.
void CastleMakingView::SetShadow() {
    for (int set = 0; set < 5; ++set) {
        if (set == set_) continue;
        for (Sprite* s : shadows_[std::size_t(set)]) hideShadow(s);
    }
    if (set_ != kRoofSet) {
        for (Sprite* s : roofShadows_) hideShadow(s);
    }
    if (set_ == kDoorSet) {
        auto& row = shadows_[std::size_t(set_)];
        for (int e = 1; e <= 3; ++e) {
            if (holdsDoor(records_[std::size_t(e - 1)])) {
                showShadow(row[std::size_t(e - 1)], e == 2 ? 1.0f : kDoorSideScale);
            } else {
                hideShadow(row[std::size_t(e - 1)]);
            }
            // Doors have no upper places. Keeping these at scale 0 means a door's target is always
            // slot 1, 2 or 3, which placeDoor relies on for its index.
            hideShadow(row[std::size_t(e + 2)]);
        }
    } else if (set_ == kRoofSet) {
        for (int r = 0; r < 2; ++r) {
            // Roof 1 belongs to slot 4 and roof 2 to slot 6, at indexes 3 and 5. The middle tower
            // takes no roof.
            Sprite* upper = parts_[std::size_t(r == 0 ? 3 : 5)];
            Sprite* shadow = roofShadows_[std::size_t(r)];
            if (!upper) {
                hideShadow(shadow);
                continue;
            }
            shadow->setPosition(upper->getPositionX(),
                                upper->getPositionY() + upper->getContentSize().height / 2 - kRoofOverlap);
            showShadow(shadow);
        }
    } else {
        auto& row = shadows_[std::size_t(set_)];
        for (int e = 1; e <= 3; ++e) {
            showShadow(row[std::size_t(e - 1)]);
            if (carriesUpper(records_[std::size_t(e - 1)])) {
                showShadow(row[std::size_t(e + 2)]);
            } else {
                hideShadow(row[std::size_t(e + 2)]);
            }
        }
        stackUpperParts();
    }
}

// Parts differ in height, so a new lower part can leave the one above floating or sunk. Each upper
// part is set again from the real heights of both, and a roof on it moves along. Content size
// ignores scale, so the result holds even while a new part is still growing from 0.8.
void CastleMakingView::stackUpperParts() {
    for (int lowerSlot = 1; lowerSlot <= 3; ++lowerSlot) {
        Sprite* lower = parts_[std::size_t(lowerSlot - 1)];
        Sprite* upper = parts_[std::size_t(lowerSlot + 2)];
        if (!lower || !upper) continue;
        upper->setPositionY(lower->getPositionY() + lower->getContentSize().height / 2 +
                            upper->getContentSize().height / 2 - kStackOverlap);
        Sprite* roofOnIt = lowerSlot == 1 ? roofs_[0] : lowerSlot == 3 ? roofs_[1] : nullptr;
        if (roofOnIt) {
            // A roof's position is its bottom centre: for an upper part centred at y 600 and 100
            // high, its foot goes to 600 + 50 - 20 = 630.
            roofOnIt->setPosition(upper->getPositionX(),
                                  upper->getPositionY() + upper->getContentSize().height / 2 - kRoofOverlap);
        }
    }
}

bool CastleMakingView::busy() const { return backdrop_ && backdrop_->getNumberOfRunningActions() > 0; }

bool CastleMakingView::onTouchBegan(Touch* touch, Event*) {
    const Vec2 p = container_->convertToNodeSpace(touch->getLocation());
    recordTouch(touch);
    // a part still held from a touch that never ended is dropped on nothing first
    if (held_ != 0) {
        // The old part must be cleared before pickUp overwrites held_ and dragged_, or its sprite
        // would stay on screen with nothing pointing to it.
        target_ = 0;
        drop();
    }
    pickUp(p);
    return true;
}

void CastleMakingView::pickUp(Vec2 p) {
    // only the current set's thumbnails, and one part per touch: during a page turn the old
    // set's thumbnails still have boxes while they shrink
    for (int i = 0; i < 3; ++i) {
        // Part numbers start at 1 and array indexes at 0. On set 2, the second thumbnail is part 3
        // * 2 + 1 + 1 = 8, at index 7.
        const int k = 3 * set_ + i + 1;
        Sprite* thumb = thumbs_[std::size_t(k - 1)];
        if (thumb->getScaleX() <= 0 || !thumb->getBoundingBox().containsPoint(p)) continue;
        audio().playEffect("Tap_Sound.mp3");
        held_ = k;
        target_ = 0;
        // The empty frame marks the part as taken; drop puts the picture back whether or not the
        // part was placed.
        thumb->setTexture("Castle_empty_thumb.png");
        auto part = Sprite::create(partFile(k));
        if (isRoof(k)) part->setAnchorPoint(kRoofAnchor);
        part->setScale(k <= 15 ? 0.5f : 1.0f);
        part->setPosition(thumb->getPosition());
        container_->addChild(part.get(), kDraggedZ);
        dragged_ = part.get();
        return;
    }
}

void CastleMakingView::onTouchMoved(Touch* touch, Event*) {
    recordTouch(touch);
    if (held_ == 0 || !dragged_) return;
    dragTo(container_->convertToNodeSpace(touch->getLocation()));
}

void CastleMakingView::dragTo(Vec2 p) {
    dragged_->setPosition(p);
    // The target is judged by the part's anchor point, which is the centre for most parts and the
    // bottom centre for a roof, and not by how far the pictures overlap.
    const Vec2 probe = dragged_->getPosition();
    if (isRoof(held_)) {
        int hit = 0;
        if (roofShadows_[0]->getBoundingBox().containsPoint(probe)) {
            hit = 1;
        } else if (roofShadows_[1]->getBoundingBox().containsPoint(probe)) {
            hit = 2;
        }
        // a roof keeps its target when the finger slips off the shadow: kind to small hands
        if (hit != 0) target_ = hit;
        if (target_ == 0) return;
        for (Sprite* s : roofShadows_) s->setOpacity(kShadowOpacity);
        roofShadows_[std::size_t(target_ - 1)]->setOpacity(kRoofTargetOpacity);
        return;
    }
    // shadows_ has rows for sets 0 to 4 only, so this test guards the index below.
    if (set_ >= 5) return;
    auto& row = shadows_[std::size_t(set_)];
    int hit = 0;
    // The search stops at the first match, so a lower slot wins where its silhouette overlaps the
    // upper one. Hidden silhouettes are skipped by their scale.
    for (int e = 1; e <= 6 && hit == 0; ++e) {
        Sprite* s = row[std::size_t(e - 1)];
        if (s->getScaleX() > 0 && s->getBoundingBox().containsPoint(probe)) hit = e;
    }
    if (hit != 0) {
        target_ = hit;
        for (Sprite* s : row) s->setOpacity(kShadowOpacity);
        row[std::size_t(hit - 1)]->setOpacity(kTargetOpacity);
    } else if (target_ != 0) {
        // Unlike a roof, other parts lose their target as soon as they leave the silhouettes, and
        // a release there places nothing.
        target_ = 0;
        for (Sprite* s : row) s->setOpacity(kShadowOpacity);
    }
}

// For a roof target_ is 1 or 2, for other parts it is a slot from 1 to 6, so held_ decides which
// array the number refers to.
Sprite* CastleMakingView::targetShadow() const {
    if (target_ == 0) return nullptr;
    if (isRoof(held_)) return roofShadows_[std::size_t(target_ - 1)];
    if (set_ >= 5) return nullptr;
    return shadows_[std::size_t(set_)][std::size_t(target_ - 1)];
}

void CastleMakingView::onTouchEnded(Touch* touch, Event*) {
    const Vec2 p = container_->convertToNodeSpace(touch->getLocation());
    recordTouch(touch);
    if (held_ != 0) {
        // A release that ends a drag is never passed to the buttons, so letting go of a part over
        // one does not press it.
        drop();
        return;
    }
    pressButton(p);
}

void CastleMakingView::onTouchCancelled(Touch* touch, Event*) {
    recordTouch(touch);
    if (held_ == 0) return;
    // a cancelled drag is a drop on nothing: the part goes back to its thumbnail
    if (Sprite* s = targetShadow()) s->setOpacity(kShadowOpacity);
    // Cleared after targetShadow has used it and before drop, which would otherwise place the
    // part.
    target_ = 0;
    drop();
}

// Needs a held part, as held_ - 1 is used as an index. held_ is cleared last because place and the
// methods it calls still read it.
void CastleMakingView::drop() {
    if (dragged_) {
        dragged_->removeFromParent();
        dragged_ = nullptr;
    }
    thumbs_[std::size_t(held_ - 1)]->setTexture(thumbFile(held_));
    if (target_ != 0) place();
    held_ = 0;
}

void CastleMakingView::place() {
    Sprite* shadow = targetShadow();
    Sprite* placed = nullptr;
    if (isRoof(held_)) {
        placeRoof(target_);
        placed = roofs_[std::size_t(target_ - 1)];
    } else if (isDoor(held_)) {
        // The silhouettes were tagged with their slot numbers in buildShadows, so the tag names
        // the slot directly.
        placeDoor(shadow->getTag());
        placed = doors_[std::size_t(shadow->getTag() - 1)];
    } else {
        placePart(shadow->getTag());
        // Read only after placing, since the sprite that stood here before has been removed by
        // then.
        placed = parts_[std::size_t(shadow->getTag() - 1)];
    }
    shadow->setOpacity(kShadowOpacity);
    target_ = 0;
    if (!buttonsShown_) {
        buttonsShown_ = true;
        delete_->runAction(ScaleTo::create(0.15f, 1));
        done_->runAction(ScaleTo::create(0.15f, 1));
    }
    // The new part may open or close places for others and may need stacking, so the silhouettes
    // are worked out again before the burst takes its position.
    SetShadow();
    // the sparkle goes where the part ended up, after the stacking moved it
    if (placed) burst(container_, "bl.plist", placed->getPosition(), kBurstZ);
    audio().playEffect("object_tap_sparkle.mp3");
}

void CastleMakingView::placeRoof(int r) {
    removeRoof(r);
    Sprite* shadow = roofShadows_[std::size_t(r - 1)];
    auto roof = Sprite::create(partFile(held_));
    roof->setAnchorPoint(kRoofAnchor);
    roof->setPosition(shadow->getPosition());
    // Level 0 lies behind all the towers, which hides the roof's foot behind the top it stands on.
    container_->addChild(roof.get(), 0);
    roofs_[std::size_t(r - 1)] = roof.get();
}

void CastleMakingView::placeDoor(int slot) {
    Sprite* shadow = shadows_[std::size_t(kDoorSet)][std::size_t(slot - 1)];
    Sprite* under = parts_[std::size_t(slot - 1)];
    removeDoor(slot);
    auto door = Sprite::create(partFile(held_));
    door->setPosition(shadow->getPosition());
    door->setScale(slot == 2 ? 1.0f : kDoorSideScale);
    // The door shares its tower's level and is added later, so it is drawn in front of the tower
    // but still behind whatever covers it.
    container_->addChild(door.get(), under ? under->getLocalZOrder() : shadow->getLocalZOrder() - 1);
    doors_[std::size_t(slot - 1)] = door.get();
}

void CastleMakingView::placePart(int slot) {
    Sprite* shadow = shadows_[std::size_t(set_)][std::size_t(slot - 1)];
    // A slot holds one part, so the old one goes before the new one is stored. What stands above
    // it stays and is stacked again by SetShadow.
    removeSlot(slot);
    auto part = Sprite::create(partFile(held_));
    part->setPosition(shadow->getPosition());
    part->setTag(held_);
    part->setScale(0.8f);
    const int z = shadow->getLocalZOrder() - 1;
    container_->addChild(part.get(), z);
    part->runAction(EaseBackOut(ScaleTo::create(0.15f, 1.0f)));
    parts_[std::size_t(slot - 1)] = part.get();
    records_[std::size_t(slot - 1)] = held_;
    // Upper slots have no doors, and a part placed there displaces nothing else.
    if (slot > 3) return;
    if (Sprite* door = doors_[std::size_t(slot - 1)]) {
        if (holdsDoor(held_)) {
            // The new tower was added after the door and would cover it on an equal level, so the
            // door is raised by one.
            door->setLocalZOrder(z + 1);
        } else {
            removeDoor(slot);
        }
    }
    if (isTurretTop(held_)) {
        // a finished top carries nothing: what stood on this slot goes, and its slots empty
        removeSlot(slot + 3);
        // Part 14 on slot 1 clears slot 4 and roof 1; on slot 2 it clears slot 5, which has no
        // roof.
        if (slot == 1) removeRoof(1);
        if (slot == 3) removeRoof(2);
    }
}

void CastleMakingView::removeSlot(int slot) {
    // A reference to the array entry is taken so that setting it to null clears the stored pointer
    // too. An empty slot passes through unharmed, so callers need not check first.
    Sprite*& part = parts_[std::size_t(slot - 1)];
    if (part) part->removeFromParent();
    part = nullptr;
    records_[std::size_t(slot - 1)] = 0;
}

void CastleMakingView::removeDoor(int slot) {
    Sprite*& door = doors_[std::size_t(slot - 1)];
    if (door) door->removeFromParent();
    door = nullptr;
}

void CastleMakingView::removeRoof(int r) {
    Sprite*& roof = roofs_[std::size_t(r - 1)];
    if (roof) roof->removeFromParent();
    roof = nullptr;
}

void CastleMakingView::pressButton(Vec2 p) {
    // The lock ignores taps during a page turn or the crumbling, and finished_ ignores them once
    // the castle is done.
    if (busy() || finished_) return;
    // Delete and done have scale 0 until the first part is placed, so they cannot be hit on an
    // empty board.
    auto hits = [p](Sprite* s) { return s->getScaleX() > 0 && s->getBoundingBox().containsPoint(p); };
    if (hits(next_)) {
        turnPage(+1, next_);
    } else if (hits(previous_)) {
        turnPage(-1, previous_);
    } else if (hits(delete_)) {
        crumble();
    } else if (hits(done_)) {
        celebrate();
    }
}

void CastleMakingView::turnPage(int step, Sprite* button) {
    audio().playEffect("Tap_Sound.mp3");
    backdrop_->runAction(DelayTime::create(kPageLockSec));
    squeeze(button, 0.5f);
    for (int i = 1; i <= 3; ++i) {
        Sprite* t = thumbs_[std::size_t(3 * set_ + i - 1)];
        // A quick second turn can catch thumbnails still growing; stopping them keeps the old
        // action from undoing the shrink.
        t->stopAllActions();
        t->runAction(ScaleTo::create(0.12f, 0));
    }
    // Adding kSets before the remainder keeps the value from going negative: a step back from set
    // 0 gives -1 + kSets, the last set. The old thumbnails have to be shrunk before this line and
    // the new ones grown after it, as both loops index by set_.
    set_ = (set_ + step + kSets) % kSets;
    SetShadow();
    for (int i = 1; i <= 3; ++i) {
        Sprite* t = thumbs_[std::size_t(3 * set_ + i - 1)];
        t->stopAllActions();
        t->runAction(ScaleTo::create(0.12f, 1));
    }
}

void CastleMakingView::crumble() {
    audio().playEffect("Tap_Sound.mp3");
    squeeze(delete_, 0.8f);
    // Empty slots are null pointers, so the test inside lets the loops pass over the arrays
    // without checks of their own.
    auto fade = [](Sprite* s) {
        if (s) s->runAction(FadeTo::create(1.5f, 0));
    };
    for (Sprite* s : parts_) fade(s);
    for (Sprite* s : doors_) fade(s);
    for (Sprite* s : roofs_) fade(s);
    for (auto& row : shadows_) {
        for (Sprite* s : row) fade(s);
    }
    for (Sprite* s : roofShadows_) fade(s);
    // two cracks, each stopped when its cue ends; the backdrop stays busy for both
    backdrop_->runAction(Sequence::create({DelayTime::create(0), SoundCueAction::create("Eggcrek.mp3", 1.0),
                                           DelayTime::create(0), SoundCueAction::create("Eggcrek.mp3", 1.0)}));
    for (Vec2 at : kCrumbleAt) burst(container_, "CastleCrack.plist", at, kBurstZ);
    // The sprites are only faded, not removed; clearing the castle is done by replacing the whole
    // scene with a new one in DeletePress.
    scheduleOnce([this](float) { DeletePress(); }, kDeleteRestartSec, "castle_delete");
}

void CastleMakingView::celebrate() {
    // done acts once: its button keeps a box while it pulses away
    finished_ = true;
    done_->stopAllActions();
    done_->runAction(Sequence::create({ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.2f, 1.0f),
                                       ScaleTo::create(0.2f, 0.0f)}));
    audio().playEffect("Tap_Sound.mp3");
    // The timer is scheduled on this layer, so the callback that captures it cannot outlive it.
    playCompletionRitual(this, [this] { GoNext(); }, kDoneRestartSec);
    for (Sprite* t : thumbs_) {
        t->stopAllActions();
        // Zero scale also stops pickUp from starting a drag, which finished_ alone would not do
        // because pickUp does not read it.
        t->setScale(0);
    }
    for (auto& row : shadows_) {
        for (Sprite* s : row) s->setVisible(false);
    }
    for (Sprite* s : roofShadows_) s->setVisible(false);
    for (Sprite* b : {next_, previous_, delete_}) {
        // A squeeze or growth still running on a button would scale it up again after it has been
        // set to 0.
        b->stopAllActions();
        b->setScale(0);
    }
}

void CastleMakingView::GoNext() { replaceWithTiledFade(createScene().get(), 1.0f); }

void CastleMakingView::DeletePress() {
    Director::instance().replaceScene(TransitionFade::create(0.2f, createScene().get(), Color3B::WHITE).get());
}
