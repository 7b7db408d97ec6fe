/*
 * Drives the pony screen with simulated touches and checks its feeding scenes, its camera and
 * gallery pop-up, its response to stroking, and what happens when the back key interrupts a photo.
 * The fixture installs a probe as host before a test opens the screen, so each album request is
 * recorded together with the state of the photo file at that moment. Screen, probe and tests meet
 * at one path, photoPath(): the tests read that file, spoil it, or block it with a folder. An open
 * pop-up swallows the other buttons, so a test closes it before it presses anything else.
 */
#include "common/SoftBounce.h"
#include "pretend/Unicon.h"

#include <filesystem>
#include <fstream>

#include "BoardTestSupport.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// remembers whether the photo was on disk each time the host was asked to file it
struct AlbumProbe final : host::Host {
    std::string path;
    // One entry for each album request, in order. Comparing the whole vector with {true} therefore
    // checks two things at once: exactly one request came, and the file already existed then.
    std::vector<bool> fileWasThere;
    void showFullAd() override {}
    void showExitDialog() override {}
    void OpenKeyBackDialog() override {}
    void ShowShareDailog() override {}
    // A folder standing at the path gives false here, just as a missing file does.
    void SaveImageToAlbum() override { fileWasThere.push_back(fs::is_regular_file(path)); }
};

// Fixture that opens the pony screen and keeps two borrowed pointers: pony_ to the screen opened
// last and album_ to the probe owned by the installed host.
class UniconTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        auto probe = std::make_unique<AlbumProbe>();
        // The raw pointer has to be taken before the move below, which leaves probe empty. The
        // recording host then owns the probe, so album_ is good only while that host stays
        // installed.
        album_ = probe.get();
        album_->path = photoPath();
        host::setHost(std::make_unique<host::RecordingHost>(std::move(probe)));
    }
    // Points pony_ at the new screen. Sprites fetched from an earlier one must not be used after a
    // second open().
    Unicon* open() {
        pony_ = openActivity<Unicon>(3);
        EXPECT_NE(pony_, nullptr);
        return pony_;
    }
    [[nodiscard]] std::string photoPath() const { return writableDir() + Unicon::kPhotoFile; }
    // A full tap, down and up, on a sprite's centre. This overload hides the inherited press that
    // takes a point, so a test that wants the finger to stay down has to write GameTest::press.
    void press(Sprite* button) { tap(worldCentre(button)); }
    /// The camera, then the steps until the pop-up has slid in.
    void takePhoto() {
        press(pony_->cameraButton());
        advance(0.3);
    }
    // Tells from the audio log whether the latest play of a file has been stopped since. It walks
    // backwards from the newest call. For play mom_eat (id 7), stopEffect 7, it passes the stop,
    // finds the play, then looks forward from there and returns false. A sound that simply ran out
    // still counts as running, because only stop calls are looked at.
    [[nodiscard]] bool cueRunning(const std::string& file) const {
        const auto& calls = audio().calls();
        for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
            // Met before any play of the file on the way back, so it came later than all of them
            // and silenced them.
            if (it->call == "stopAllEffects") return false;
            if (it->call == "playEffect" && it->file == file) {
                // base() of a reverse iterator is the element after the one it refers to, so this
                // loop starts at the first call made after the play. Matching by id keeps a stop
                // meant for another sound from counting.
                for (auto later = it.base(); later != calls.end(); ++later)
                    if (later->call == "stopEffect" && later->id == it->id) return false;
                return true;
            }
        }
        // The file was not played at all in the log kept since the last clear.
        return false;
    }

    Unicon* pony_ = nullptr;
    AlbumProbe* album_ = nullptr;
};

