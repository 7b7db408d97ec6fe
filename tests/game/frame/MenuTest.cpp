// The way into and out of the activities: main screen, menu, transit screen.
#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "GameFixture.h"
#include "StateDump.h"
#include "ProbeActivity.h"

using namespace engine;

namespace {

// The tests walk the player's route from main screen to menu to activity and back through the
// transit screen, using simulated taps, key presses and time. The screens pass state through
// shared variables: level_selection holds the entry last chosen, isRunAction tells the menu
// whether its opening glide has already been shown, and IsBgChange marks replaced music. Tests set
// these before building a scene, because the screens act on them while being built. Results are
// read from the running scene, the recorded audio and host calls, and the settings store.
constexpr float kListBottom = 65, kListTop = 905;

// The list sits at y 65 and is 840 high, so its window ends at 905. Only the height is compared,
// and a point exactly on an edge counts as out of view.
bool onScreen(Vec2 p) { return p.y > kListBottom && p.y < kListTop; }

int countOf(const std::vector<std::string>& v, const std::string& s) { return int(std::count(v.begin(), v.end(), s)); }

}  // namespace

class MenuTest : public GameFixture {
protected:
    // Set isRunAction and level_selection before calling this, as they decide where the list
    // starts. The pointer is borrowed from the running scene, so fetch it again after another
    // scene has been run.
    Levelscreen* runMenu() {
        runScene(Levelscreen::createScene().get());
        return screen<Levelscreen>();
    }
};

TEST_F(MenuTest, TwentyEightEntriesInSevenRowsOfFour) {
    auto* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    auto* list = dynamic_cast<ScrollView*>(findByTag(Levelscreen::kListTag));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getViewSize(), Size(800, 840));
    // The content is 1450 high in a window of 840, which leaves 610 of scroll travel between the
    // two ends of the list.
    EXPECT_EQ(list->getInnerContainerSize(), Size(800, 1450));
    EXPECT_EQ(list->getPosition(), Vec2(0, 65));
    for (int n = 1; n <= 28; ++n) {
        auto* entry = dynamic_cast<Button*>(findByTag(100 + n));
        ASSERT_NE(entry, nullptr) << n;
        EXPECT_EQ(entry->getParent(), list->getInnerContainer());
        EXPECT_EQ(entry->getRendererNormal()->getFileName(), "level" + std::to_string(n) + ".png");
    }
    // Rows are 210 apart and counted from the top: entry 5 opens the second row at 1360 - 210 =
    // 1150, and entry 28 lies in the seventh at 1360 - 6 * 210 = 100.
    EXPECT_EQ(findByTag(101)->getPosition(), Vec2(100, 1360));
    EXPECT_EQ(findByTag(104)->getPosition(), Vec2(670, 1360));
    EXPECT_EQ(findByTag(105)->getPosition(), Vec2(100, 1150));
    EXPECT_EQ(findByTag(128)->getPosition(), Vec2(670, 100));
}

TEST_F(MenuTest, FirstVisitGlidesFromTheBottomToTheTopAndIgnoresTouchesUntilReady) {
    // False stands for a first visit. Building the menu sets the flag, so the next visit skips the
    // glide.
    isRunAction = false;
    auto* menu = runMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(isRunAction);
    EXPECT_FALSE(menu->isReady());
    EXPECT_TRUE(onScreen(entryPointOnScreen(28)));
    EXPECT_FALSE(onScreen(entryPointOnScreen(1)));

    // during the glide a touched entry does nothing
    advance(0.3);
    EXPECT_FALSE(menu->isReady());
    tap(entryPointOnScreen(26));
    advance(0.2);
    EXPECT_EQ(level_selection, 0);
    EXPECT_FALSE(effectPlayed("Tap_Sound.mp3"));

    advance(0.3);  // 0.15 s wait + 0.5 s glide, and a little
    EXPECT_TRUE(menu->isReady());
    EXPECT_TRUE(onScreen(entryPointOnScreen(1)));
    // At the top end the content is shifted down by the full 610 and the list itself starts at 65,
    // so entry 1 shows at 815.
    EXPECT_NEAR(entryPointOnScreen(1).y, 1360 - 610 + 65, 1.0);
    tap(entryPointOnScreen(1));
    EXPECT_EQ(level_selection, 1);
}

