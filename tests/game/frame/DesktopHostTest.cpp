// The desktop host: dialogs above the game, and pictures copied to the user's folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <random>
#include <set>
#include <sstream>

#include "DesktopHost.h"
#include "PictureCopy.h"
#include "FakeFileSystem.h"
#include "GameFixture.h"
#include "frame/GameLauncher.h"
#include "ProbeActivity.h"
#include "OffscreenFrame.h"

using namespace engine;
namespace fs = std::filesystem;
using host::DesktopHost;

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next line runs. An old file is replaced; the folder must already exist.
void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

}  // namespace

class DesktopHostTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        host_ = DesktopHost::install();
        // Copied into a string at once, because the setenv below may invalidate the pointer that
        // getenv returned.
        if (const char* old = std::getenv("XDG_PICTURES_DIR")) savedXdg_ = old;
        pictures_ = writableDir() + "pictures";
        ::setenv("XDG_PICTURES_DIR", pictures_.c_str(), 1);
    }
    void TearDown() override {
        // An empty saved value stands for a variable that was not set, so it is removed instead of
        // being set to nothing. Without this the folder of one test would leak into the next.
        if (savedXdg_.empty()) ::unsetenv("XDG_PICTURES_DIR"); else ::setenv("XDG_PICTURES_DIR", savedXdg_.c_str(), 1);
        GameFixture::TearDown();
    }

    // one frame of the app's loop: the overlay's clock and a game step
    void frames(double seconds) {
        // Adding a half rounds to the nearest frame, so 1.9 s gives 114 frames even if the product
        // comes out a hair below 114. A time of 0 runs no frame.
        const int n = int(seconds * 60 + 0.5);
        for (int i = 0; i < n; ++i) {
            host_->update(1.0f / 60);
            stepFrames(1);
        }
    }
    // True means that the host kept the touch for its dialog; false leaves it to the game.
    bool down(Vec2 design) { return host_->handleTouchBegan(1, Director::instance().convertToUI(design)); }
    bool up(Vec2 design) { return host_->handleTouchEnded(1, Director::instance().convertToUI(design)); }

    void tapAt(Vec2 design) {
        down(design);
        frames(0.1);
        up(design);
    }
    // a number the open exit dialog does not want next
    int wrongNumber() const {
        const int due = host_->gateSequence()[std::size_t(host_->gateProgress())];
        return due % host::ParentGate::kKeys + 1;
    }

    // A child at the exit dialog, who cannot read: taps and holds, mostly on the big coloured
    // buttons, sometimes slides off, and presses the back key, which closes the dialog (or, once
    // it is closed, opens it again from the main screen; a touch then goes to the game).
    // Returns how many of `trials` runs of `actions` actions left the game.
    int childRunsThatLeave(int trials, int actions, std::uint32_t seed) {
        std::mt19937 child(seed);
        auto chance = [&child](int percent) { return int(child() % 100) < percent; };
        auto anywhere = [&child] { return Vec2{float(child() % 768), float(child() % 1024)}; };
        auto nearAButton = [&] {
            const int b = int(child() % (host::ParentGate::kKeys + 1));
            const Vec2 c = b == 0 ? DesktopHost::stayButtonCentre() : DesktopHost::gateKeyCentre(b);
            return c + Vec2{float(int(child() % 61) - 30), float(int(child() % 61) - 30)};
        };
        auto hold = [&](double seconds) {
            for (; seconds > 0; seconds -= 0.25) host_->update(float(std::min(seconds, 0.25)));
        };
        int left = 0;
        for (int t = 0; t < trials; ++t) {
            host_->showExitDialog();
            for (int a = 0; a < actions && !Director::instance().hasEnded(); ++a) {
                if (!host_->isDialogOpen()) {
                    if (chance(60)) host_->showExitDialog();
                    continue;
                }
                if (chance(15)) {
                    host_->handleKeyReleased(KeyCode::Back);
                    continue;
                }
                const Vec2 at = chance(75) ? nearAButton() : anywhere();
                host_->handleTouchBegan(1, Director::instance().convertToUI(at));
                hold(double(child() % 120) / 60.0);
                const Vec2 end = chance(20) ? anywhere() : at;
                if (end != at) host_->handleTouchMoved(1, Director::instance().convertToUI(end));
                host_->handleTouchEnded(1, Director::instance().convertToUI(end));
            }
            if (Director::instance().hasEnded()) {
                ++left;
                Director::instance().reset();
            }
            if (host_->isDialogOpen()) host_->handleKeyReleased(KeyCode::Back);
        }
        return left;
    }

    // a 768 x 1024 picture, transparent but for a 200 x 300 card of `colour` at (100, 200) with a
    // half-covered column and row along its left and top edges
    static Image card(Color4B colour) {
        Image image = Image::filled(768, 1024, {0, 0, 0, 0});
        for (int y = 199; y < 500; ++y) {
            for (int x = 99; x < 300; ++x) {
                Color4B c = colour;
                if (x == 99 || y == 199) c.a = 128;
                std::copy_n(&c.r, 4, &image.rgba[(std::size_t(y) * 768 + std::size_t(x)) * 4]);
            }
        }
        return image;
    }
    // a picture that does not squeeze small
    static Image noise() {
        Image image = Image::filled(256, 256, {0, 0, 0, 255});
        std::mt19937 r(1);
        for (auto& b : image.rgba) b = std::uint8_t(r());
        return image;
    }
    static void writePicture(const std::string& path, const Image& image) { ASSERT_TRUE(image.savePng(path)); }
    // the pictures copied for the parent, sorted
    std::vector<std::string> copiesMade() const {
        std::vector<std::string> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(pictures_ + "/Tiara", ec)) out.push_back(e.path().string());
        std::sort(out.begin(), out.end());
        return out;
    }

    // Set again in SetUp for each test; nothing here deletes it.
    DesktopHost* host_ = nullptr;
    std::string savedXdg_, pictures_;
};

