// Start-up, the shared helpers every activity uses, and the sound cue.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "common/CommonBackdrop.h"
#include "common/CompletionRitual.h"
#include "FakeFileSystem.h"
#include "GameFixture.h"
#include "frame/GameLauncher.h"
#include "frame/Mainscreen.h"
#include "common/SoundCueAction.h"
#include "frame/mHelper.h"

using namespace engine;

// Drives the launcher, the backdrop, the completion ritual and the sound cue, and checks them by
// what they leave behind: director settings, file lookups, saved keys, child nodes and recorded
// audio and host calls. Launcher tests that look at the title create an application, finish the
// launch and step a frame first; the other suites run a bare scene and move time on with advance.
// The director, file lookup, key store and texture cache are shared singletons, so the order in
// which a test prepares them and starts the application matters.
class LauncherTest : public GameFixture {};

TEST_F(LauncherTest, StartUpSetsDisplayFilesSettingsAndMusicThenShowsTheMainScreen) {
    struct Case {
        Size frame;
        Size design;
    };
    // the frame is letterboxed to portrait whatever the window's shape
    for (const Case c : {Case{{600, 800}, {768, 1024}}, Case{{1280, 720}, {768, 1024}}, Case{{700, 700}, {768, 1024}}}) {
        // The director outlives each pass, so it is reset before the next window size is given,
        // and both happen before the application exists. A 1280x720 window must still end with a
        // 768x1024 design area.
        Director::instance().reset();
        Director::instance().setFrameSize(c.frame);
        auto app = createGameApplication();
        ASSERT_NE(app, nullptr);
        app->initGLContextAttrs();
        const GLContextAttrs attrs = Application::glContextAttrs();
        EXPECT_EQ(attrs.alphaBits, 8);
        EXPECT_EQ(attrs.depthBits, 24);
        EXPECT_EQ(attrs.stencilBits, 8);
        EXPECT_FALSE(attrs.multisampling);

        ASSERT_TRUE(app->applicationDidFinishLaunching());
        stepFrames(1);
        EXPECT_EQ(Director::instance().getWinSize(), c.design) << c.frame.width << "x" << c.frame.height;
        EXPECT_DOUBLE_EQ(Director::instance().getAnimationInterval(), 1.0 / 60.0);
        // The writable folder is the one listed path. Packaged assets need no entry of their own,
        // as the lookup of playareabg.png in the next test shows.
        EXPECT_EQ(FileUtils::instance().searchPaths(), std::vector<std::string>{writableDir()});
        // A second store opened on the same path reads the file, not the singleton's memory. The
        // default of 0 differs from the expected 1.0, so a key that was set but never written
        // fails here.
        EXPECT_EQ(KeyValueStore(KeyValueStore::instance().path()).getFloat(kKeyAdScaleRatio, 0), 1.0f)
            << "AdScaleRatio is stored and flushed";
        EXPECT_EQ(audio().currentMusic(), "music_game.mp3");
        EXPECT_NE(screen<Mainscreen>(), nullptr);
    }
}

TEST_F(LauncherTest, AFileInTheWritableFolderShadowsAPackagedAsset) {
    auto app = createGameApplication();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    // Asked before the file exists, this has to miss: the name is not packaged, so the later hit
    // can only be the written file. It also means that a miss must not be remembered.
    EXPECT_TRUE(FileUtils::instance().fullPathFor("Image_Save.png").empty());
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // lookup. Its content is no picture, which is fine because the lookup goes by name alone.
    std::ofstream(writableDir() + "Image_Save.png") << "x";
    EXPECT_EQ(FileUtils::instance().fullPathFor("Image_Save.png"), writableDir() + "Image_Save.png");
    // packaged assets are still found after it
    EXPECT_FALSE(FileUtils::instance().fullPathFor("playareabg.png").empty());
}

TEST_F(LauncherTest, TheTitlesPicturesDecodedWhileTheRendererStartsAreTheOnesItShows) {
    // decoded before the main screen exists, they must still come through the game's own lookup:
    // a copy in the writable folder before the packaged one
    ASSERT_TRUE(Image::filled(3, 2, {10, 20, 30, 255}).savePng(writableDir() + "title.png"));
    FileUtils::instance().setSearchPaths({});  // as a fresh process starts
    auto app = createGameApplication();
    app->applicationDidOpenWindow();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    stepFrames(1);
    auto* main = screen<Mainscreen>();
    ASSERT_NE(main, nullptr);
    const Texture* title = main->title()->getTexture();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->sourceFile(), writableDir() + "title.png");
    // The planted picture is 3 pixels wide, so the width shows that its pixels were loaded and not
    // just its path recorded.
    EXPECT_EQ(title->width(), 3);
    // and every picture of the first frame is there, each found once
    for (const std::string& name : Mainscreen::firstFramePictures())
        EXPECT_NE(TextureCache::instance().getTextureForKey(name), nullptr) << name;
}

