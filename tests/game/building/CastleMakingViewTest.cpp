/*
 * Plays the castle builder through touches and checks what ends up standing. The tests turn the
 * pages of parts, drag thumbnails onto shadows and read the result back from the view's slots,
 * doors and roofs. Parts are numbered through all sets, three to a set, while shadows are
 * addressed by set and entry. Entries 1 to 3 are the ground slots and 4 to 6 the slots above them,
 * so a tower has to be built from the ground up before its higher shadows can be hit.
 */
#include <algorithm>

#include "GameFixture.h"
#include "building/CastleMakingView.h"

using namespace engine;

namespace {

class CastleTest : public GameFixture {
protected:
    // The ASSERT_ macros return void, so a helper with a result can only use EXPECT_; callers stop
    // on null themselves. Without the wait, shown() could still find the shadows at scale 0.
    CastleMakingView* open() {
        auto* view = openActivity<CastleMakingView>(13);
        EXPECT_NE(view, nullptr);
        advance(0.3);  // the first shadows grow in
        return view;
    }
    static Vec2 worldPos(const Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    // A shadow can be visible yet scaled to nothing, so both are checked.
    static bool shown(const Sprite* s) { return s->isVisible() && s->getScaleX() > 0; }

    /// Drags part k (of the current set) from its thumbnail to a point and lets go.
    void dragPart(CastleMakingView* v, int k, Vec2 to) {
        drag(worldPos(v->thumbnail(k)), to, 0.2);
        advance(0.3);
    }
    /// Pages forward (or back) to set s and waits out the page lock.
    void goToSet(CastleMakingView* v, int s) {
        // Taps only the next button and relies on the wrap: from set 3 to set 0 takes three taps,
        // through 4 and 5. The loop has no other end, so s must be 0 to 5 and paging must be
        // working. The 0.45 s outlasts the 0.4 s page lock, which would swallow the next tap.
        while (v->currentSet() != s) {
            tap(worldPos(v->nextButton()));
            advance(0.45);
        }
    }
    /// Places part k on its set's shadow entry e (1..6).
    void placeOn(CastleMakingView* v, int k, int e) {
        // Part 7 gives (7 - 1) / 3 = 2, the third set. The page is turned first because only the
        // current set's shadows are lit. Roofs are dropped on roofShadow() instead, so the tests
        // drag those themselves.
        goToSet(v, (k - 1) / 3);
        dragPart(v, k, worldPos(v->shadow((k - 1) / 3, e)));
    }
    int count(const std::string& file) const {
        const auto e = effects();
        return int(std::count(e.begin(), e.end(), file));
    }
};

TEST_F(CastleTest, ShadowsFollowTheSetAndWhatStandsBelow) {
    auto* v = open();
    ASSERT_NE(v, nullptr);
    for (int e = 1; e <= 3; ++e) EXPECT_TRUE(shown(v->shadow(0, e))) << e;
    for (int e = 4; e <= 6; ++e) EXPECT_FALSE(shown(v->shadow(0, e))) << e;
    EXPECT_FALSE(shown(v->deleteButton()));
    EXPECT_FALSE(shown(v->doneButton()));

    // a dropped part off every shadow places nothing and gives the thumbnail back
    dragPart(v, 1, {384, 780});
    EXPECT_EQ(v->slotPart(1), nullptr);
    EXPECT_EQ(v->thumbnail(1)->getFileName(), "Castle_Thumb_1.png");
    EXPECT_FALSE(shown(v->doneButton()));

    placeOn(v, 2, 1);
    ASSERT_NE(v->slotPart(1), nullptr);
    // The record holds the part's number across all sets, with 0 for an empty slot.
    EXPECT_EQ(v->slotRecord(1), 2);
    EXPECT_TRUE(effectPlayed("object_tap_sparkle.mp3"));
    EXPECT_TRUE(shown(v->deleteButton()));
    EXPECT_TRUE(shown(v->doneButton()));
    EXPECT_TRUE(shown(v->shadow(0, 4)));   // an upper shadow over the placed tower
    EXPECT_FALSE(shown(v->shadow(0, 5)));

    // doors only over towers 1..3, at 0.75 on the sides
    goToSet(v, 3);
    EXPECT_TRUE(shown(v->shadow(3, 1)));
    EXPECT_FLOAT_EQ(v->shadow(3, 1)->getScaleX(), 0.75f);
    EXPECT_FALSE(shown(v->shadow(3, 2)));
    for (int e = 4; e <= 6; ++e) EXPECT_FALSE(shown(v->shadow(3, e)));
    for (int e = 1; e <= 6; ++e) EXPECT_FALSE(shown(v->shadow(0, e))) << "another row stays lit";

    // roofs only over placed upper parts of slots 4 and 6, and they sit on them
    goToSet(v, 5);
    // Slot 1 is filled, but a roof needs the upper part in slot 4 as well.
    EXPECT_FALSE(shown(v->roofShadow(1)));
    placeOn(v, 7, 4);
    Sprite* upper = v->slotPart(4);
    ASSERT_NE(upper, nullptr);
    const Sprite* lower = v->slotPart(1);
    // Positions are centres, so the upper part's foot sinks 30 into the tower's top. With a tower
    // at 300, 200 high, and an upper part 100 high: 300 + 100 + 50 - 30 = 420, the foot at 370
    // under a top at 400.
    EXPECT_FLOAT_EQ(upper->getPositionY(), lower->getPositionY() + lower->getContentSize().height / 2 +
                                               upper->getContentSize().height / 2 - 30);
    goToSet(v, 5);
    ASSERT_TRUE(shown(v->roofShadow(1)));
    EXPECT_FALSE(shown(v->roofShadow(2)));
    // Let go 40 above the shadow: the drop still counts, and the roof's final place comes from the
    // tower, not from the finger.
    dragPart(v, 16, worldPos(v->roofShadow(1)) + Vec2{0, 40});
    Sprite* roof = v->roof(1);
    ASSERT_NE(roof, nullptr);
    // anchored at its bottom centre on the tower's middle, its foot 20 inside the tower's top
    EXPECT_FLOAT_EQ(roof->getAnchorPoint().x, 0.5f);
    EXPECT_FLOAT_EQ(roof->getAnchorPoint().y, 0.0f);
    EXPECT_FLOAT_EQ(roof->getPositionX(), upper->getPositionX());
    EXPECT_FLOAT_EQ(roof->getPositionY(), upper->getPositionY() + upper->getContentSize().height / 2 - 20);
}

TEST_F(CastleTest, PagingWrapsBothWays) {
    auto* v = open();
    ASSERT_NE(v, nullptr);
    // From set 0, back leads to set 5, whose first part is 16.
    tap(worldPos(v->previousButton()));
    EXPECT_EQ(v->currentSet(), 5);
    tap(worldPos(v->previousButton()));  // locked for 0.4 s
    EXPECT_EQ(v->currentSet(), 5);
    advance(0.45);
    EXPECT_TRUE(shown(v->thumbnail(16)));
    EXPECT_FALSE(shown(v->thumbnail(1)));
    tap(worldPos(v->nextButton()));
    EXPECT_EQ(v->currentSet(), 0);
}

TEST_F(CastleTest, ATurretTopEmptiesWhatStoodOnItsSlot) {
    auto* v = open();
    ASSERT_NE(v, nullptr);
    // The order matters: the upper part, the door and the roof each get a shadow only once what
    // carries them is placed.
    placeOn(v, 1, 1);
    placeOn(v, 2, 4);
    placeOn(v, 10, 1);
    goToSet(v, 5);
    dragPart(v, 17, worldPos(v->roofShadow(1)) + Vec2{0, 30});
    ASSERT_NE(v->slotPart(4), nullptr);
    ASSERT_NE(v->door(1), nullptr);
    ASSERT_NE(v->roof(1), nullptr);

    placeOn(v, 13, 1);
    EXPECT_EQ(v->slotRecord(1), 13);
    EXPECT_EQ(v->slotPart(4), nullptr);
    // The record has to be cleared along with the sprite.
    EXPECT_EQ(v->slotRecord(4), 0);
    EXPECT_EQ(v->door(1), nullptr);
    EXPECT_EQ(v->roof(1), nullptr);
    // Slot 1 is filled again, but a turret top carries nothing, so no upper shadow appears over
    // it.
    EXPECT_FALSE(shown(v->shadow(4, 4)));
    goToSet(v, 5);
    EXPECT_FALSE(shown(v->roofShadow(1))) << "a roof offered over a removed part";
    goToSet(v, 3);
    EXPECT_FALSE(shown(v->shadow(3, 1))) << "a door offered on a finished top";
}

TEST_F(CastleTest, OneTouchCarriesOnePartAndACancelDropsIt) {
    auto* v = open();
    ASSERT_NE(v, nullptr);
    // during the page turn the old and the new thumbnails overlap: only the new set's answers
    tap(worldPos(v->nextButton()));
    advance(0.06);
    // Parts 1 and 4 share this place, each the first of its set.
    press(CastleMakingView::thumbnailAt(1));
    EXPECT_EQ(v->heldPart(), 4);
    int dragged = 0;
    // Each comparison adds 0 or 1, so this counts the nodes lifted to the dragging height.
    forEachNode(v->container(), [&](Node* n) { dragged += n->getLocalZOrder() == CastleMakingView::kDraggedZ; });
    EXPECT_EQ(dragged, 1);
    EXPECT_EQ(v->thumbnail(1)->getFileName(), "Castle_Thumb_1.png");

    move(worldPos(v->shadow(1, 2)));
    EXPECT_EQ(v->target(), 2);
    EXPECT_EQ(v->shadow(1, 2)->getOpacity(), CastleMakingView::kTargetOpacity);
    // Cancelled while a shadow is targeted, the case where treating it as a release would place
    // the part.
    Director::instance().getEventDispatcher().dispatchTouchCancelled(0, {380, 443}, {380, 581});
    EXPECT_EQ(v->heldPart(), 0);
    EXPECT_EQ(v->dragged(), nullptr);
    EXPECT_EQ(v->slotPart(2), nullptr) << "a cancelled drag placed its part";
    EXPECT_EQ(v->thumbnail(4)->getFileName(), "Castle_Thumb_4.png");
    EXPECT_EQ(v->shadow(1, 2)->getOpacity(), CastleMakingView::kShadowOpacity);
}

TEST_F(CastleTest, DoneCelebratesOnceThenANewCastle) {
    auto* v = open();
    ASSERT_NE(v, nullptr);
    placeOn(v, 1, 2);
    audio().clear();
    tap(worldPos(v->doneButton()));
    advance(0.1);
    tap(worldPos(v->doneButton()));
    EXPECT_EQ(count("effect_clap.mp3"), 1);
    EXPECT_NE(findByTag(1001), nullptr);
    EXPECT_FALSE(shown(v->nextButton()));
    EXPECT_FALSE(shown(v->deleteButton()));
    EXPECT_FALSE(shown(v->thumbnail(1)));
    // Asks for invisibility itself, where shown() would also accept a scale of 0 as hidden.
    EXPECT_FALSE(v->shadow(0, 1)->isVisible());
    EXPECT_NE(v->slotPart(2), nullptr);  // the castle stays to be admired
    advance(3.0);
    EXPECT_EQ(count("effect_clap.mp3"), 1);
    EXPECT_STREQ(Director::instance().getRunningScene()->typeName(), "TransitionFadeTR");
    // Outlasts the one-second fade; from here the old view serves only as an address to compare.
    advance(1.2);
    auto* fresh = screen<CastleMakingView>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, v);
    EXPECT_EQ(fresh->slotPart(2), nullptr);
}

TEST_F(CastleTest, DeleteCrumblesOnceThenThroughWhite) {
    auto* v = open();
    ASSERT_NE(v, nullptr);
    placeOn(v, 3, 3);
    audio().clear();
    tap(worldPos(v->deleteButton()));
    advance(0.5);
    // Both buttons must stay deaf while the castle crumbles: one tap sound and no clapping.
    tap(worldPos(v->deleteButton()));
    tap(worldPos(v->doneButton()));
    EXPECT_EQ(count("Tap_Sound.mp3"), 1);
    EXPECT_EQ(count("effect_clap.mp3"), 0);
    EXPECT_EQ(int(findAll<ParticleSystem>().size()) >= 5, true);
    EXPECT_LT(v->slotPart(3)->getOpacity(), 255);
    // This wait has to land inside a fade of only 0.2 s, so a change to the crumbling time needs a
    // change here.
    advance(1.05);
    EXPECT_STREQ(Director::instance().getRunningScene()->typeName(), "TransitionFade");
    EXPECT_EQ(count("Eggcrek.mp3"), 2);
    advance(1.0);
    ASSERT_NE(screen<CastleMakingView>(), nullptr);
    EXPECT_NE(screen<CastleMakingView>(), v);
}

TEST_F(CastleTest, ATurretTopTakesOnlyTheRoofOfItsOwnTower) {
    // the roofs stand over the upper parts of towers 1 and 3; tower 2 carries none
    for (int tower = 1; tower <= 3; ++tower) {
        SCOPED_TRACE("a top on tower " + std::to_string(tower));
        auto* v = open();
        ASSERT_NE(v, nullptr);
        for (int slot : {1, 2, 3}) {
            placeOn(v, 1, slot);
            placeOn(v, 2, slot + 3);
        }
        goToSet(v, 5);
        // The same part is dragged twice, since a thumbnail can be used again after its part is
        // placed.
        dragPart(v, 16, worldPos(v->roofShadow(1)) + Vec2{0, 30});
        dragPart(v, 16, worldPos(v->roofShadow(2)) + Vec2{0, 30});
        ASSERT_NE(v->roof(1), nullptr);
        ASSERT_NE(v->roof(2), nullptr);
        placeOn(v, 13, tower);
        ASSERT_EQ(v->slotRecord(tower), 13);
        EXPECT_EQ(v->roof(1) == nullptr, tower == 1);
        // Roof 2 belongs to tower 3, not tower 2. Matching roof and tower by number would wrongly
        // drop it when the top goes on tower 2, where both roofs must stay.
        EXPECT_EQ(v->roof(2) == nullptr, tower == 3);
        for (int slot : {1, 2, 3}) EXPECT_EQ(v->slotPart(slot + 3) == nullptr, slot == tower) << "upper part " << slot + 3;
    }
}

}  // namespace