TEST_F(DesktopHostTest, LeavingNeedsTheNamedNumbersTappedInTheirOrder) {
    runScene(Mainscreen::createScene().get());
    pressBack();
    ASSERT_EQ(host_->dialog(), DesktopHost::Dialog::Exit);
    const auto sequence = host_->gateSequence();

    // three of the four, with a held press, a slide and a tap beside the keys among them: not yet
    down(DesktopHost::gateKeyCentre(sequence[0]));
    frames(3.0);
    up(DesktopHost::gateKeyCentre(sequence[0]));
    tapAt({30, 30});
    down(DesktopHost::gateKeyCentre(sequence[1]));
    host_->handleTouchMoved(1, Director::instance().convertToUI({30, 30}));
    up({30, 30});
    tapAt(DesktopHost::gateKeyCentre(sequence[2]));
    EXPECT_EQ(host_->gateProgress(), 3);
    EXPECT_TRUE(host_->isDialogOpen());
    EXPECT_FALSE(Director::instance().hasEnded());

    // a number out of turn closes the dialog, and the game goes on
    tapAt(DesktopHost::gateKeyCentre(wrongNumber()));
    EXPECT_FALSE(host_->isDialogOpen());
    frames(1.0);
    EXPECT_FALSE(Director::instance().hasEnded());

    // a grown-up reading the line leaves in four taps, well inside a few seconds
    pressBack();
    ASSERT_EQ(host_->dialog(), DesktopHost::Dialog::Exit);
    EXPECT_EQ(host_->gateProgress(), 0) << "a new deal starts from the first number";
    for (int n : host_->gateSequence()) {
        EXPECT_FALSE(Director::instance().hasEnded());
        tapAt(DesktopHost::gateKeyCentre(n));
        frames(0.4);
    }
    EXPECT_TRUE(Director::instance().hasEnded());
    EXPECT_FALSE(host_->isDialogOpen());
}