TEST_F(MenuTest, LaterVisitsShowTheEndOfTheListWhereTheLastEntryIs) {
    struct Case {
        int last;
        bool top;
    };
    // The switch lies between 16 and 17, where the fourth row ends. With the top in view, entry 16
    // shows at 730 - 610 + 65 = 185, but entry 17 would be at 520 - 610 + 65 = -25, below the
    // window. From the bottom end it shows at 585.
    for (const Case c : {Case{5, true}, Case{16, true}, Case{17, false}, Case{20, false}, Case{28, false}}) {
        isRunAction = true;
        level_selection = c.last;
        auto* menu = runMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_TRUE(menu->isReady()) << c.last;
        EXPECT_EQ(onScreen(entryPointOnScreen(1)), c.top) << c.last;
        EXPECT_EQ(onScreen(entryPointOnScreen(28)), !c.top) << c.last;
        EXPECT_TRUE(onScreen(entryPointOnScreen(c.last))) << c.last;
    }
}

// What a script does: read the entry buttons from a dump of the menu, tap the centre of a box
// and see that entry chosen. Each entry is in view at one end of the list or the other.
TEST_F(MenuTest, TheCentreOfEveryEntryButtonsDumpedBoxChoosesIt) {
    // entries drawn with the centre of their box inside the list's window (an entry cut by the
    // window's edge is drawn, but its centre may lie outside)
    auto entriesInView = []() {
        // A dumped box is an array of x, y, width and height, so the centre is the corner plus
        // half the size.
        auto centreOf = [](const nlohmann::json& box) {
            return Vec2{box[0].get<float>() + box[2].get<float>() / 2, box[1].get<float>() + box[3].get<float>() / 2};
        };
        auto rectOf = [](const nlohmann::json& box) {
            return Rect(box[0].get<float>(), box[1].get<float>(), box[2].get<float>(), box[3].get<float>());
        };
        std::vector<std::pair<int, Vec2>> out;
        Rect window;
        // A std::function is used because the lambda has to call itself. It visits a node before
        // its children, so the window's rectangle is known by the time the buttons inside the list
        // are tested; until then window is empty and would match no entry.
        std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& n) {
            const int tag = n["tag"].get<int>();
            if (n["type"] == "ScrollView") window = rectOf(n["box"]);
            if (n["type"] == "Button" && tag > Levelscreen::kEntryTagBase && n["inView"].get<bool>() &&
                window.containsPoint(centreOf(n["box"]))) {
                EXPECT_EQ(n["image"], "level" + std::to_string(tag - Levelscreen::kEntryTagBase) + ".png");
                EXPECT_EQ(n["enabled"], true);
                EXPECT_EQ(n["pressed"], false);
                out.emplace_back(tag - Levelscreen::kEntryTagBase, centreOf(n["box"]));
            }
            for (const auto& c : n["children"]) walk(c);
        };
        // Takes a new dump on each call, so the result describes the menu that is running now.
        walk(nlohmann::json::parse(tiara::stateJson())["tree"]);
        return out;
    };
    std::set<int> chosen;
    for (int end : {1, 28}) {
        isRunAction = true;
        level_selection = end;
        runMenu();
        const auto entries = entriesInView();
        EXPECT_GE(entries.size(), 12u) << "at least three full rows show";
        for (const auto& [n, centre] : entries) {
            SCOPED_TRACE(n);
            // The tap before this one changed level_selection and locked the menu, so the menu is
            // rebuilt at the same end for each entry. The stored numbers and centres are plain
            // values and stay usable after the rebuild.
            isRunAction = true;
            level_selection = end;
            runMenu();
            tap(centre);
            EXPECT_EQ(level_selection, n);
            chosen.insert(n);
        }
    }
    // Neither end shows all the entries; the set merges both passes, and entries visible at both
    // ends count once.
    EXPECT_EQ(chosen.size(), 28u);
}

TEST_F(MenuTest, DragScrollsTheListWithoutChoosing) {
    isRunAction = true;
    level_selection = 1;
    auto* menu = runMenu();
    // Entry 9 shows at 940 - 610 + 65 = 395 with the top in view, so a drag of 300 upwards ends at
    // 695, still inside the window.
    const Vec2 start = entryPointOnScreen(9);
    drag(start, start + Vec2(0, 300), 0.4);
    // Waits longer than the 0.4 s a chosen entry needs to ask for its ad, so the zero count below
    // means that no choice is pending.
    advance(0.6);
    EXPECT_GT(entryPointOnScreen(9).y, start.y + 100);
    EXPECT_EQ(level_selection, 1);
    EXPECT_EQ(hostCallCount("showFullAd"), 0);
    EXPECT_TRUE(menu->isReady());
    EXPECT_EQ(screen<Levelscreen>(), menu);
}

