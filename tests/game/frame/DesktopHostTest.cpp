// The desktop host: dialogs above the game, and pictures copied to the user's folder.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>

#include "DesktopHost.h"
#include "FakeFileSystem.h"
#include "GameFixture.h"
#include "frame/GameLauncher.h"
#include "ProbeActivity.h"
#include "OffscreenFrame.h"

using namespace engine;
namespace fs = std::filesystem;
using host::DesktopHost;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

void writeFile(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

}  // namespace

class DesktopHostTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        host_ = DesktopHost::install();
        if (const char* old = std::getenv("XDG_PICTURES_DIR")) savedXdg_ = old;
        pictures_ = writableDir() + "pictures";
        ::setenv("XDG_PICTURES_DIR", pictures_.c_str(), 1);
    }
    void TearDown() override {
        if (savedXdg_.empty()) ::unsetenv("XDG_PICTURES_DIR"); else ::setenv("XDG_PICTURES_DIR", savedXdg_.c_str(), 1);
        GameFixture::TearDown();
    }

    // one frame of the app's loop: the overlay's clock and a game step
    void frames(double seconds) {
        const int n = int(seconds * 60 + 0.5);
        for (int i = 0; i < n; ++i) {
            host_->update(1.0f / 60);
            stepFrames(1);
        }
    }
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
        RefPtr<ProbeActivity> probe(screen<ProbeActivity>());
        openOverlay();
        tap(overlayButtonPoint(Setting_panel::kTagMenu));
        ASSERT_EQ(host_->dialog(), DesktopHost::Dialog::Back) << c.how;
        if (c.byKey) {
            host_->handleKeyPressed(KeyCode::Enter);
            host_->handleKeyReleased(KeyCode::Enter);
        } else {
            const Vec2 at = c.confirm ? DesktopHost::yesButtonCentre() : DesktopHost::noButtonCentre();
            down(at);
            frames(0.1);
            up(at);
        }
        EXPECT_FALSE(host_->isDialogOpen()) << c.how;
        frames(0.1);
        EXPECT_EQ(screen<Loading_Screen>() != nullptr, c.confirm) << c.how;
        EXPECT_EQ(probe->touchesBegan, 0) << c.how << ": the dialog's touches reached the game";
    }
}

TEST_F(DesktopHostTest, PicturesAreCopiedUnderNewNamesAndNeverOverwritten) {
    writeFile(writableDir() + "Image_Save.png", "first");
    host_->ShowShareDailog();
    host_->finishPendingCopies();
    const std::string firstNotice = host_->notice();
    ASSERT_EQ(firstNotice.rfind("Picture saved: /", 0), 0u) << firstNotice;
    EXPECT_NE(logLines().back().find("picture saved to " + pictures_ + "/Tiara/Tiara-"), std::string::npos)
        << logLines().back();

    writeFile(writableDir() + "Image_Save.png", "second");
    host_->SaveImageToAlbum();
    host_->finishPendingCopies();
    std::vector<std::string> contents;
    for (const auto& e : fs::directory_iterator(pictures_ + "/Tiara")) contents.push_back(readAll(e.path()));
    std::sort(contents.begin(), contents.end());
    EXPECT_EQ(contents, (std::vector<std::string>{"first", "second"}));

    // the notice goes away by itself
    frames(DesktopHost::kNoticeSeconds + 0.1);
    EXPECT_EQ(host_->notice(), "");

    // nothing to copy: a notice and one log line, nothing else
    fs::remove(writableDir() + "Image_Save.png");
    host_->ShowShareDailog();
    host_->finishPendingCopies();
    EXPECT_NE(host_->notice().find("could not be saved"), std::string::npos);
    EXPECT_NE(logLines().back().find("the picture could not be saved: no picture at " + writableDir() + "Image_Save.png"),
              std::string::npos)
        << logLines().back();
}