TEST_F(DesktopHostTest, TheGateNamesFourDifferentNumbersInWordsAndDealsAnewEachTime) {
    std::set<std::array<int, host::ParentGate::kLength>> deals;
    for (int i = 0; i < 40; ++i) {
        host_->showExitDialog();
        const auto sequence = host_->gateSequence();
        EXPECT_EQ(std::set<int>(sequence.begin(), sequence.end()).size(), sequence.size()) << "four different numbers";
        for (int n : sequence) {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, host::ParentGate::kKeys);
        }
        deals.insert(sequence);
        host_->handleKeyReleased(KeyCode::Back);
    }
    EXPECT_GT(deals.size(), 35u) << "each opening names other numbers";

    // the same seed deals the same (a replayed recording), and the line says it in words
    host::ParentGate gate;
    gate.seed(42);
    gate.deal();
    const auto first = gate.sequence();
    gate.seed(42);
    gate.deal();
    EXPECT_EQ(gate.sequence(), first);
    const std::string words = gate.inWords();
    EXPECT_EQ(std::count(words.begin(), words.end(), ','), host::ParentGate::kLength - 1) << words;
    const char* names[] = {"", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};
    EXPECT_EQ(words.rfind(names[first[0]], 0), 0u) << words;

    // every key has its own place, clear of the others and of No
    for (int a = 1; a <= host::ParentGate::kKeys; ++a) {
        EXPECT_EQ(host::ParentGate::keyAt(host::ParentGate::keyOffset(a)), a);
        EXPECT_GT(DesktopHost::gateKeyCentre(a).distance(DesktopHost::stayButtonCentre()),
                  host::ParentGate::kKeyRadius + DesktopHost::kStayRadius);
    }
}

TEST_F(DesktopHostTest, AChildPlayingAtRandomAlmostNeverLeaves) {
    // many children, each twenty presses, holds, slides and back keys long
    constexpr int kTrials = 20000;
    const int left = childRunsThatLeave(kTrials, 20, 7);
    EXPECT_LT(left * 1000, kTrials) << left << " of " << kTrials << " runs left the game";
}

TEST_F(DesktopHostTest, EnterNeverLeaves) {
    runScene(Mainscreen::createScene().get());
    host_->showExitDialog();
    EXPECT_TRUE(host_->handleKeyPressed(KeyCode::Enter)) << "the dialog still keeps Enter from the game";
    frames(5.0);
    EXPECT_TRUE(host_->handleKeyReleased(KeyCode::Enter));
    EXPECT_FALSE(Director::instance().hasEnded());
    EXPECT_TRUE(host_->isDialogOpen());
    // the back key (Escape) closes the dialog and does not reach the game
    EXPECT_TRUE(host_->handleKeyReleased(KeyCode::Back));
    EXPECT_FALSE(host_->isDialogOpen());
    EXPECT_TRUE(host::callHistory().empty()) << "the game heard the cancelling key";
    EXPECT_FALSE(host_->handleKeyReleased(KeyCode::Back)) << "closed: keys go to the game";
    EXPECT_FALSE(host_->handleTouchBegan(2, {100, 100}));
}