TEST_F(LauncherTest, BackgroundPausesEverythingAndForegroundResumesAtTheSameVolume) {
    // True means muted. It is set before the launch because the main screen applies it, and
    // starting from volume 0 shows that resuming does not lift the music back to an audible level.
    isMusicOnOff = true;
    auto app = createGameApplication();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    stepFrames(1);
    EXPECT_EQ(audio().backgroundMusicVolume(), 0.0f) << "the main screen applies the mute flag";
    const double t = now();
    app->applicationDidEnterBackground();
    EXPECT_TRUE(audio().musicPaused());
    stepFrames(30);
    // Compared exactly, not nearly: thirty frames are stepped while paused and none of them may
    // add even a fraction to the clock.
    EXPECT_EQ(now(), t) << "no game time passes in the background";
    app->applicationWillEnterForeground();
    EXPECT_FALSE(audio().musicPaused());
    EXPECT_EQ(audio().backgroundMusicVolume(), 0.0f);
    stepFrames(1);
    EXPECT_GT(now(), t);
    const auto& calls = audio().calls();
    int pauses = 0, resumes = 0;
    for (const auto& c : calls) {
        pauses += c.call == "pauseAllEffects";
        resumes += c.call == "resumeAllEffects";
    }
    // The whole history since the start of the test is counted, so a second pause or resume from
    // any other step of the launch or the switch would show up too.
    EXPECT_EQ(pauses, 1);
    EXPECT_EQ(resumes, 1);
}

TEST_F(LauncherTest, HostCallsReachTheHostAndTheCallHistory) {
    mHelper::showFullScreenAd();
    GameLauncher::ExitPopUp();
    GameLauncher::OpenKeyBackDialog();
    mHelper::shareImage();
    mHelper::saveImageToCameraRoll();
    const std::vector<std::string> expected{"showFullAd", "showExitDialog", "OpenKeyBackDialog", "ShowShareDailog",
                                            "SaveImageToAlbum"};
    EXPECT_EQ(hostCalls(), expected);
    ASSERT_EQ(host::callHistory().size(), 5u);
    // Index 3 is the fourth call, shareImage. The history has to keep the order in which the host
    // received the calls, and the names are matched as plain strings, spelling included.
    EXPECT_EQ(host::callHistory()[3].method, "ShowShareDailog");

    // with no host installed the calls go nowhere, and the menu still opens its entry on time
    host::setHost(nullptr);
    mHelper::showFullScreenAd();
    // The history grows from 5 to 6 with no host to receive the call, so recording does not depend
    // on delivery.
    EXPECT_EQ(host::callHistory().size(), 6u);
    int entry = 0;
    // Takes the highest entry that is built, and 0 if there is none. If 28 is not built but 27 is,
    // the first pass leaves entry at 0, the second sets it to 27 and the condition ends the loop.
    for (int n = 28; n >= 1 && !entry; --n) entry = activityExists(n) ? n : 0;
    ASSERT_NE(entry, 0) << "no built activity to open";
    EXPECT_TRUE(openFromMenu(entry)) << "entry " << entry;
    EXPECT_EQ(host::callHistory().back().method, "showFullAd");
}

// ---- shared helpers --------------------------------------------------------------------

class HelpersTest : public GameFixture {};

