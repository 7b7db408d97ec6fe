// The writable folder is searched before the packaged assets, so whatever is left there under the
// name of one of the game's own files is what the game reads: hostile files under those names are
// refused with a line in the log and the game plays on, from the title to the activities.
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "engine/SdlAudio.h"
#include "frame/GameLauncher.h"
#include "frame/Levelscreen.h"
#include "frame/Mainscreen.h"
#include "pretend/DressUp.h"
#include "pretend/Unicon.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// small files in other formats claiming huge pictures, and damaged PNGs
const char* const kHostilePictures[] = {"huge.svg", "huge.gif",  "huge.bmp",  "huge.tiff", "huge.ppm", "huge.qoi",
                                        "huge.xpm", "huge.webp", "huge.xcf",  "huge.jpg",  "cut.png",  "badcrc.png"};

// Base64 of a gzip stream of `head` followed by `zeroMiB` MiB of zeros: behind a PNG's first
// bytes, what an embedded picture that inflates far past any picture looks like.
std::string endlessPictureData(const std::vector<std::uint8_t>& head, std::size_t zeroMiB) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    const std::vector<std::uint8_t> zeros(std::size_t(1) << 20, 0);
    std::vector<std::uint8_t> out(std::size_t(1) << 16), gz;
    auto pump = [&](const std::uint8_t* data, std::size_t n, int flush) {
        zs.next_in = const_cast<Bytef*>(data);
        zs.avail_in = uInt(n);
        do {
            zs.next_out = out.data();
            zs.avail_out = uInt(out.size());
            deflate(&zs, flush);
            gz.insert(gz.end(), out.data(), out.data() + (out.size() - zs.avail_out));
        } while (zs.avail_out == 0);
    };
    pump(head.data(), head.size(), Z_NO_FLUSH);
    for (std::size_t i = 0; i < zeroMiB; ++i) pump(zeros.data(), zeros.size(), i + 1 == zeroMiB ? Z_FINISH : Z_NO_FLUSH);
    deflateEnd(&zs);
    static const char* kChars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    for (std::size_t i = 0; i < gz.size(); i += 3) {
        unsigned v = unsigned(gz[i]) << 16;
        if (i + 1 < gz.size()) v |= unsigned(gz[i + 1]) << 8;
        if (i + 2 < gz.size()) v |= gz[i + 2];
        b64 += kChars[(v >> 18) & 63];
        b64 += kChars[(v >> 12) & 63];
        b64 += i + 1 < gz.size() ? kChars[(v >> 6) & 63] : '=';
        b64 += i + 2 < gz.size() ? kChars[v & 63] : '=';
    }
    return b64;
}

class HostileDataFolderTest : public BoardTest {
protected:
    /// Puts the hostile fixture `fixture` into the writable folder as `name`.
    void plant(const char* fixture, const std::string& name) {
        fs::copy_file(fs::path(TIARA_HOSTILE_FILES) / fixture, writableDir() + name, fs::copy_options::overwrite_existing);
        TextureCache::instance().removeAllTextures();
    }
    void write(const std::string& name, const std::string& text) {
        std::ofstream(writableDir() + name, std::ios::binary) << text;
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

// The dress-up's first choice plays the tap sound and a sparkle: a MIDI under the tap sound's name
// (synthesised without end when it was decoded) and a sparkle whose embedded picture inflates to
// gigabytes are refused, once each, and the choice is made and the screen goes on.
TEST_F(HostileDataFolderTest, ADressUpChoiceOverAHostileTapSoundAndSparkleIsMadeAndTheScreenGoesOn) {
    setAudio(std::make_unique<SdlAudio>());  // the real mixer (a silent device here) reads the sound file
    plant("midi.mp3", "Tap_Sound.mp3");
    // a real PNG's signature and header chunk
    ASSERT_TRUE(Image::filled(16, 16, Color4B::WHITE).savePng(writableDir() + "head.png"));
    std::ifstream headFile(writableDir() + "head.png", std::ios::binary);
    std::vector<std::uint8_t> head((std::istreambuf_iterator<char>(headFile)), std::istreambuf_iterator<char>());
    head.resize(33);
    std::ifstream shipped(FileUtils::instance().fullPathFor("bl.plist"), std::ios::binary);
    ASSERT_TRUE(shipped) << "the packaged sparkle is there";
    std::stringstream text;
    text << shipped.rdbuf();
    std::string sparkle = text.str();
    const std::size_t picture = sparkle.find("<string>particle.png</string>");
    ASSERT_NE(picture, std::string::npos);
    sparkle.replace(picture, std::string("<string>particle.png</string>").size(),
                    "<string>not-shipped.png</string><key>textureImageData</key><string>" + endlessPictureData(head, 192) +
                        "</string>");
    write("bl.plist", sparkle);

    auto* dress = openActivity<DressUp>(2);
    ASSERT_NE(dress, nullptr);
    advance(0.45);
    const std::size_t before = logLines().size();
    tap(dress->container()->convertToWorldSpace({DressUp::kThumbX[1], DressUp::kThumbY}));
    EXPECT_EQ(dress->step(), 1);
    EXPECT_EQ(dress->dress()->getFileName(), "dress2.png");
    EXPECT_EQ(linesNaming(before, "refusing sound"), 1);
    EXPECT_EQ(linesNaming(before, "Tap_Sound.mp3"), 1);
    EXPECT_EQ(linesNaming(before, "embedded picture is damaged"), 1);
    advance(1.0);
    EXPECT_TRUE(dress->isListening());
    tap(dress->container()->convertToWorldSpace({DressUp::kThumbX[0], DressUp::kThumbY}));
    EXPECT_EQ(dress->step(), 2) << "the next choice is made too";
    EXPECT_EQ(linesNaming(before, "Tap_Sound.mp3"), 1) << "each file is refused once, not at every use";
    EXPECT_EQ(linesNaming(before, "embedded picture is damaged"), 1);
}

}  // namespace