TEST_F(DesktopHostTest, AKioskIgnoresTheBackKeyAndQuitsOnTheHeldChord) {
    runScene(Mainscreen::createScene().get());
    EXPECT_FALSE(host_->handleKeyPressed(KeyCode::QuitChord)) << "outside a kiosk the chord is not ours";
    host_->setKiosk(true);
    pressBack();
    EXPECT_FALSE(host_->isDialogOpen());
    EXPECT_EQ(host::callHistory().size(), 1u) << "the game asked, the kiosk said nothing";

    EXPECT_TRUE(host_->handleKeyPressed(KeyCode::QuitChord));
    EXPECT_NE(host_->notice().find("Keep holding"), std::string::npos);
    frames(DesktopHost::kChordSeconds - 0.1);
    EXPECT_TRUE(host_->handleKeyReleased(KeyCode::QuitChord));
    // longer than a whole hold after letting go: the hold that was let go of never ends the game
    frames(DesktopHost::kChordSeconds + 0.5);
    EXPECT_FALSE(Director::instance().hasEnded()) << "let go too early";
    EXPECT_TRUE(host_->handleKeyPressed(KeyCode::QuitChord));
    frames(DesktopHost::kChordSeconds + 0.1);
    EXPECT_TRUE(Director::instance().hasEnded());
}

TEST_F(DesktopHostTest, BackDialogYesSendsTheGameOneBackKeyAndNoKeepsTheActivity) {
    struct Case {
        const char* how;
        bool confirm;
        bool byKey;
    };
    for (const Case c : {Case{"tap No", false, false}, Case{"tap Yes", true, false}, Case{"Enter", true, true}}) {
        runScene(ProbeActivity::createScene().get());
        // Holds a reference, because a confirmed dialog replaces the scene and the touch counter
        // is still read afterwards.
        RefPtr<ProbeActivity> probe(screen<ProbeActivity>());
        openOverlay();
        tap(overlayButtonPoint(Setting_panel::kTagMenu));
        ASSERT_EQ(host_->dialog(), DesktopHost::Dialog::Back) << c.how;
        if (c.byKey) {
            // The key is both pressed and released, as a real one would be, so the result does not
            // depend on which half the dialog answers to.
            host_->handleKeyPressed(KeyCode::Enter);
            host_->handleKeyReleased(KeyCode::Enter);
        } else {
            const Vec2 at = c.confirm ? DesktopHost::yesButtonCentre() : DesktopHost::noButtonCentre();
            down(at);
            frames(0.1);
            up(at);
        }
        EXPECT_FALSE(host_->isDialogOpen()) << c.how;
        // Six frames for the game to act on the back key, if one was sent.
        frames(0.1);
        // One check for both outcomes: the loading screen must be there after a yes and absent
        // after a no.
        EXPECT_EQ(screen<Loading_Screen>() != nullptr, c.confirm) << c.how;
        EXPECT_EQ(probe->touchesBegan, 0) << c.how << ": the dialog's touches reached the game";
    }
}

TEST_F(DesktopHostTest, TheParentsCopyIsCutToThePictureAndOpaqueAndTheGamesOwnStaysAsItIs) {
    // the game's picture: the whole frame, transparent but for a red card with a soft edge
    writePicture(writableDir() + "Image_Save.png", card({200, 40, 40, 255}));
    const std::string before = readAll(writableDir() + "Image_Save.png");
    host_->ShowShareDailog();
    host_->finishPendingCopies();
    EXPECT_EQ(host_->notice(), "Saved to Pictures");
    ASSERT_NE(host_->noticePicture(), nullptr) << "a thumbnail beside the words";
    EXPECT_LE(std::max(host_->noticePicture()->width(), host_->noticePicture()->height()), 64);
    EXPECT_NE(logLines().back().find("picture saved to " + pictures_ + "/Tiara/Tiara-"), std::string::npos)
        << "the path goes to the log: " << logLines().back();
    EXPECT_EQ(readAll(writableDir() + "Image_Save.png"), before) << "the game's own picture is left as it is";

    const auto copies = copiesMade();
    ASSERT_EQ(copies.size(), 1u);
    const Image copy = Image::load(copies[0]);
    // the card (200 x 300), its faint edge and the margin around it
    EXPECT_EQ(copy.width, 201 + 2 * host::kCopyMargin);
    EXPECT_EQ(copy.height, 301 + 2 * host::kCopyMargin);
    for (int y = 0; y < copy.height; ++y)
        for (int x = 0; x < copy.width; ++x) ASSERT_EQ(copy.pixel(x, y).a, 255) << x << "," << y;
    EXPECT_EQ(copy.pixel(2, 2), host::kCopyBackground);
    EXPECT_EQ(copy.pixel(copy.width / 2, copy.height / 2), (Color4B{200, 40, 40, 255}));
    const Color4B edge = copy.pixel(host::kCopyMargin, copy.height / 2);  // half covered: a blend
    EXPECT_GT(edge.r, 200);
    EXPECT_LT(edge.g, host::kCopyBackground.g);
    EXPECT_GT(edge.g, 40);

    // a picture with nothing opaque in it is kept whole, on the background
    const Image blank = host::parentCopyOf(Image::filled(30, 20, {0, 0, 0, 0}));
    EXPECT_EQ(blank.width, 30);
    EXPECT_EQ(blank.pixel(5, 5), host::kCopyBackground);
}

