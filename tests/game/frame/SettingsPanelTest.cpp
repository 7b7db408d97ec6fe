// The settings overlay every activity carries, tested on a probe activity.
#include <algorithm>
#include <filesystem>

#include "GameFixture.h"
#include "ProbeActivity.h"
#include "music/Instrument.h"
#include "music/Rhyme.h"

using namespace engine;

namespace {

// Opens, closes and presses the settings overlay on a probe activity and checks which of the two
// receives a touch, where the buttons stand and what they do to sound, music and the back dialog.
// SetUp runs the probe's scene and keeps plain pointers to the activity and its overlay, so a test
// that runs another scene has to fetch the overlay again. The mute flags and IsBgChange are
// globals that the tests read directly. The last suite takes real activities with music of their
// own through the menu button and the back key.
constexpr int kHidden[] = {Setting_panel::kTagMenu, Setting_panel::kTagSound, Setting_panel::kTagShare,
                           Setting_panel::kTagMusic};

}  // namespace

class SettingsPanelTest : public GameFixture {
protected:
    // A failed ASSERT here makes the framework skip the test body, so the tests can use both
    // pointers without checking them.
    void SetUp() override {
        GameFixture::SetUp();
        runScene(ProbeActivity::createScene().get());
        probe_ = screen<ProbeActivity>();
        ASSERT_NE(probe_, nullptr);
        panel_ = overlay();
        ASSERT_NE(panel_, nullptr);
    }

    // Goes through panel_, so after a change of scene panel_ has to be set again before this is
    // called.
    MenuItemImage* item(int tag) const { return panel_->item(tag); }

    // Neither pointer owns its node; both are good only while the scene from SetUp lives.
    ProbeActivity* probe_ = nullptr;
    Setting_panel* panel_ = nullptr;
};

TEST_F(SettingsPanelTest, ClosedItIsOneButtonAndTouchesElsewhereReachTheActivity) {
    EXPECT_EQ(panel_->getParent(), probe_);
    EXPECT_EQ(panel_->getLocalZOrder(), 5000);
    EXPECT_EQ(panel_->openFlag(), 0);
    const Rect settings = item(Setting_panel::kTagSettings)->worldRect();
    EXPECT_NEAR(settings.midX(), 64, 0.5);
    EXPECT_NEAR(settings.midY(), 977, 0.5);
    for (int tag : kHidden) {
        EXPECT_FALSE(item(tag)->isVisible()) << tag;
        // Visible and enabled are checked apart because they change at different times: enabled
        // flips with the touch, while visibility on closing ends with the hop.
        EXPECT_FALSE(item(tag)->isEnabled()) << tag;
        EXPECT_FLOAT_EQ(item(tag)->getScale(), 0.8f);
    }
    // where the hidden buttons will stand, the activity gets the touch
    tap({64 + 88, 977});
    tap({64 + 348, 977});
    EXPECT_EQ(probe_->touchesBegan, 2);
    // the settings button keeps its touch from the activity
    tap(kSettingsButtonPoint);
    // Still 2: the overlay swallowed the touch, so the activity did not count a third.
    EXPECT_EQ(probe_->touchesBegan, 2);
    EXPECT_EQ(panel_->openFlag(), 1);
}

TEST_F(SettingsPanelTest, OpeningHopsTheButtonsOutAndClosingHopsThemBack) {
    const Vec2 home = item(Setting_panel::kTagSettings)->getPosition();
    tap(kSettingsButtonPoint);
    EXPECT_EQ(panel_->openFlag(), 1);
    for (int tag : kHidden) EXPECT_TRUE(item(tag)->isEnabled()) << "enabled at once: " << tag;
    advance(1.0);
    struct Stand {
        int tag;
        float distance;
    };
    // Listed from left to right, unlike kHidden. The first three stand 88 apart, but the last is
    // 84 further on, at 348 and not 352, so the distances cannot be computed from one step.
    for (const Stand s : {Stand{Setting_panel::kTagMenu, 88}, Stand{Setting_panel::kTagSound, 176},
                          Stand{Setting_panel::kTagMusic, 264}, Stand{Setting_panel::kTagShare, 348}}) {
        EXPECT_TRUE(item(s.tag)->isVisible()) << s.tag;
        EXPECT_NEAR(item(s.tag)->getPositionX(), home.x + s.distance, 0.01) << s.tag;
        EXPECT_NEAR(item(s.tag)->getPositionY(), home.y, 0.01) << s.tag;
    }

    tap(kSettingsButtonPoint);
    EXPECT_EQ(panel_->openFlag(), 0);
    for (int tag : kHidden) EXPECT_FALSE(item(tag)->isEnabled()) << "disabled at once: " << tag;
    advance(1.0);
    for (int tag : kHidden) {
        EXPECT_FALSE(item(tag)->isVisible()) << tag;
        EXPECT_NEAR(item(tag)->getPositionX(), home.x, 0.01) << tag;
    }
}