TEST_F(MenuTest, TwoQuickTapsOpenOnlyTheFirstEntry) {
    isRunAction = true;
    level_selection = 1;
    auto* menu = runMenu();
    tap(entryPointOnScreen(2));
    tap(entryPointOnScreen(3));
    // The first tap takes the menu out of its ready state at once, and that is what makes it
    // ignore the second.
    EXPECT_FALSE(menu->isReady());
    EXPECT_EQ(level_selection, 2);
    EXPECT_EQ(countOf(effects(), "Tap_Sound.mp3"), 1);
    // Passes the 0.4 s delay, so a second scheduled opening would show as a second ad request or a
    // changed selection.
    advance(0.5);
    EXPECT_EQ(level_selection, 2);
    EXPECT_EQ(hostCallCount("showFullAd"), 1);
}

TEST_F(MenuTest, ChoosingAnEntryAsksForAnAdThenOpensItsActivityAfterFourTenths) {
    isRunAction = true;
    level_selection = 1;
    runMenu();
    // Clears the sounds of building the menu, so that calls 0 and 1 are the first ones the tap
    // makes.
    audio().clear();
    tap(entryPointOnScreen(7));
    const double pressed = now();
    // the entry's tap cuts whatever was still sounding
    ASSERT_GE(audio().calls().size(), 2u);
    EXPECT_EQ(audio().calls()[0].call, "stopAllEffects");
    EXPECT_EQ(audio().calls()[1].file, "Tap_Sound.mp3");
    advance(0.3);
    EXPECT_EQ(hostCallCount("showFullAd"), 0);
    advance(0.15);
    ASSERT_EQ(hostCallCount("showFullAd"), 1);
    // The reference time is taken after tap() returns; the 0.05 s tolerance absorbs the frames
    // around the touch and the request.
    EXPECT_NEAR(recordedHost().calls().front().timeSec - pressed, 0.4, 0.05);
    stepFrames(2);
    // The two sides must agree: the menu is gone when entry 7 has an activity, and still stands
    // when it has none.
    EXPECT_EQ(screen<Levelscreen>() == nullptr, activityExists(7));
}

TEST_F(MenuTest, EntriesTwentyThreeToTwentySixSetTheQuizOperation) {
    for (int n = 23; n <= 26; ++n) {
        // Reset each round, so a value left by the previous entry cannot pass for this one. Entry
        // 23 must give 1 and entry 26 must give 4.
        Math_sign = 0;
        openFromMenu(n);
        EXPECT_EQ(Math_sign, n - 22) << n;
        EXPECT_EQ(level_selection, n);
    }
}

TEST_F(MenuTest, EveryEntryOpensItsActivityAndNumbersOutsideTheMenuOpenNothing) {
    for (int n = 1; n <= 28; ++n) {
        EXPECT_TRUE(activityExists(n)) << "entry " << n;
        EXPECT_TRUE(openFromMenu(n)) << "entry " << n << " left the menu standing";
    }
    for (int n : {0, -1, 29}) EXPECT_EQ(createActivityScene(n), nullptr) << n;
}

TEST_F(MenuTest, BackFromAnActivityPassesTheTransitScreenToAFreshMenu) {
    // Both values have to be in place before going back: the new menu takes them to skip its glide
    // and to pick the end of the list that shows entry 20.
    isRunAction = true;
    level_selection = 20;
    runScene(ProbeActivity::createScene().get());
    audio().playEffect("Ring.mp3", true, 1, 0, 1);
    // Drops the looping sound's start from the record, so that index 0 below is the first call
    // caused by the back key.
    audio().clear();
    pressBack();
    stepFrames(1);
    ASSERT_NE(screen<Loading_Screen>(), nullptr);
    ASSERT_GE(audio().calls().size(), 2u);
    EXPECT_EQ(audio().calls()[0].call, "stopAllEffects");
    EXPECT_EQ(audio().calls()[1].file, "Tap_Sound.mp3");

    advance(0.3);
    EXPECT_NE(screen<Loading_Screen>(), nullptr);
    advance(0.2);  // 0.4 s: the fade into the menu begins
    EXPECT_TRUE(Director::instance().isInTransition());
    advance(0.6);
    EXPECT_FALSE(Director::instance().isInTransition());
    auto* menu = screen<Levelscreen>();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isReady());
    // entry 20 was played last: the bottom of the list is in view at once
    EXPECT_TRUE(onScreen(entryPointOnScreen(20)));
    EXPECT_FALSE(onScreen(entryPointOnScreen(1)));
}