TEST_F(DesktopHostTest, SharesComeNoFasterThanOneAFewSecondsAndTheSamePictureOnce) {
    // a child taps share ten times a second for half a minute, the picture changing each time
    for (int i = 0; i < 300; ++i) {
        writePicture(writableDir() + "Image_Save.png", Image::filled(64, 64, {std::uint8_t(i), 40, 40, 255}));
        host_->ShowShareDailog();
        frames(0.1);
        host_->finishPendingCopies();
    }
    const std::size_t made = copiesMade().size();
    EXPECT_GE(made, 9u);
    EXPECT_LE(made, std::size_t(30 / DesktopHost::kShareQuietSeconds) + 1);

    // after a rest the last picture is copied; the same picture again, however late, is not
    frames(DesktopHost::kShareQuietSeconds + 0.1);
    host_->ShowShareDailog();
    host_->finishPendingCopies();
    EXPECT_EQ(copiesMade().size(), made + 1);
    frames(DesktopHost::kShareQuietSeconds + 0.1);
    host_->SaveImageToAlbum();
    host_->finishPendingCopies();
    EXPECT_EQ(copiesMade().size(), made + 1);
    EXPECT_EQ(host_->notice(), "Already in Pictures");
}

TEST_F(DesktopHostTest, AShareWhileACopyIsStillBeingWrittenIsDropped) {
    // a slow disk: the copy's write waits until the test lets it go
    struct SlowDisk final : engine::FileSystem {
        std::promise<void> open;
        std::shared_future<void> opened = open.get_future().share();
        ssize_t write(int fd, const void* data, std::size_t size) override {
            opened.wait();
            return engine::FileSystem::write(fd, data, size);
        }
    };
    writePicture(writableDir() + "Image_Save.png", card({200, 40, 40, 255}));
    auto owned = std::make_unique<SlowDisk>();
    SlowDisk* disk = owned.get();
    engine::FileSystem::install(std::move(owned));
    host_->ShowShareDailog();
    frames(DesktopHost::kShareQuietSeconds + 1);  // long past the quiet time, still writing
    host_->ShowShareDailog();
    disk->open.set_value();
    host_->finishPendingCopies();
    engine::FileSystem::install(nullptr);
    EXPECT_EQ(copiesMade().size(), 1u);
    const auto lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("still being saved") != std::string::npos;
    }));
}

