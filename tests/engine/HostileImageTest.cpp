// Pictures and fonts from files the game did not make: refused cleanly, never fatal.
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>

#include "GameTest.h"

using namespace engine;

namespace {

// PNG stores its integers with the high byte first: 20000 is 0x4E20 and goes out as 00 00 4E 20.
void putBig(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

void chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    putBig(out, std::uint32_t(data.size()));
    // Taken after the length is written, because the checksum covers the type and the data but not
    // the length, and the length counts the data alone.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    putBig(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// A real, valid PNG: one-bit grey, all black, `w` x `h`. Deflate makes even 20000 x 20000 small.
std::vector<std::uint8_t> blackPng(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<std::uint8_t> header;
    putBig(header, w);
    putBig(header, h);
    for (std::uint8_t b : {1, 0, 0, 0, 0}) header.push_back(b);  // 1 bit, grey, deflate, filter 0, no interlace
    chunk(png, "IHDR", header);
    // One filter byte, then the pixels at eight to a byte, rounded up: a width of 20000 gives 1 +
    // 2500 = 2501 bytes.
    const std::size_t row = 1 + (w + 7) / 8;
    z_stream zs{};
    deflateInit(&zs, Z_BEST_SPEED);
    // The same 64 blank rows are fed in again and again, so the 50 MB of raw rows in a 20000 x
    // 20000 picture are never held in memory. A zero filter byte means unfiltered, and zero bits
    // are black.
    std::vector<std::uint8_t> zeros(row * 64, 0), packed(1 << 16), idat;
    for (std::uint32_t y = 0; y < h; y += 64) {
        const std::uint32_t rows = std::min<std::uint32_t>(64, h - y);
        zs.next_in = zeros.data();
        zs.avail_in = uInt(row * rows);
        // Only the last block may finish the stream. For a height of 2 the first block is also the
        // last and holds two rows.
        const int flush = y + rows >= h ? Z_FINISH : Z_NO_FLUSH;
        // A full output buffer means deflate may have more to give, so it is called again until
        // some room is left over.
        do {
            zs.next_out = packed.data();
            zs.avail_out = uInt(packed.size());
            deflate(&zs, flush);
            idat.insert(idat.end(), packed.data(), packed.data() + (packed.size() - zs.avail_out));
        } while (zs.avail_out == 0);
    }
    deflateEnd(&zs);
    chunk(png, "IDAT", idat);
    chunk(png, "IEND", {});
    return png;
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the file can be read back
    // straight after the call.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// `from` is the log size noted before the step under test, which keeps earlier lines out of the
// count. A line counts once however often it holds `part`.
int linesContaining(const std::vector<std::string>& lines, std::size_t from, const std::string& part) {
    int n = 0;
    for (std::size_t i = from; i < lines.size(); ++i) n += lines[i].find(part) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace

class HostileImageTest : public GameTest {};

TEST_F(HostileImageTest, APictureTooLargeToHoldIsRefusedBeforeDecoding) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c : {Case{"huge.png", blackPng(20000, 20000)}, Case{"wide.png", blackPng(9000, 1)},
                          Case{"many.png", blackPng(8000, 8000)}}) {
        writeBytes(writableDir() + c.name, c.bytes);
        const std::size_t before = logLines().size();
        EXPECT_EQ(TextureCache::instance().addImage(c.name), nullptr) << c.name;
        EXPECT_EQ(linesContaining(logLines(), before, "refusing image"), 1) << c.name;
        EXPECT_EQ(logLines().size(), before + 1) << c.name << ": one line";
        // a sprite of it is a sprite without a picture, as for a missing file
        EXPECT_EQ(Sprite::create(c.name)->getTexture(), nullptr) << c.name;
        EXPECT_EQ(logLines().size(), before + 1) << c.name << ": and remembered";
    }
    // the limit itself is allowed
    writeBytes(writableDir() + "edge.png", blackPng(Image::kMaxSide, 2));
    auto edge = TextureCache::instance().addImage("edge.png");
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->width(), Image::kMaxSide);
}

// Only PNG is read: files in other formats (each claiming a picture far beyond what may be held)
// and damaged PNGs are refused with one line, under their own names and under the names of
// pictures the game ships, since the writable folder is searched before the packaged assets.
TEST_F(HostileImageTest, OnlyWholePngFilesAreDecodedWhateverTheirName) {
    struct Case {
        const char* fixture;
        const char* expectedLine;
    };
    const Case cases[] = {
        {"huge.svg", "not a PNG"},  {"huge.gif", "not a PNG"},   {"huge.bmp", "not a PNG"},
        {"huge.tiff", "not a PNG"}, {"huge.ppm", "not a PNG"},   {"huge.qoi", "not a PNG"},
        {"huge.xpm", "not a PNG"},  {"huge.webp", "not a PNG"},  {"huge.xcf", "not a PNG"},
        {"huge.jpg", "not a PNG"},  {"cut.png", "cannot decode"}, {"badcrc.png", "cannot decode"},
    };
    const std::filesystem::path fixtures = TIARA_HOSTILE_FILES;
    for (const Case& c : cases) {
        for (const std::string& name : {std::string(c.fixture), std::string("mainscreenbg.png"), std::string("Image_Save.png")}) {
            const std::string path = writableDir() + name;
            std::filesystem::copy_file(fixtures / c.fixture, path, std::filesystem::copy_options::overwrite_existing);
            TextureCache::instance().removeTexturesOfFile(name);
            const std::size_t before = logLines().size();
            EXPECT_EQ(TextureCache::instance().addImage(name), nullptr) << c.fixture << " as " << name;
            ASSERT_EQ(logLines().size(), before + 1) << c.fixture << " as " << name << ": one line";
            EXPECT_NE(logLines().back().find(c.expectedLine), std::string::npos) << logLines().back();
            EXPECT_NE(logLines().back().find(path), std::string::npos) << "names the file: " << logLines().back();
            EXPECT_EQ(Image::load(path).rgba.size(), 0u);
        }
    }
    // the same files decoded side by side on the preload's workers: each is refused on its own
    std::vector<std::string> names;
    for (const Case& c : cases) {
        names.push_back(std::string("side-") + c.fixture);
        std::filesystem::copy_file(fixtures / c.fixture, writableDir() + names.back());
    }
    const std::size_t before = logLines().size();
    TextureCache::instance().preload(names);
    EXPECT_EQ(logLines().size(), before + names.size());
    for (const std::string& name : names) EXPECT_EQ(TextureCache::instance().addImage(name), nullptr) << name;
    EXPECT_EQ(logLines().size(), before + names.size()) << "remembered after the preload";
}

TEST_F(HostileImageTest, AFileThatFailedToDecodeIsRememberedUntilItChanges) {
    const std::string path = writableDir() + "broken.png";
    // Starts like a PNG but breaks off inside the signature, so decoding has to fail.
    writeBytes(path, {0x89, 'P', 'N', 'G', 1, 2, 3});
    const std::size_t before = logLines().size();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TextureCache::instance().addImage("broken.png"), nullptr);
    EXPECT_EQ(logLines().size(), before + 1) << "one line, not one per use";
    // a new file under the name is tried afresh
    ASSERT_TRUE(Image::filled(3, 3, Color4B::WHITE).savePng(path));
    // Nothing resets the cache between the two files; the width of 3 shows that the new content
    // was decoded.
    auto tex = TextureCache::instance().addImage("broken.png");
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 3);
}