TEST_F(UniconTest, TreatsWaitForTheFeedingSceneWhileTheCameraCutsItsSound) {
    ASSERT_NE(open(), nullptr);
    struct Treat {
        Sprite* button;
        // Expected length of the feeding scene in seconds, checked to within 0.1 s on either side.
        double busySec;
    };
    for (const Treat& t : {Treat{pony_->glassButton(), 3.2}, Treat{pony_->milkButton(), 1.6}, Treat{pony_->donutButton(), 3.2}}) {
        const double start = now();
        press(t.button);
        EXPECT_TRUE(pony_->isBusy());
        // Cleared after the accepted press, so a sound from that press cannot be taken for an
        // answer to the next three.
        audio().clear();
        for (Sprite* other : {pony_->glassButton(), pony_->milkButton(), pony_->donutButton()}) press(other);
        EXPECT_FALSE(effectPlayed("Tap_Sound.mp3")) << "no treat answers during a feeding scene";
        // The presses above may use up time themselves, so the wait is reckoned from start. For
        // 3.2 s with 0.3 s already gone it advances 2.8 s and lands at 3.1 s, still busy; the 0.2
        // s that follow reach 3.3 s, when the scene must be over.
        advance(start + t.busySec - 0.1 - now());
        EXPECT_TRUE(pony_->isBusy());
        advance(0.2);
        EXPECT_FALSE(pony_->isBusy()) << t.busySec;
    }
    // the glass came down, went back up and hid; the milk put the eyes back to blinking
    EXPECT_FALSE(pony_->glass()->isVisible());
    EXPECT_FALSE(pony_->milkButton()->getNumberOfRunningActions());
    EXPECT_EQ(pony_->mouth()->getFileName(), "Eat_Pony_mouth2.png");
    EXPECT_TRUE(pony_->standingLeg()->isVisible());
    EXPECT_FALSE(pony_->eatingLeg()->isVisible());

    // during the donut the camera still works, and its shutter cuts the chewing sound
    press(pony_->donutButton());
    advance(0.3);
    // Without this check the one after the camera press could pass simply because the sound had
    // never started.
    ASSERT_TRUE(cueRunning("mom_eat.mp3"));
    press(pony_->cameraButton());
    EXPECT_FALSE(cueRunning("mom_eat.mp3"));
    EXPECT_EQ(effectsNow().back(), "camera_sound_effect.mp3");
    EXPECT_EQ(pony_->backdrop()->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(pony_->isBusy()) << "the feeding goes on without its sound";
}

TEST_F(UniconTest, ThePhotoIsWrittenBeforeTheHostIsAskedAndShowsInThePopup) {
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(pony_->photo(), nullptr);
    // the camera answers the touch's start; the file is written on a worker meanwhile
    GameTest::press(worldCentre(pony_->cameraButton()));
    EXPECT_FALSE(pony_->photoBackground()->isVisible()) << "the photo's backdrop never stays on screen";
    EXPECT_TRUE(album_->fileWasThere.empty()) << "not before the file is written";
    stepFrames(1);
    EXPECT_TRUE(album_->fileWasThere.empty()) << "the frame after the tap does not wait for the encode";
    // The finger is still down during these frames, so the request must come from the finished
    // write and not from the release.
    stepFrames(3);
    EXPECT_EQ(album_->fileWasThere.size(), 1u);
    release(worldCentre(pony_->cameraButton()));
    advance(0.3);
    ASSERT_EQ(album_->fileWasThere, std::vector<bool>{true});
    const Image saved = Image::load(photoPath());
    EXPECT_EQ(saved.width, 768);
    EXPECT_EQ(saved.height, 1024);
    EXPECT_TRUE(pony_->isPopupOpen());
    EXPECT_TRUE(pony_->shade()->isVisible());
    ASSERT_NE(pony_->photo(), nullptr);
    Sprite* first = pony_->photo();
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getLocalZOrder(), Unicon::kNewPhotoZ);
    EXPECT_FLOAT_EQ(first->getScale(), Unicon::kPhotoScale);
    EXPECT_EQ(first->getPosition(), Unicon::kPhotoShown);
    EXPECT_EQ(pony_->panel()->getPosition(), Unicon::kPopupAt);
    EXPECT_EQ(pony_->closeButton()->getPosition(), Unicon::kCloseShown);

    // with the pop-up open only its close button answers
    audio().clear();
    for (Sprite* b : {pony_->glassButton(), pony_->milkButton(), pony_->donutButton(), pony_->cameraButton(),
                      pony_->galleryButton()})
        press(b);
    EXPECT_TRUE(effectsNow().empty());
    EXPECT_EQ(album_->fileWasThere.size(), 1u);
    press(pony_->closeButton());
    EXPECT_FALSE(pony_->isPopupOpen());
    EXPECT_FALSE(first->isVisible());

    // a second photo replaces the first in the pop-up
    takePhoto();
    EXPECT_EQ(album_->fileWasThere.size(), 2u);
    ASSERT_NE(pony_->photo(), nullptr);
    EXPECT_TRUE(pony_->photo()->isVisible());
    int photos = 0;
    // Both depths are counted, because a photo just taken sits at kNewPhotoZ and one read back
    // from the file at kPhotoZ; a leftover at either would make the total 2.
    for (const auto& child : pony_->getChildren())
        if (child->getLocalZOrder() == Unicon::kNewPhotoZ || child->getLocalZOrder() == Unicon::kPhotoZ) ++photos;
    EXPECT_EQ(photos, 1) << "the older photo's sprite is gone";
}