TEST_F(DesktopHostTest, ACopyOntoAFullDiskLeavesNothingAndACutOffOneIsTidiedAtStart) {
    writePicture(writableDir() + "Image_Save.png", noise());
    const std::string folder = pictures_ + "/Tiara";
    {
        ScopedFakeFileSystem disk;
        disk->spaceLeft = 5000;
        host_->ShowShareDailog();
        host_->finishPendingCopies();
    }
    EXPECT_TRUE(fs::is_empty(folder)) << "the partial picture is removed";
    EXPECT_EQ(host_->notice(), "The picture could not be saved");
    EXPECT_EQ(host_->noticePicture(), nullptr);
    const auto lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("could not be saved") != std::string::npos && l.find("No space left") != std::string::npos;
    }));

    // a copy cut off by a kill is only ever a temporary, and the next start takes it away
    writeFile(folder + "/Tiara-20270101-101010.png.tmp-Ab12Cd", "part of a picture");
    writeFile(folder + "/Tiara-20270101-101010.png", "a whole one");
    DesktopHost* next = DesktopHost::install();
    next->removeLeftoverCopies();
    next->finishPendingCopies();
    EXPECT_EQ(copiesMade(), (std::vector<std::string>{folder + "/Tiara-20270101-101010.png"}));

    // nothing to copy: a notice and one log line, nothing else
    fs::remove(writableDir() + "Image_Save.png");
    next->ShowShareDailog();
    next->finishPendingCopies();
    EXPECT_EQ(next->notice(), "The picture could not be saved");
    EXPECT_NE(logLines().back().find("the picture could not be saved: no picture at " + writableDir() + "Image_Save.png"),
              std::string::npos)
        << logLines().back();
    host_ = next;
}

TEST_F(DesktopHostTest, PicturesFolderFollowsXdgThenHome) {
    EXPECT_EQ(DesktopHost::picturesFolder(), pictures_ + "/Tiara");
    ::setenv("XDG_PICTURES_DIR", "relative/pics", 1);
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr) << "the tests run with a HOME";
    EXPECT_EQ(DesktopHost::picturesFolder(), std::string(home) + "/Pictures/Tiara");

    std::string error;
    Image thumbnail;
    writePicture(writableDir() + "a.png", card({1, 2, 3, 255}));
    const std::string dir = writableDir() + "same";
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) names.insert(host::copyPictureForParent(writableDir() + "a.png", dir, thumbnail, 40, error));
    EXPECT_EQ(names.size(), 3u) << "three copies in the same second get three names";
    EXPECT_EQ(host::copyPictureForParent(writableDir() + "missing.png", dir, thumbnail, 40, error), "");
    EXPECT_FALSE(error.empty());
    writeFile(writableDir() + "text.png", "not a picture");
    EXPECT_EQ(host::copyPictureForParent(writableDir() + "text.png", dir, thumbnail, 40, error), "");
    EXPECT_NE(error.find("cannot decode"), std::string::npos) << error;
}

TEST_F(DesktopHostTest, TheDialogIsDrawnAboveTheGame) {
    SdlRenderer* renderer = installOffscreenRenderer();
    if (!renderer) GTEST_SKIP() << "no offscreen renderer here";
    runScene(ProbeActivity::createScene().get());
    host_->OpenKeyBackDialog();
    host_->update(1.0f / 60);
    // The game is drawn first with the host's overlay on top of it, into an image whose pixels can
    // be read.
    const Image frame = drawScreenFrame(*renderer, [this](Renderer& r) { host_->drawOverlay(r); });
    ASSERT_FALSE(frame.empty());
    // the panel covers the middle; the game shows dimmed around it
    const Color4B panel = frame.pixel(384, 1024 - 512 - 150);
    // The fill under the dialog has red 20 and blue 90, so values this high can only come from the
    // panel.
    EXPECT_GT(panel.r, 240);
    EXPECT_GT(panel.b, 230);
    const Color4B dimmed = frame.pixel(20, 20);
    // The fill's green is 160: below 120 shows that it was darkened, and above 10 that the game
    // still shows through.
    EXPECT_LT(dimmed.g, ProbeActivity::kFill.g - 40);
    EXPECT_GT(dimmed.g, 10);

    // The order matters: the scene and the texture cache let go of their textures while the
    // renderer that drew them still exists, and only then does the null renderer take its place
    // for the tests that follow.
    Director::instance().reset();
    TextureCache::instance().removeAllTextures();
    Director::instance().setRenderer(std::make_unique<NullRenderer>());
}