TEST_F(HelpersTest, CommonBackdropDecorationsFallAndComeHomeEveryFifteenSeconds) {
    auto scene = Scene::create();
    auto layer = Layer::create();
    scene->addChild(layer.get());
    runScene(scene.get());
    Sprite* bg = addCommonBackdrop(layer.get());
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getFileName(), "playareabg.png");
    EXPECT_EQ(bg->getPosition(), Vec2(384, 512));
    EXPECT_NEAR(bg->getBoundingBox().size.width, 768, 0.5);
    EXPECT_NEAR(bg->getBoundingBox().size.height, 1024, 0.5);
    // The backdrop itself plus eleven decorations. The backdrop is child 0, so the decorations are
    // collected from child 1 on, and their order there is what decos[3] and decos[9] rely on
    // below.
    ASSERT_EQ(layer->getChildrenCount(), 12u);
    std::vector<Node*> decos;
    for (std::size_t i = 1; i < 12; ++i) decos.push_back(layer->getChildren()[i].get());
    // they start spread over the design area, each at a place of its own
    std::vector<Vec2> homes;
    for (Node* d : decos) {
        EXPECT_TRUE(Rect(0, 0, 768, 1024).containsPoint(d->getPosition())) << d->getPositionX() << ", " << d->getPositionY();
        // Counted before the position is added, so a decoration is compared with the earlier ones
        // and never with itself.
        EXPECT_EQ(std::count(homes.begin(), homes.end(), d->getPosition()), 0);
        homes.push_back(d->getPosition());
    }

    // the lowest one, home at y 45.27, reaches the bottom after 0.68 s and starts again at the top
    advance(0.65);
    // The fall time grows with the home height, at 0.015 s a unit: 45.27 gives 0.68 s and 1000.2
    // gives 15.003 s. At 0.65 s this one is therefore almost at its end, already below the visible
    // area.
    EXPECT_LT(decos[3]->getPositionY(), -80);
    advance(0.1);
    EXPECT_GT(decos[3]->getPositionY(), 1000);
    // one cycle takes 15 s
    advance(15.0 - 0.75);
    for (std::size_t i = 0; i < decos.size(); ++i) {
        // At exactly 15.0 s this one is still 0.003 s short of the end of its fall, so it would be
        // found at the bottom and not at home.
        if (i == 9) continue;
        EXPECT_NEAR(decos[i]->getPositionX(), homes[i].x, 0.01);
        EXPECT_NEAR(decos[i]->getPositionY(), homes[i].y, 0.5) << i;
    }
    // except the highest one (y 1000.2), which needs 15.003 s just to fall: it is home a step later
    advance(1.0 / 60);
    // The clock now stands at about 15.017 s, some 0.014 s after it went back to the top, hence a
    // wider tolerance than the 0.5 used for the others.
    EXPECT_NEAR(decos[9]->getPositionY(), homes[9].y, 1.5) << "(and already falling again)";
}

TEST_F(HelpersTest, CompletionRitualApplaudsBurstsAndMovesOnAfterThreeSeconds) {
    auto scene = Scene::create();
    auto layer = Layer::create();
    scene->addChild(layer.get());
    runScene(scene.get());
    int next = 0;
    // The callback counts instead of setting a flag, so being called twice would be noticed.
    playCompletionRitual(layer.get(), [&] { ++next; });
    EXPECT_TRUE(effectPlayed("effect_clap.mp3"));
    // Searches the children afresh on each call, because the bursts remove themselves. The
    // pointers it returns are not owning and should not be kept across an advance.
    auto bursts = [&] {
        std::vector<ParticleSystem*> out;
        for (const auto& c : layer->getChildren()) {
            if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) out.push_back(p);
        }
        return out;
    };
    ASSERT_EQ(bursts().size(), 4u);
    std::set<int> tags;
    for (ParticleSystem* p : bursts()) {
        EXPECT_EQ(p->getPosition(), Vec2(384, 1024));
        // above everything an activity draws, under its settings overlay (z 5000)
        EXPECT_EQ(p->getLocalZOrder(), 4000);
        tags.insert(p->getTag());
    }
    // A set drops duplicates, so two bursts sharing a tag would leave three entries and fail.
    EXPECT_EQ(tags, (std::set<int>{1001, 1002, 1003, 1004}));
    advance(2.9);
    EXPECT_EQ(next, 0);
    // 2.9 s and 0.15 s make 3.05 s, just past the three seconds; the check before it was just
    // short of them.
    advance(0.15);
    EXPECT_EQ(next, 1);
    // each burst takes itself away when it has died down
    advance(5.0);
    EXPECT_TRUE(bursts().empty());
}

// ---- the sound cue ---------------------------------------------------------------------

class SoundCueTest : public GameFixture {
protected:
    // The node has to be in the running scene, or the actions run on it would not be stepped.
    void SetUp() override {
        GameFixture::SetUp();
        auto scene = Scene::create();
        node_ = Node::create();
        scene->addChild(node_.get());
        runScene(scene.get());
    }
    // Counts the recorded calls of that name since the last audio().clear(), so a test that clears
    // in between starts again from 0.
    int callsOf(const std::string& call) const {
        int n = 0;
        for (const auto& c : audio().calls()) n += c.call == call;
        return n;
    }
    RefPtr<Node> node_;
};