TEST_F(HostileImageTest, AFontNamedOutsideTheGameFoldersIsRefused) {
    const std::string font = FileUtils::instance().fullPathFor("PaytoneOne-Regular.ttf");
    ASSERT_FALSE(font.empty());
    // copy_file throws if the target exists, so the folder must not hold a copy.ttf yet.
    std::filesystem::copy_file(font, writableDir() + "copy.ttf");
    // Both names lead to a font that exists, one by full path and one by climbing out and back in,
    // so the refusal is about the name and not a missing file. parent_path drops the trailing
    // slash, without which filename would be empty: "/a/b/" gives "b" and so "../b/copy.ttf".
    for (const std::string& name : {writableDir() + "copy.ttf", std::string("../") +
                                        std::filesystem::path(writableDir()).parent_path().filename().string() +
                                        "/copy.ttf"}) {
        const std::size_t before = logLines().size();
        auto label = Label::createWithTTF("Hello", name, 30);
        EXPECT_EQ(linesContaining(logLines(), before, "refusing the file name '" + name + "'"), 1) << name;
        EXPECT_GT(label->getContentSize().width, 0) << "drawn in the fallback font instead";
    }
    // The same file asked for by its bare name, as a counter-check.
    const std::size_t before = logLines().size();
    Label::createWithTTF("Hello", "copy.ttf", 30);
    EXPECT_EQ(linesContaining(logLines(), before, "refusing"), 0) << "a plain name is looked up as always";
}