TEST_F(UniconTest, ADoubleTapOnTheCameraTakesOnePhotoAndTheButtonsWaitForItsPopup) {
    ASSERT_NE(open(), nullptr);
    audio().clear();
    tap(worldCentre(pony_->cameraButton()));
    // No time is advanced between the first tap and these, so they arrive while the photo is still
    // on its way and the pop-up has not opened.
    for (Sprite* b : {pony_->cameraButton(), pony_->galleryButton(), pony_->glassButton()}) press(b);
    advance(0.3);
    ASSERT_TRUE(pony_->isPopupOpen());
    EXPECT_EQ(album_->fileWasThere, std::vector<bool>{true}) << "one photo for the album";
    int shutters = 0;
    for (const auto& e : effects()) shutters += e == "camera_sound_effect.mp3";
    EXPECT_EQ(shutters, 1);
    EXPECT_FALSE(effectPlayed("Tap_Sound.mp3")) << "no other button answers while the photo comes";
    EXPECT_FALSE(pony_->glass()->isVisible());
}

TEST_F(UniconTest, TheGalleryShowsTheLastPhotoInALaterRunOrThePlaceholder) {
    ASSERT_NE(open(), nullptr);
    press(pony_->galleryButton());
    advance(0.3);
    EXPECT_TRUE(pony_->isPopupOpen());
    EXPECT_TRUE(pony_->placeholder()->isVisible());
    EXPECT_EQ(pony_->placeholder()->getPosition(), Unicon::kPopupAt);
    press(pony_->closeButton());
    takePhoto();
    press(pony_->closeButton());

    // a later run: the photo is read from the file
    TextureCache::instance().removeAllTextures();
    ASSERT_NE(open(), nullptr);
    // The photo is there before the gallery is pressed: opening the screen loads it from the file,
    // hidden until asked for.
    ASSERT_NE(pony_->photo(), nullptr);
    EXPECT_FALSE(pony_->photo()->isVisible());
    EXPECT_EQ(pony_->photo()->getLocalZOrder(), Unicon::kPhotoZ);
    EXPECT_EQ(pony_->photo()->getContentSize(), Size(768, 1024));
    press(pony_->galleryButton());
    advance(0.3);
    EXPECT_TRUE(pony_->photo()->isVisible());
    EXPECT_EQ(pony_->photo()->getPosition(), Unicon::kPhotoShown);
    EXPECT_EQ(pony_->placeholder()->getPositionX(), Unicon::kPopupAt.x + 700) << "the placeholder stays away";
}

TEST_F(UniconTest, AnUnreadablePhotoCountsAsNone) {
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the screen opens and tries to read them.
    std::ofstream(photoPath(), std::ios::binary) << "not a picture at all";
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(pony_->photo(), nullptr);
    press(pony_->galleryButton());
    advance(0.3);
    EXPECT_TRUE(pony_->placeholder()->isVisible());
}