TEST_F(SoundCueTest, PlaysForItsDurationAndCutsTheSoundAtTheEnd) {
    auto cue = SoundCueAction::create("Ring.mp3", 3.0);
    ASSERT_NE(cue, nullptr);
    // 0 stands for no sound started. Creating the cue plays nothing; running it does so at once,
    // without a frame being stepped, and fills in the id.
    EXPECT_EQ(cue->getID(), 0u);
    node_->runAction(cue.get());
    ASSERT_EQ(effects(), std::vector<std::string>{"Ring.mp3"});
    const std::uint32_t id = cue->getID();
    EXPECT_NE(id, 0u);
    advance(2.9);
    EXPECT_EQ(callsOf("stopEffect"), 0);
    advance(0.2);
    ASSERT_EQ(callsOf("stopEffect"), 1);
    // The stop is the last call recorded and carries the id taken at the start, so the cue ends
    // its own sound and not every effect.
    EXPECT_EQ(audio().calls().back().id, id);
}

TEST_F(SoundCueTest, RestartsOnEveryRepeatAndStopsWithItsNode) {
    node_->runAction(Repeat::create(SoundCueAction::create("Ring.mp3", 3.0), 6));
    // Six runs of 3.0 s end at 18.0 s; the extra 0.1 s lets the last one stop its sound.
    advance(18.1);
    EXPECT_EQ(effects().size(), 6u);
    EXPECT_EQ(callsOf("stopEffect"), 6);

    audio().clear();
    node_->runAction(RepeatForever::create(SoundCueAction::create("Ring.mp3", 3.0)));
    advance(1.0);
    node_->stopAllActions();
    EXPECT_EQ(callsOf("stopEffect"), 1) << "stopping the node silences the cue at once";
    // Longer than one 3.0 s run, so a repeat that had survived the stop would have played the
    // sound a second time.
    advance(5.0);
    EXPECT_EQ(effects().size(), 1u);
}

TEST_F(SoundCueTest, RefusesABadDurationAndClonesAndReversesToTheSameCue) {
    // A negative duration yields null, so callers have to check the result before running it.
    EXPECT_EQ(SoundCueAction::create("Ring.mp3", -1.0), nullptr);
    auto cue = SoundCueAction::create("Tap_Sound.mp3", 0.5);
    // A sound has no backward form, so reverse gives the same cue as clone. Both must be new
    // objects, since a cue holds the id of the sound it is playing.
    for (const RefPtr<Action>& copy : {cue->clone(), cue->reverse()}) {
        auto* c = dynamic_cast<SoundCueAction*>(copy.get());
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->getFileName(), "Tap_Sound.mp3");
        EXPECT_FLOAT_EQ(c->getDuration(), 0.5f);
        EXPECT_NE(c, cue.get());
    }
}

TEST_F(LauncherTest, StartRemovesWhatAnInterruptedSaveLeftAndEachTitleVisitSavesOnce) {
    std::ofstream(writableDir() + "settings.json.tmp-Ab12Cd") << "{\"DressNo\": ";
    std::ofstream(writableDir() + "Image_Save.png.tmp-Zz9Yy8") << "half a picture";
    // Installed after the leftovers are written and before the application exists, so the saves it
    // counts begin with the launch.
    ScopedFakeFileSystem disk;
    auto app = createGameApplication();
    ASSERT_TRUE(app->applicationDidFinishLaunching());
    stepFrames(1);
    EXPECT_FALSE(std::filesystem::exists(writableDir() + "settings.json.tmp-Ab12Cd"));
    EXPECT_FALSE(std::filesystem::exists(writableDir() + "Image_Save.png.tmp-Zz9Yy8"));
    // the launcher saves the ad ratio, the title saves its three cleared keys in one write
    const std::string settings = KeyValueStore::instance().path();
    EXPECT_EQ(disk->savesOf(settings), 2);
    // back on the title after a dress-up choice was saved: its one write clears it
    KeyValueStore::instance().setInteger(kKeyDressNo, 2);
    // Flushed here so that this write is counted by itself: 2 becomes 3, and the title's clearing
    // write then makes 4.
    ASSERT_TRUE(KeyValueStore::instance().flush());
    EXPECT_EQ(disk->savesOf(settings), 3);
    runScene(Mainscreen::createScene().get());
    EXPECT_EQ(disk->savesOf(settings), 4);
    // Read back from the file with a default of -1, which tells a key stored as 0 from a key that
    // is absent.
    EXPECT_EQ(KeyValueStore(settings).getInteger(kKeyDressNo, -1), 0);
    // and with nothing changed since, the file already holds it all: no write
    runScene(Mainscreen::createScene().get());
    EXPECT_EQ(disk->savesOf(settings), 4);
}