TEST_F(MenuTest, BackOnEitherMenuScreenGoesStraightToTheMainScreen) {
    runScene(Loading_Screen::createScene().get());
    // Still before the 0.4 s at which the transit screen would start its own fade into the menu,
    // so the change of screen comes from the key alone.
    advance(0.2);
    pressBack();
    stepFrames(1);
    EXPECT_NE(screen<Mainscreen>(), nullptr);
    EXPECT_FALSE(Director::instance().isInTransition());

    runMenu();
    pressBack();
    stepFrames(1);
    EXPECT_NE(screen<Mainscreen>(), nullptr);
    EXPECT_FALSE(Director::instance().isInTransition());
    EXPECT_TRUE(effectPlayed("Tap_Sound.mp3"));
}

TEST_F(MenuTest, HomeButtonFadesBackToTheMainScreen) {
    isRunAction = true;
    auto* menu = runMenu();
    tap(menu->homeButton()->getPosition());
    advance(0.2);
    // The second touch comes 0.2 s after the first. Had it restarted the 0.4 s delay, the fade
    // would start at 0.6 s and the transition check at about 0.42 s would fail.
    tap(menu->homeButton()->getPosition());
    advance(0.1);
    EXPECT_EQ(screen<Levelscreen>(), menu);
    advance(0.12);
    EXPECT_TRUE(Director::instance().isInTransition()) << "0.4 s after the first touch";
    advance(0.6);
    EXPECT_NE(screen<Mainscreen>(), nullptr);
    EXPECT_FALSE(isRunAction) << "the main screen clears the hint flag";
}

TEST_F(MenuTest, ReplacedMusicIsRestoredByTheMenuScreens) {
    struct Case {
        const char* name;
        RefPtr<Scene> (*make)();
    };
    // Both screens go through the same checks by way of a pointer to their createScene function,
    // which is called anew for each of the two visits.
    for (const Case c : {Case{"Levelscreen", &Levelscreen::createScene}, Case{"Loading_Screen", &Loading_Screen::createScene}}) {
        audio().playBackgroundMusic("rhyme_song1.mp3", true);
        IsBgChange = true;
        runScene(c.make().get());
        EXPECT_FALSE(IsBgChange) << c.name;
        EXPECT_EQ(audio().currentMusic(), "music_game.mp3") << c.name;

        // music that was not replaced is left alone
        audio().playBackgroundMusic("rhyme_song1.mp3", true);
        // IsBgChange is false by now, cleared by the build above, so the same song has to keep
        // playing this time. The flag decides, not the name of the current track.
        runScene(c.make().get());
        EXPECT_EQ(audio().currentMusic(), "rhyme_song1.mp3") << c.name;
    }
}

// ---- main screen -----------------------------------------------------------------------

class MainscreenTest : public GameFixture {};

TEST_F(MainscreenTest, BuildingClearsTheDressUpChoicesAndTheMenuState) {
    auto& store = KeyValueStore::instance();
    // Starts from a non-zero value, so the zeros read later can only come from building the
    // screen.
    for (const char* key : {kKeyDressNo, kKeyStickNo, kKeyCrowNo}) store.setInteger(key, 2);
    level_selection = 14;
    isRunAction = true;
    runScene(Mainscreen::createScene().get());
    // Opened on the same file after the screen was built, this copy sees only what was written to
    // disk. The live store alone would also pass with changes that were never flushed.
    KeyValueStore reread(store.path());
    for (const char* key : {kKeyDressNo, kKeyStickNo, kKeyCrowNo}) {
        EXPECT_EQ(store.getInteger(key, -1), 0) << key;
        EXPECT_EQ(reread.getInteger(key, -1), 0) << key << " was not flushed";
    }
    EXPECT_EQ(level_selection, 0);
    EXPECT_FALSE(isRunAction);
    EXPECT_TRUE(effectPlayed("Tital_sound.mp3"));
}

TEST_F(MainscreenTest, BackKeyAsksTheHostForItsExitDialogAndStays) {
    runScene(Mainscreen::createScene().get());
    auto* main = screen<Mainscreen>();
    pressBack();
    stepFrames(2);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"showExitDialog"});
    // The same pointer shows that the screen was neither left nor rebuilt; leaving is up to the
    // host's dialog.
    EXPECT_EQ(screen<Mainscreen>(), main);
    EXPECT_TRUE(effectPlayed("Tap_Sound.mp3"));
    // A key other than back must add no host call, so the count stays at 1.
    pressKey(KeyCode::Space);
    EXPECT_EQ(hostCalls().size(), 1u);
}

