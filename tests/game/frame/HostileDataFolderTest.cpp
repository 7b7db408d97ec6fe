// The writable folder is searched before the packaged assets, so whatever is left there under the
// name of one of the game's own files is what the game reads: hostile files under those names are
// refused with a line in the log and the game plays on, from the title to the activities.
#include <filesystem>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "frame/GameLauncher.h"
#include "frame/Levelscreen.h"
#include "frame/Mainscreen.h"
#include "pretend/Unicon.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// small files in other formats claiming huge pictures, and damaged PNGs
const char* const kHostilePictures[] = {"huge.svg", "huge.gif",  "huge.bmp",  "huge.tiff", "huge.ppm", "huge.qoi",
                                        "huge.xpm", "huge.webp", "huge.xcf",  "huge.jpg",  "cut.png",  "badcrc.png"};

class HostileDataFolderTest : public BoardTest {
protected:
    /// Puts the hostile fixture `fixture` into the writable folder as `name`.
    void plant(const char* fixture, const std::string& name) {
        fs::copy_file(fs::path(TIARA_HOSTILE_FILES) / fixture, writableDir() + name, fs::copy_options::overwrite_existing);
        TextureCache::instance().removeAllTextures();
    }
    [[nodiscard]] int linesNaming(std::size_t from, const std::string& text) const {
        const auto& lines = logLines();
        int n = 0;
        for (std::size_t i = from; i < lines.size(); ++i) n += lines[i].find(text) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(HostileDataFolderTest, TheGameStartsOverAHostileTitlePictureAndPlayLeadsToTheMenu) {
    for (const char* fixture : kHostilePictures) {
        SCOPED_TRACE(fixture);
        Director::instance().reset();
        plant(fixture, "mainscreenbg.png");
        const std::size_t before = logLines().size();
        auto app = createGameApplication();
        ASSERT_TRUE(app->applicationDidFinishLaunching());
        stepFrames(2);
        auto* title = screen<Mainscreen>();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(linesNaming(before, writableDir() + "mainscreenbg.png"), 1) << "one line for the refused picture";
        advance(1.0);
        tap(worldCentre(title->playButton()));
        advance(1.0);
        EXPECT_NE(screen<Levelscreen>(), nullptr) << "play still opens the menu";
    }
}

TEST_F(HostileDataFolderTest, ThePonyOpensOverAHostilePhotoAndHerGalleryShowsThePlaceholder) {
    for (const char* fixture : kHostilePictures) {
        SCOPED_TRACE(fixture);
        plant(fixture, Unicon::kPhotoFile);
        auto* pony = openActivity<Unicon>(3);
        ASSERT_NE(pony, nullptr);
        EXPECT_EQ(pony->photo(), nullptr) << "a photo that cannot be read counts as none";
        tap(worldCentre(pony->galleryButton()));
        advance(0.3);
        EXPECT_TRUE(pony->isPopupOpen());
        EXPECT_TRUE(pony->placeholder()->isVisible());
    }
}

}  // namespace