TEST_F(DesktopHostTest, ACopyOntoAFullDiskLeavesNothingAndSaysSo) {
    writeFile(writableDir() + "Image_Save.png", std::string(20000, 'p'));
    // an older picture of the same second takes the first name
    const std::string folder = pictures_ + "/Tiara";
    {
        ScopedFakeFileSystem disk;
        disk->spaceLeft = 5000;
        host_->ShowShareDailog();
        host_->finishPendingCopies();
        EXPECT_EQ(disk->created.size(), 1u) << "a failed write stops; it does not try the next name";
    }
    EXPECT_TRUE(fs::is_empty(folder)) << "the partial picture is removed";
    EXPECT_NE(host_->notice().find("could not be saved"), std::string::npos) << host_->notice();
    const auto lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("could not be saved") != std::string::npos && l.find("No space left") != std::string::npos;
    }));
}

TEST_F(DesktopHostTest, TheShareNoticeFitsTheWindowWhateverThePathsLength) {
    const float room = 768 - 40;
    auto width = [](const std::string& text) {
        return Label::createWithTTF(text, "PaytoneOne-Regular.ttf", 18)->getContentSize().width;
    };
    const std::string file = "Tiara-20261224-101010.png";
    for (std::size_t depth : {0, 1, 12, 60}) {
        std::string path = "/home/anna";
        for (std::size_t i = 0; i < depth; ++i) path += "/Pictures-\u00e9t\u00e9-" + std::to_string(i);
        path += "/" + file;
        const std::string line = DesktopHost::fitNotice("Picture saved: ", path, room);
        EXPECT_LE(width(line), room) << line;
        EXPECT_EQ(line.rfind("Picture saved: /home/", 0), 0u) << line << ": the start stays";
        if (depth <= 1) {
            EXPECT_EQ(line, "Picture saved: " + path) << "a short path is shown whole";
        } else {
            EXPECT_NE(line.find("\u2026"), std::string::npos) << line;
            EXPECT_EQ(line.substr(line.size() - 12), file.substr(file.size() - 12)) << line << ": the end stays";
        }
    }
    // through the host: a deep pictures folder still gives a notice that fits
    std::string deep = pictures_;
    for (int i = 0; i < 10; ++i) deep += "/a-rather-long-folder-name";
    ::setenv("XDG_PICTURES_DIR", deep.c_str(), 1);
    writeFile(writableDir() + "Image_Save.png", "picture");
    host_->ShowShareDailog();
    host_->finishPendingCopies();
    EXPECT_LE(width(host_->notice()), room) << host_->notice();
}

TEST_F(DesktopHostTest, PicturesFolderFollowsXdgThenHome) {
    EXPECT_EQ(DesktopHost::picturesFolder(), pictures_ + "/Tiara");
    ::setenv("XDG_PICTURES_DIR", "relative/pics", 1);
    const char* home = std::getenv("HOME");
    ASSERT_NE(home, nullptr) << "the tests run with a HOME";
    EXPECT_EQ(DesktopHost::picturesFolder(), std::string(home) + "/Pictures/Tiara");

    std::string error;
    writeFile(writableDir() + "a.png", "a");
    const std::string dir = writableDir() + "same";
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) names.insert(DesktopHost::copyPicture(writableDir() + "a.png", dir, error));
    EXPECT_EQ(names.size(), 3u) << "three copies in the same second get three names";
    EXPECT_EQ(DesktopHost::copyPicture(writableDir() + "missing.png", dir, error), "");
    EXPECT_FALSE(error.empty());
}

TEST_F(DesktopHostTest, TheDialogIsDrawnAboveTheGame) {
    SdlRenderer* renderer = installOffscreenRenderer();
    if (!renderer) GTEST_SKIP() << "no offscreen renderer here";
    runScene(ProbeActivity::createScene().get());
    host_->OpenKeyBackDialog();
    host_->update(1.0f / 60);
    const Image frame = drawScreenFrame(*renderer, [this](Renderer& r) { host_->drawOverlay(r); });
    ASSERT_FALSE(frame.empty());
    // the panel covers the middle; the game shows dimmed around it
    const Color4B panel = frame.pixel(384, 1024 - 512 - 150);
    EXPECT_GT(panel.r, 240);
    EXPECT_GT(panel.b, 230);
    const Color4B dimmed = frame.pixel(20, 20);
    EXPECT_LT(dimmed.g, ProbeActivity::kFill.g - 40);
    EXPECT_GT(dimmed.g, 10);

    Director::instance().reset();
    TextureCache::instance().removeAllTextures();
    Director::instance().setRenderer(std::make_unique<NullRenderer>());
}
