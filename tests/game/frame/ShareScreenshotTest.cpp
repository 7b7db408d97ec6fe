// The overlay's share button, drawn for real through the offscreen renderer.
#include <filesystem>

#include "GameFixture.h"
#include "ProbeActivity.h"
#include "OffscreenFrame.h"

using namespace engine;

namespace {

// remembers whether the picture was on disk when the host was asked to share it
struct ShareProbe final : host::Host {
    std::string path;
    bool fileWasThere = false;
    int shares = 0;
    void showFullAd() override {}
    void showExitDialog() override {}
    void OpenKeyBackDialog() override {}
    void ShowShareDailog() override {
        ++shares;
        fileWasThere = std::filesystem::is_regular_file(path);
    }
    void SaveImageToAlbum() override {}
};

bool near(Color4B a, Color4B b, int tol = 3) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

}  // namespace

class ShareScreenshotTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        renderer_ = installOffscreenRenderer();
        if (!renderer_) GTEST_SKIP() << "no offscreen renderer here";
        auto probe = std::make_unique<ShareProbe>();
        probe_ = probe.get();
        probe_->path = writableDir() + "Image_Save.png";
        host::setHost(std::make_unique<host::RecordingHost>(std::move(probe)));
    }

    Image liveFrame() { return drawScreenFrame(*renderer_); }

    SdlRenderer* renderer_ = nullptr;
    ShareProbe* probe_ = nullptr;
};

TEST_F(ShareScreenshotTest, SharingWritesThePictureWithoutTheOverlayThenCallsTheHost) {
    runScene(ProbeActivity::createScene().get());
    openOverlay();
    const Vec2 share = overlayButtonPoint(Setting_panel::kTagShare);
    // in the window the settings buttons show over the activity
    const Image live = liveFrame();
    ASSERT_FALSE(live.empty());
    EXPECT_FALSE(near(live.pixel(64, 1024 - 977), ProbeActivity::kFill)) << "the settings button should show live";

    press(share);
    stepFrames(1);
    release(share);
    EXPECT_EQ(probe_->shares, 0) << "the host is asked only once the file is written";
    stepFrames(4);
    ASSERT_EQ(probe_->shares, 1);
    EXPECT_TRUE(probe_->fileWasThere);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"ShowShareDailog"});

    const Image saved = Image::load(writableDir() + "Image_Save.png");
    ASSERT_EQ(saved.width, 768);
    ASSERT_EQ(saved.height, 1024);
    // the picture shows the activity, not the buttons over it
    for (const Vec2 p : {kSettingsButtonPoint, share, overlayButtonPoint(Setting_panel::kTagSound), Vec2{384, 512},
                         Vec2{5, 5}, Vec2{760, 1019}}) {
        const Color4B c = saved.pixel(int(p.x), 1023 - int(p.y));
        EXPECT_TRUE(near(c, ProbeActivity::kFill))
            << "at (" << p.x << ", " << p.y << "): " << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a);
    }
    // and the buttons are back in the window
    EXPECT_TRUE(overlay()->menu()->isVisible());
    EXPECT_FALSE(near(liveFrame().pixel(64, 1024 - 977), ProbeActivity::kFill));
}

TEST_F(ShareScreenshotTest, ASecondShareReplacesThePictureAndAFailedWriteAsksNothing) {
    runScene(ProbeActivity::createScene().get());
    openOverlay();
    tap(overlayButtonPoint(Setting_panel::kTagShare));
    stepFrames(4);
    advance(0.5);
    // something (the pony's gallery, say) shows the shared picture: the next share must not leave
    // it the old one from the texture cache
    const RefPtr<Texture> first = TextureCache::instance().addImage("Image_Save.png");
    ASSERT_NE(first, nullptr);
    tap(overlayButtonPoint(Setting_panel::kTagShare));
    stepFrames(4);
    advance(0.5);
    EXPECT_EQ(probe_->shares, 2);
    EXPECT_NE(TextureCache::instance().addImage("Image_Save.png"), first) << "the cached picture is read anew";

    // a writable folder that cannot take the file: one log line, no host call, nothing crashes
    advance(0.5);
    std::filesystem::remove(writableDir() + "Image_Save.png");
    std::filesystem::create_directory(writableDir() + "Image_Save.png");
    tap(overlayButtonPoint(Setting_panel::kTagShare));
    stepFrames(4);
    EXPECT_EQ(probe_->shares, 2);
    bool logged = false;
    for (const auto& l : logLines()) logged = logged || l.find("nothing to share") != std::string::npos;
    EXPECT_TRUE(logged);
}