// A font file that is there but does not open (garbage, something else under a font's name, a
// copy cut short) is drawn in the fallback font, as a missing one is: no label is left empty,
// the exit dialog's gate (in the game's own title font) included.
TEST_F(HostileImageTest, AFontThatCannotBeOpenedFallsBackLikeAMissingOne) {
    const std::string real = FileUtils::instance().fullPathFor("PaytoneOne-Regular.ttf");
    ASSERT_FALSE(real.empty());
    std::vector<std::uint8_t> cut(1024);
    std::ifstream(real, std::ios::binary).read(reinterpret_cast<char*>(cut.data()), std::streamsize(cut.size()));
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    for (const Case& c : {Case{"garbage.ttf", {'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}},
                          Case{"PaytoneOne-Regular.ttf", {'<', 's', 'v', 'g', '>'}}, Case{"cut.ttf", cut}}) {
        writeBytes(writableDir() + c.name, c.bytes);
        const std::size_t before = logLines().size();
        auto label = Label::createWithTTF("A grown-up holds the seven", c.name, 30);
        EXPECT_EQ(linesContaining(logLines(), before, "cannot open font " + writableDir() + c.name), 1) << c.name;
        EXPECT_GT(label->getContentSize().width, 100) << c.name;
        Texture* text = label->textTexture();
        ASSERT_NE(text, nullptr) << c.name;
        EXPECT_GT(label->getInkRect().size.width, 100) << c.name << ": letters are drawn";
    }
}

// A name in a screen's preload list that names no file is logged as a missing picture, as any
// other load logs it, whether decoded side by side or in the background.
TEST_F(HostileImageTest, APreloadOfAMissingFileSaysSo) {
    ASSERT_TRUE(Image::filled(2, 2, Color4B::WHITE).savePng(writableDir() + "here.png"));
    std::size_t before = logLines().size();
    TextureCache::instance().preload({"here.png", "misspelt.png"});
    EXPECT_EQ(linesContaining(logLines(), before, "image not found: misspelt.png"), 1);
    EXPECT_EQ(logLines().size(), before + 1) << "and nothing about the file that is there";
    EXPECT_EQ(TextureCache::instance().addImage("misspelt.png"), nullptr);
    EXPECT_EQ(logLines().size(), before + 1) << "the load that follows does not say it again";
    EXPECT_EQ(TextureCache::instance().addImage("misspelt.png"), nullptr);
    EXPECT_EQ(linesContaining(logLines(), before, "image not found: misspelt.png"), 2) << "a later one does";
    before = logLines().size();
    TextureCache::instance().preloadInBackground({"also-misspelt.png"});
    EXPECT_EQ(linesContaining(logLines(), before, "image not found: also-misspelt.png"), 1);
}