TEST_F(SettingsPanelTest, EveryTouchIsIgnoredForAboutASecondAfterOpeningOrClosing) {
    struct Case {
        double after;
        bool accepted;
    };
    for (const Case c : {Case{0.1, false}, Case{0.5, false}, Case{0.9, false}, Case{1.0, true}}) {
        // Each case needs a closed panel with no hold left over from the case before. Only panel_
        // is fetched again, so probe_ must not be used in this loop.
        runScene(ProbeActivity::createScene().get());
        panel_ = overlay();
        tap(kSettingsButtonPoint);
        ASSERT_EQ(panel_->openFlag(), 1);
        advance(c.after);
        tap(kSettingsButtonPoint);
        // The flag is 1 after the first touch, so an accepted second touch brings it to 0 and an
        // ignored one leaves it at 1: after 0.9 s it stays 1, after 1.0 s it becomes 0.
        EXPECT_EQ(panel_->openFlag(), c.accepted ? 0 : 1) << "second touch after " << c.after << " s";
    }
}

TEST_F(SettingsPanelTest, SoundAndMusicButtonsMuteTheWholeGame) {
    openOverlay();
    tap(overlayButtonPoint(Setting_panel::kTagSound));
    // True means muted, for this flag and for isMusicOnOff.
    EXPECT_TRUE(isSoundOnOff);
    EXPECT_EQ(audio().effectsVolume(), 0.0f);
    EXPECT_EQ(item(Setting_panel::kTagSound)->getNormalImage()->getFileName(), "soundoff.png");
    EXPECT_EQ(item(Setting_panel::kTagSound)->getSelectedImage()->getFileName(), "soundoff.png");
    // the sound button's press holds the panel for 0.4 s
    tap(overlayButtonPoint(Setting_panel::kTagMusic));
    // The touch is dropped, not kept for later: if it took effect once the hold ended, the next
    // tap would switch the music back on and the check for true would fail.
    EXPECT_FALSE(isMusicOnOff);
    advance(0.45);
    tap(overlayButtonPoint(Setting_panel::kTagMusic));
    EXPECT_TRUE(isMusicOnOff);
    EXPECT_EQ(audio().backgroundMusicVolume(), 0.0f);
    EXPECT_EQ(item(Setting_panel::kTagMusic)->getNormalImage()->getFileName(), "musicoff.png");

    // effects are never gated by the flag: muting is only the volume
    audio().clear();
    tap({400, 400});
    advance(0.5);
    tap(overlayButtonPoint(Setting_panel::kTagMusic));
    EXPECT_FALSE(isMusicOnOff);
    // Unmuted music returns to 0.1, its normal level here, and not to full volume.
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.1f);
    // isSoundOnOff is still true at this point, so the effect is requested as usual and is merely
    // inaudible.
    EXPECT_TRUE(effectPlayed("Tap_Sound.mp3"));
}

TEST_F(SettingsPanelTest, MenuButtonAsksForTheBackDialogAndKeepsTheActivitysMusicUntilItsYes) {
    audio().playBackgroundMusic("piano_song.mp3", true);
    // Set by hand, together with the song, because the probe plays no music of its own; this is
    // the state such an activity would leave.
    IsBgChange = true;
    openOverlay();
    // Cleared after the overlay is open, so the calls of opening it are gone. The current music is
    // not part of what is cleared, as it is still read below.
    audio().clear();
    tap(overlayButtonPoint(Setting_panel::kTagMenu));
    EXPECT_TRUE(IsBgChange);
    EXPECT_EQ(audio().currentMusic(), "piano_song.mp3");
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"OpenKeyBackDialog"});
    EXPECT_EQ(screen<ProbeActivity>(), probe_) << "the panel itself changes no scene";
    EXPECT_EQ(probe_->touchesBegan, 0);
}

TEST_F(SettingsPanelTest, TheBackKeyInAnActivityCutsItsEffectsFirst) {
    audio().playEffect("Ring.mp3", true, 1, 0, 1);
    // Drops the record of the effect just started, so that indices 0 and 1 below belong to the
    // back key.
    audio().clear();
    pressKey(KeyCode::Space);
    stepFrames(1);
    EXPECT_EQ(screen<ProbeActivity>(), probe_);
    EXPECT_TRUE(audio().calls().empty());
    pressBack();
    stepFrames(1);
    EXPECT_NE(screen<Loading_Screen>(), nullptr);
    ASSERT_GE(audio().calls().size(), 2u);
    // The order matters: stopping all effects after the tap sound had started would cut the tap
    // sound as well.
    EXPECT_EQ(audio().calls()[0].call, "stopAllEffects");
    EXPECT_EQ(audio().calls()[1].file, "Tap_Sound.mp3");
}