TEST_F(UniconTest, APhotoThatCannotBeWrittenShowsThePlaceholderAndNeverReachesTheAlbum) {
    ASSERT_NE(open(), nullptr);
    takePhoto();
    press(pony_->closeButton());
    ASSERT_EQ(album_->fileWasThere.size(), 1u);
    Sprite* older = pony_->photo();

    // the folder cannot take the file any more
    fs::remove(photoPath());
    // A folder with the photo's own name makes the write fail. The file has to go first, since a
    // folder cannot be created over it.
    fs::create_directory(photoPath());
    takePhoto();
    EXPECT_EQ(album_->fileWasThere.size(), 1u) << "the host is not asked for a photo that is not there";
    EXPECT_EQ(hostCallCount("SaveImageToAlbum"), 1);
    EXPECT_TRUE(pony_->isPopupOpen());
    EXPECT_TRUE(pony_->placeholder()->isVisible());
    EXPECT_EQ(pony_->placeholder()->getPosition(), Unicon::kPopupAt);
    EXPECT_EQ(pony_->photo(), older);
    EXPECT_FALSE(older->isVisible()) << "never the older photo as if it were new";
    bool logged = false;
    for (const auto& l : logLines()) logged = logged || l.find("could not write the photo") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(UniconTest, FiftyPhotosLeaveNothingBehind) {
    ASSERT_NE(open(), nullptr);
    // One photo is taken before the baseline, so the counts already include the sprite and texture
    // that a current photo keeps. The 50 that follow must each replace it, and with this one the
    // album ends at 51 requests.
    takePhoto();
    press(pony_->closeButton());
    advance(0.5);
    const std::int64_t refs = liveRefs();
    const std::size_t cached = TextureCache::instance().size();
    for (int i = 0; i < 50; ++i) {
        takePhoto();
        press(pony_->closeButton());
        advance(0.3);
    }
    advance(0.5);
    EXPECT_EQ(liveRefs(), refs);
    EXPECT_EQ(TextureCache::instance().size(), cached);
    EXPECT_EQ(album_->fileWasThere.size(), 51u);
}

TEST_F(UniconTest, ATreatTappedWhileSheEatsWobblesAndTouchingHerMakesHerHappy) {
    ASSERT_NE(open(), nullptr);
    // stroking her: a happy sound and a slow blink, then her usual blinking
    const Vec2 face = pony_->ponyLayer()->convertToWorldSpace(pony_->pony()->getPosition());
    tap(face);
    EXPECT_TRUE(effectPlayed(Unicon::kHappySound));
    EXPECT_TRUE(pony_->closedEyes()->isVisible());
    EXPECT_FALSE(pony_->openEyes()->isVisible());
    advance(Unicon::kPetBlinkSec + 0.1);
    EXPECT_TRUE(pony_->openEyes()->isVisible());
    EXPECT_FALSE(pony_->closedEyes()->isVisible());
    EXPECT_GT(pony_->openEyes()->getNumberOfRunningActions(), 0u) << "blinking again";
    EXPECT_FALSE(pony_->isBusy()) << "a stroke is no feeding";

    press(pony_->donutButton());
    ASSERT_TRUE(pony_->isBusy());
    audio().clear();
    for (Sprite* treat : {pony_->glassButton(), pony_->milkButton()}) {
        press(treat);
        EXPECT_TRUE(SoftBounce::isBouncing(treat));
    }
    tap(face);
    EXPECT_FALSE(effectPlayed("Tap_Sound.mp3")) << "no treat while she eats";
    EXPECT_FALSE(effectPlayed(Unicon::kHappySound)) << "she is busy eating";
    EXPECT_FALSE(pony_->glass()->isVisible());
    advance(0.3);
    EXPECT_FLOAT_EQ(pony_->glassButton()->getScale(), 1.0f);
}

TEST_F(UniconTest, TheGalleryShowsAPictureSharedSinceThePonyOpened) {
    ASSERT_NE(open(), nullptr);
    ASSERT_EQ(pony_->photo(), nullptr);
    openOverlay();
    // Sharing from the settings overlay writes to the same path as the camera, which is how the
    // gallery can find a picture this screen did not take.
    tap(overlayButtonPoint(Setting_panel::kTagShare));
    advance(1.0);
    ASSERT_TRUE(fs::is_regular_file(photoPath()));
    openOverlay();  // and closed again
    press(pony_->galleryButton());
    advance(0.3);
    ASSERT_NE(pony_->photo(), nullptr) << "the shared picture, not the placeholder";
    EXPECT_TRUE(pony_->photo()->isVisible());
    EXPECT_GT(pony_->placeholder()->getPositionX(), 768.0f) << "the placeholder stays off screen";
    EXPECT_EQ(pony_->photo()->getPosition(), Unicon::kPhotoShown);

    // a photo then a share: the gallery shows the share, the newer one
    press(pony_->closeButton());
    takePhoto();
    press(pony_->closeButton());
    Sprite* photo = pony_->photo();
    openOverlay();
    tap(overlayButtonPoint(Setting_panel::kTagShare));
    advance(1.0);
    openOverlay();
    press(pony_->galleryButton());
    advance(0.3);
    EXPECT_NE(pony_->photo(), photo);
    ASSERT_NE(pony_->photo(), nullptr);
    EXPECT_TRUE(pony_->photo()->isVisible());
}

}  // namespace

// the photo's save still pending holds the pony's scene; the back key lets go of it, and the
// scene goes with that last hold while the engine is tidying its timers
TEST_F(UniconTest, TheBackKeyRightAfterThePhotoLeavesForTheMenu) {
    ASSERT_NE(open(), nullptr);
    tap(worldCentre(pony_->cameraButton()));
    // The screen is about to be destroyed, so the pointer is dropped to keep anything later from
    // reaching through it.
    pony_ = nullptr;
    pressBack();
    advance(1.0);
    EXPECT_NE(screen<Levelscreen>(), nullptr);
    // Counted by the recording host, which outlives the pony's screen.
    EXPECT_EQ(hostCallCount("SaveImageToAlbum"), 1) << "the photo taken still reaches the album";
}