TEST_F(MainscreenTest, PlayOpensTheMenuOnceEvenWhenTouchedTwice) {
    runScene(Mainscreen::createScene().get());
    advance(0.5);
    auto* main = screen<Mainscreen>();
    const Vec2 play = main->playButton()->getPosition();
    tap(play);
    advance(0.1);
    tap(play);
    // the menu comes 0.2 s after the first touch; the second one does not put it off
    advance(0.12);
    // 0.22 s after the first touch. A delay restarted by the second touch would run until 0.3 s,
    // and no transition would be under way yet.
    EXPECT_TRUE(Director::instance().isInTransition());
    advance(0.3);
    EXPECT_NE(screen<Levelscreen>(), nullptr);
    EXPECT_FALSE(Director::instance().isInTransition());
}

TEST_F(MainscreenTest, TitleWobblesOnceAndIsBusyForTwoSeconds) {
    runScene(Mainscreen::createScene().get());
    advance(0.5);
    auto* main = screen<Mainscreen>();
    // The main screen plays the title sound when it is built, so the record is cleared to count
    // only the plays caused by touches.
    audio().clear();
    tap(main->title()->getPosition());
    // The title's busy mark is its own opacity: 254 while a touch is being answered, 255 when it
    // is free again. Code that fades the title or sets its opacity would interfere with this lock.
    EXPECT_EQ(main->title()->getOpacity(), 254);
    tap(main->title()->getPosition());
    EXPECT_EQ(countOf(effects(), "Tital_sound.mp3"), 1);
    // still busy just before the two seconds are up
    advance(1.85);
    EXPECT_EQ(main->title()->getOpacity(), 254);
    tap(main->title()->getPosition());
    EXPECT_EQ(countOf(effects(), "Tital_sound.mp3"), 1);
    // Brings the wait to 2.05 s, just past the two seconds, and the next touch must play the sound
    // again.
    advance(0.2);
    EXPECT_EQ(main->title()->getOpacity(), 255);
    tap(main->title()->getPosition());
    EXPECT_EQ(countOf(effects(), "Tital_sound.mp3"), 2);
}

TEST_F(MainscreenTest, MuteFlagsAndVolumesHoldAcrossScreens) {
    runScene(Mainscreen::createScene().get());
    advance(0.5);
    auto* main = screen<Mainscreen>();
    // two quick touches toggle once: the toggle ignores touches while it pops
    tap(main->soundToggle()->getPosition());
    tap(main->soundToggle()->getPosition());
    tap(main->musicToggle()->getPosition());
    // True means off for both flags, which is why the volumes are 0 here and the pictures are the
    // off versions.
    EXPECT_TRUE(isSoundOnOff);
    EXPECT_TRUE(isMusicOnOff);
    EXPECT_EQ(audio().effectsVolume(), 0.0f);
    EXPECT_EQ(audio().backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(main->soundToggle()->getFileName(), "soundoff_main.png");
    EXPECT_EQ(main->musicToggle()->getFileName(), "musicoff_main.png");

    // an activity's overlay starts muted too
    runScene(ProbeActivity::createScene().get());
    auto* panel = overlay();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->item(Setting_panel::kTagSound)->getNormalImage()->getFileName(), "soundoff.png");
    EXPECT_EQ(panel->item(Setting_panel::kTagMusic)->getNormalImage()->getFileName(), "musicoff.png");
    EXPECT_EQ(audio().effectsVolume(), 0.0f);

    // unmuting in the overlay holds on the next main screen
    openOverlay();
    tap(overlayButtonPoint(Setting_panel::kTagSound));
    advance(0.5);
    tap(overlayButtonPoint(Setting_panel::kTagMusic));
    EXPECT_FALSE(isSoundOnOff);
    EXPECT_FALSE(isMusicOnOff);
    EXPECT_EQ(audio().effectsVolume(), 1.0f);
    // Unmuted music returns to 0.1 and not to full volume, unlike the effects, which go back to 1.
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.1f);

    runScene(Mainscreen::createScene().get());
    // The earlier pointer belonged to a scene that has since been replaced, so it must be fetched
    // again before its toggles are read.
    main = screen<Mainscreen>();
    EXPECT_EQ(main->soundToggle()->getFileName(), "soundon_main.png");
    EXPECT_EQ(main->musicToggle()->getFileName(), "musicon_main.png");
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.1f);
}