TEST_F(SettingsPanelTest, SetTouchOffSilencesTheActivityButNotTheOverlay) {
    probe_->setTouchOff();
    tap({400, 400});
    EXPECT_EQ(probe_->touchesBegan, 0);
    tap(kSettingsButtonPoint);
    EXPECT_EQ(panel_->openFlag(), 1);
    probe_->setTouchOn();
    tap({400, 400});
    // Counts just the last tap: the one made while touch was off and the one on the settings
    // button never arrived. The overlay is open by now and still lets touches beside its buttons
    // through.
    EXPECT_EQ(probe_->touchesBegan, 1);
}

TEST_F(SettingsPanelTest, OnALandscapeDesignAreaTheButtonSitsInTheTopLeftToo) {
    // Changed before the new scene is created, because the overlay from SetUp was built for the
    // portrait area.
    Director::instance().setDesignResolutionSize(1024, 768, ResolutionPolicy::ExactFit);
    runScene(ProbeActivity::createScene().get());
    auto* panel = overlay();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isLandscape());
    // The position is relative to the centre of the design area: 512 - 480 gives 32 and 384 + 310
    // gives 694, the world point checked below.
    EXPECT_EQ(panel->item(Setting_panel::kTagSettings)->getPosition(), Vec2(-480, 310));
    const Rect r = panel->item(Setting_panel::kTagSettings)->worldRect();
    EXPECT_NEAR(r.midX(), 32, 0.5);
    EXPECT_NEAR(r.midY(), 694, 0.5);
}

// The activities that play music of their own: the overlay's menu button leaves it playing under
// the dialog, "No" goes on with it, and only "Yes" (the back key) brings the game music back.
struct OwnMusicCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique.
    const char* name;
    int entry;
};

class OwnMusicMenuTest : public GameFixture, public ::testing::WithParamInterface<OwnMusicCase> {
protected:
    // A node's position is in its parent's space, so the parent does the conversion; the node has
    // to have one.
    static engine::Vec2 worldPos(const Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); }
    /// Opens the case's activity and starts its own music.
    void startOwnMusic() {
        // Entry 12 needs a song button tapped before it plays its own music, and that button
        // belongs to the piano, so the instruments are stepped through first. For the other entry,
        // opening the activity is enough.
        if (GetParam().entry == 12) {
            auto* piano = openActivity<Instrument>(12);
            ASSERT_NE(piano, nullptr);
            advance(0.4);
            while (piano->instrument() < Instrument::kPiano) {
                tap(worldPos(piano->nextButton()));
                advance(0.4);
            }
            tap(worldPos(piano->pianoButton(1)));
        } else {
            ASSERT_NE(openActivity<Rhyme>(GetParam().entry), nullptr);
        }
        advance(0.5);
    }
    void tapMenuButton() {
        openOverlay();
        tap(overlayButtonPoint(Setting_panel::kTagMenu));
        // Checked first because back() on an empty list is undefined. The ASSERT macros also
        // require this helper to return void.
        ASSERT_FALSE(hostCalls().empty());
        ASSERT_EQ(hostCalls().back(), "OpenKeyBackDialog");
    }
};

TEST_P(OwnMusicMenuTest, TheMenuButtonKeepsTheActivitysMusicThroughNoAndYesBringsTheGameMusicBack) {
    startOwnMusic();
    const std::string own = audio().currentMusic();
    // Without a song of its own and the flag set, the checks below would pass without proving
    // anything.
    ASSERT_NE(own, "music_game.mp3");
    ASSERT_TRUE(IsBgChange);
    Node* activity = Director::instance().getRunningScene();

    // "No": the dialog closes and nothing reaches the game
    audio().clear();
    tapMenuButton();
    advance(2.0);
    EXPECT_EQ(audio().currentMusic(), own);
    EXPECT_TRUE(std::none_of(audio().calls().begin(), audio().calls().end(),
                             [](const AudioCall& c) { return c.call == "playBackgroundMusic"; }))
        << "the song is not restarted either";
    EXPECT_EQ(Director::instance().getRunningScene(), activity);

    // "Yes": the back key, through the transit screen, to the game music
    tapMenuButton();
    // The dialog's answer is stood in for by the back key itself, so this is where the activity's
    // song has to give way.
    pressBack();
    EXPECT_NE(screen<Loading_Screen>(), nullptr);
    EXPECT_EQ(audio().currentMusic(), "music_game.mp3");
    EXPECT_FALSE(IsBgChange);
}

// The last argument names the cases, so a failure is reported as Rhymes or PianoSong and not by a
// bare index.
INSTANTIATE_TEST_SUITE_P(Activities, OwnMusicMenuTest,
                         ::testing::Values(OwnMusicCase{"Rhymes", 6}, OwnMusicCase{"PianoSong", 12}),
                         [](const auto& info) { return std::string(info.param.name); });
