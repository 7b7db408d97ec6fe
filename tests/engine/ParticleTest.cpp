/*
 * Tests particle systems from their XML description through parsing and picture look-up to
 * emission, falling, death and removal. Most tests build key and value pairs, often burst() with
 * an entry changed, turn them into XML with plist(), store that in the writable folder and let a
 * ParticleSystem load it by name. running() puts the system in a live scene so that advance()
 * moves it. The texture cache and the log are shared state: several tests note the log's length
 * before a load and read only the lines added after it, which shows whether a failure was reported
 * and whether it was tried again.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "GameTest.h"

using namespace engine;

namespace {

// A value starting with "s:" becomes a string element without that mark, anything else a real
// element: "s:dot.png" gives the string dot.png, "10" the real 10. Nothing is escaped, so keys and
// values must not hold XML's special characters.
std::string plist(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [k, v] : entries) {
        out << "<key>" << k << "</key>";
        if (v.rfind("s:", 0) == 0) out << "<string>" << v.substr(2) << "</string>\n";
        else out << "<real>" << v << "</real>\n";
    }
    out << "</dict>\n</plist>\n";
    return out.str();
}

std::string gzipBase64(const std::vector<std::uint8_t>& data) {
    z_stream zs{};
    // 15 is the largest window, and the added 16 asks zlib for a gzip wrapper instead of its own.
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // The bound is taken after deflateInit2, so it fits these settings. With that much room a
    // single Z_FINISH call ends the stream, and no loop is needed.
    std::vector<std::uint8_t> out(deflateBound(&zs, uLong(data.size())) + 32);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = uInt(data.size());
    zs.next_out = out.data();
    zs.avail_out = uInt(out.size());
    deflate(&zs, Z_FINISH);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    static const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    // Three bytes form a 24-bit number that is cut into four 6-bit indexes. A last group of one
    // byte gives two characters and two "=", one of two bytes gives three characters and one "=".
    // Four bytes thus become eight characters, the last two of them padding.
    for (std::size_t i = 0; i < out.size(); i += 3) {
        unsigned v = unsigned(out[i]) << 16;
        if (i + 1 < out.size()) v |= unsigned(out[i + 1]) << 8;
        if (i + 2 < out.size()) v |= out[i + 2];
        b64 += chars[(v >> 18) & 63];
        b64 += chars[(v >> 12) & 63];
        b64 += i + 1 < out.size() ? chars[(v >> 6) & 63] : '=';
        b64 += i + 2 < out.size() ? chars[v & 63] : '=';
    }
    return b64;
}

// A burst: ten particles of one second, emitted over half a second, falling.
std::vector<std::pair<std::string, std::string>> burst() {
    // The order matters to callers: tests change maxParticles through entries[0] and the picture's
    // name through entries.back(), so these two must stay first and last.
    return {{"maxParticles", "10"}, {"duration", "0.5"},        {"emitterType", "0"},
            {"particleLifespan", "1"}, {"speed", "0"},          {"gravityx", "0"},
            {"gravityy", "-100"},    {"startParticleSize", "8"}, {"finishParticleSize", "-1"},
            {"blendFuncSource", "1"}, {"blendFuncDestination", "771"}, {"textureFileName", "s:dot.png"}};
}

// A gzip stream standing for `head` followed by `zeroMiB` MiB of zeros, made without compressing
// them all: full flushes make every 16 MiB block of zeros the same bytes, so one is repeated. The
// trailer is left off (nothing should read that far).
std::vector<std::uint8_t> gzipOfZeros(const std::vector<std::uint8_t>& head, std::size_t zeroMiB) {
    z_stream zs{};
    deflateInit2(&zs, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    std::vector<std::uint8_t> out(1 << 20), first, block;
    // Feeds n bytes and appends what comes out. A full output buffer means more may be waiting, so
    // deflate is called again with the same flush until it leaves room. Z_FULL_FLUSH ends on a
    // byte boundary and forgets the data before it, so the bytes that follow refer to nothing
    // earlier and can be repeated.
    auto pump = [&](const std::uint8_t* data, std::size_t n, std::vector<std::uint8_t>& into) {
        zs.next_in = const_cast<Bytef*>(data);
        zs.avail_in = uInt(n);
        do {
            zs.next_out = out.data();
            zs.avail_out = uInt(out.size());
            deflate(&zs, Z_FULL_FLUSH);
            into.insert(into.end(), out.data(), out.data() + (out.size() - zs.avail_out));
        } while (zs.avail_out == 0);
    };
    const std::vector<std::uint8_t> zeros(std::size_t(16) << 20, 0);
    // Flushed on its own even when empty: the gzip header then lands in `first`, and `block` holds
    // nothing but compressed zeros.
    pump(head.data(), head.size(), first);
    pump(zeros.data(), zeros.size(), block);
    std::vector<std::uint8_t> again;
    pump(zeros.data(), zeros.size(), again);
    deflateEnd(&zs);
    EXPECT_EQ(again, block) << "a repeated block of zeros compresses alike";
    first.insert(first.end(), block.begin(), block.end());
    // `first` already stands for 16 MiB of zeros here, so the count starts at 16: 2048 adds 127
    // copies, 128 blocks in all. A size that is no multiple of 16 is rounded up, and one below 16
    // still gives a whole block.
    for (std::size_t i = 16; i < zeroMiB; i += 16) first.insert(first.end(), again.begin(), again.end());
    return first;
}

// Encodes the bytes as they are, for data that is a gzip stream already. gzipBase64() would wrap
// such data a second time, and inflating it once would give gzip bytes instead of the zeros.
std::string base64(const std::vector<std::uint8_t>& out) {
    static const char* chars = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string b64;
    for (std::size_t i = 0; i < out.size(); i += 3) {
        unsigned v = unsigned(out[i]) << 16;
        if (i + 1 < out.size()) v |= unsigned(out[i + 1]) << 8;
        if (i + 2 < out.size()) v |= out[i + 2];
        b64 += chars[(v >> 18) & 63];
        b64 += chars[(v >> 12) & 63];
        b64 += i + 1 < out.size() ? chars[(v >> 6) & 63] : '=';
        b64 += i + 2 < out.size() ? chars[v & 63] : '=';
    }
    return b64;
}

class ParticleTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // burst() names this picture, and a system finds it by its bare name because it lies in
        // the writable folder.
        EXPECT_TRUE(Image::filled(4, 4, Color4B::WHITE).savePng(writableDir() + "dot.png"));
    }
    // The texture cache is one instance for the whole process, so a picture loaded by one test
    // would otherwise still be there for the next.
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        GameTest::TearDown();
    }
    // Replaces an existing file. The stream is a temporary, so the text is flushed and the file
    // closed when the statement ends, before a system loads it.
    void write(const std::string& name, const std::string& text) {
        std::ofstream(writableDir() + name) << text;
    }
    // The returned reference keeps the system alive after it has left the scene, so a test can
    // still read its count and parent. Particle positions count from the system: the burst test
    // expects pos.y below 0 although the system stands at y 500.
    RefPtr<ParticleSystem> running(const std::string& file) {
        auto scene = Scene::create();
        auto ps = ParticleSystem::create(file);
        ps->setPosition(100, 500);
        scene->addChild(ps);
        runScene(scene.get());
        return ps;
    }
};

}  // namespace

TEST_F(ParticleTest, ParsesTheDescription) {
    ParticleDescription d;
    ASSERT_TRUE(d.parse(plist({{"maxParticles", "110"}, {"duration", "1.5"}, {"emitterType", "1"},
                               {"angle", "270"}, {"angleVariance", "55"}, {"particleLifespan", "2.6"},
                               {"gravityx", "3"}, {"gravityy", "-250"}, {"sourcePositionVariancex", "7"},
                               {"startParticleSize", "30"}, {"finishParticleSize", "22"},
                               {"startColorRed", "0.5"}, {"finishColorAlpha", "0.35"}, {"maxRadius", "90"},
                               {"minRadius", "4"}, {"rotatePerSecond", "180"},
                               {"textureFileName", "s:particle.png"}})));
    EXPECT_EQ(d.maxParticles, 110);
    EXPECT_FLOAT_EQ(d.duration, 1.5f);
    EXPECT_EQ(d.emitterType, 1);
    EXPECT_FLOAT_EQ(d.angle, 270);
    EXPECT_FLOAT_EQ(d.angleVariance, 55);
    EXPECT_FLOAT_EQ(d.lifespan, 2.6f);
    EXPECT_EQ(d.gravity, Vec2(3, -250));
    // Only the x key is in the text; the missing y stays 0.
    EXPECT_EQ(d.sourcePositionVariance, Vec2(7, 0));
    EXPECT_FLOAT_EQ(d.startSize, 30);
    EXPECT_FLOAT_EQ(d.finishSize, 22);
    EXPECT_FLOAT_EQ(d.startColor.r, 0.5f);
    EXPECT_FLOAT_EQ(d.finishColor.a, 0.35f);
    EXPECT_FLOAT_EQ(d.maxRadius, 90);
    EXPECT_FLOAT_EQ(d.minRadius, 4);
    EXPECT_FLOAT_EQ(d.rotatePerSecond, 180);
    EXPECT_EQ(d.textureFileName, "particle.png");
}

// A description with nothing but the two blend keys parses, so each row tests the factors alone.
// Between them the rows use 0, 1 and every number from 768 to 775.
TEST_F(ParticleTest, BlendFactorsComeFromGlNumbers) {
    struct Case {
        int src, dst;
        BlendFunc want;
    };
    const Case cases[] = {
        {1, 771, BlendFunc::ALPHA_PREMULTIPLIED},
        {770, 1, {BlendFactor::SrcAlpha, BlendFactor::One}},
        {770, 771, BlendFunc::ALPHA_PREMULTIPLIED},  // straight alpha on our premultiplied pictures
        {0, 768, {BlendFactor::Zero, BlendFactor::SrcColor}},
        {774, 769, {BlendFactor::DstColor, BlendFactor::OneMinusSrcColor}},
        {772, 773, {BlendFactor::DstAlpha, BlendFactor::OneMinusDstAlpha}},
        {775, 0, {BlendFactor::OneMinusDstColor, BlendFactor::Zero}},
    };
    for (const auto& c : cases) {
        ParticleDescription d;
        ASSERT_TRUE(d.parse(plist({{"blendFuncSource", std::to_string(c.src)},
                                   {"blendFuncDestination", std::to_string(c.dst)}})));
        EXPECT_EQ(d.blend, c.want) << c.src << "/" << c.dst;
    }
}

// A failed load gives a system with no room for particles, not a null pointer, so a caller can
// place it in a scene as usual. The first log line after the attempt must name the file.
TEST_F(ParticleTest, MissingOrDamagedDescriptionGivesASilentSystem) {
    write("bad.plist", "<plist><dict><key>maxParticles");
    for (const char* file : {"none.plist", "bad.plist"}) {
        // Serves as the count and as the index of the first new line; the size check below must
        // pass before lines[before] is read.
        const auto before = logLines().size();
        auto ps = running(file);
        ASSERT_NE(ps, nullptr);
        advance(0.5);
        EXPECT_EQ(ps->getParticleCount(), 0) << file;
        EXPECT_EQ(ps->getTotalParticles(), 0) << file;
        const auto lines = logLines();
        ASSERT_GT(lines.size(), before) << file;
        EXPECT_NE(lines[before].find(file), std::string::npos) << lines[before];
    }
}

TEST_F(ParticleTest, BurstEmitsFallsStopsAndRemovesItself) {
    write("burst.plist", plist(burst()));
    auto ps = running("burst.plist");
    ASSERT_NE(ps->getTexture(), nullptr);
    ps->setAutoRemoveOnFinish(true);
    // Half of the 0.5 s of emission: some particles exist, but fewer than the ten allowed.
    advance(0.25);
    EXPECT_GT(ps->getParticleCount(), 2);
    EXPECT_LT(ps->getParticleCount(), 10);
    // Now at 0.55 s, just past the duration. Particles live 1 s, so none has died yet.
    advance(0.3);
    EXPECT_FALSE(ps->isActive()) << "the duration is over";
    EXPECT_LE(ps->getParticleCount(), 10);
    // The speed is 0, so gravity alone moves them and each one must be below its start.
    for (const auto& p : ps->particles()) EXPECT_LT(p.pos.y, 0) << "gravity pulls them down";
    const int count = ps->getParticleCount();
    advance(0.1);
    EXPECT_LE(ps->getParticleCount(), count) << "no new particles after the duration";
    ASSERT_NE(ps->getParent(), nullptr);
    // This reaches 1.65 s. The last particle is born by about 0.5 s and lives 1 s, so all are dead
    // by about 1.5 s and the system has had time to leave its parent.
    advance(1.0);
    EXPECT_EQ(ps->getParticleCount(), 0);
    EXPECT_EQ(ps->getParent(), nullptr) << "removed once every particle has died";
}

TEST_F(ParticleTest, ASpentSystemThatStaysStopsAskingForStepsUntilItIsResetAndTheScreenGoesStill) {
    write("burst.plist", plist(burst()));
    auto ps = running("burst.plist");
    ps->setAutoRemoveOnFinish(false);
    advance(0.25);
    EXPECT_TRUE(Director::instance().didDrawLastStep()) << "live particles move";
    // At 2.25 s every particle is dead, but without auto-removal the system keeps its place in the
    // scene.
    advance(2.0);
    ASSERT_EQ(ps->getParticleCount(), 0);
    EXPECT_NE(ps->getParent(), nullptr);
    EXPECT_FALSE(Director::instance().getScheduler().isUpdateScheduled(ps.get()));
    stepFrames(1);
    EXPECT_FALSE(Director::instance().didDrawLastStep()) << "nothing left to draw anew";
    // The reset must bring back the update dropped above as well as the emission; otherwise the
    // count would stay 0.
    ps->resetSystem();
    advance(0.25);
    EXPECT_GT(ps->getParticleCount(), 2) << "a reset system emits again";
}

TEST_F(ParticleTest, EmbeddedPictureIsUsedWhenTheFileIsMissing) {
    const std::string png = writableDir() + "embedded-source.png";
    // 6 by 3 differs from the 4 by 4 of dot.png, so the size checked below tells which picture was
    // used. It is saved under a name the description does not mention.
    ASSERT_TRUE(Image::filled(6, 3, Color4B::WHITE).savePng(png));
    std::ifstream in(png, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto entries = burst();
    entries.back() = {"textureFileName", "s:not-shipped.png"};
    entries.push_back({"textureImageData", "s:" + gzipBase64(bytes)});
    write("embedded.plist", plist(entries));
    auto ps = ParticleSystem::create("embedded.plist");
    ASSERT_NE(ps->getTexture(), nullptr);
    EXPECT_EQ(ps->getTexture()->width(), 6);
    EXPECT_EQ(ps->getTexture()->height(), 3);
    // Both systems must share one texture object, so the embedded data is not decoded again for a
    // second system.
    EXPECT_EQ(ParticleSystem::create("embedded.plist")->getTexture(), ps->getTexture()) << "decoded once";
}

TEST_F(ParticleTest, ParticlesDoNotDrawFromTheGameRandomSource) {
    write("burst.plist", plist(burst()));
    random::setSource(random::makeSeededSource(7));
    // A second generator with the same seed tells what the game's source will give first. If
    // creating or running the burst drew even one number from that source, the comparison at the
    // end would fail.
    const std::uint32_t expected = random::makeSeededSource(7)->next();
    auto ps = running("burst.plist");
    advance(0.3);
    // Without live particles the check below would pass without proving anything.
    ASSERT_GT(ps->getParticleCount(), 0);
    EXPECT_EQ(random::next(), expected) << "a burst must not shift the game's own draws";
}

// A value that fits a float is cut to its field's limit, while one that does not, or is no number,
// gives the default. A lifespan of 1e38 therefore becomes 3600, but a gravity of 1e39, above a
// float's maximum of about 3.4e38, becomes 0.
TEST_F(ParticleTest, NumbersOutOfRangeAreClampedBeforeTheyAreUsed) {
    // each would overflow an int, or make the effect endless or invisible, as it stands
    write("wild.plist", plist({{"maxParticles", "1e12"}, {"emitterType", "1e20"}, {"duration", "-1e30"},
                               {"particleLifespan", "1e38"}, {"startParticleSize", "-5"},
                               {"finishParticleSize", "1e30"}, {"blendFuncSource", "1e15"},
                               {"blendFuncDestination", "-1e15"}, {"speed", "nan"}, {"gravityy", "1e39"},
                               {"startColorRed", "7"}, {"textureFileName", "s:dot.png"}}));
    auto ps = running("wild.plist");
    const ParticleDescription& d = ps->description();
    EXPECT_EQ(d.maxParticles, ParticleDescription::kMaxParticles);
    EXPECT_EQ(d.emitterType, 1);
    EXPECT_EQ(d.duration, -1.0f);
    EXPECT_EQ(d.lifespan, 3600.0f);
    EXPECT_EQ(d.startSize, 0.0f);
    EXPECT_EQ(d.finishSize, 4096.0f);
    EXPECT_EQ(d.blend, BlendFunc::ALPHA_PREMULTIPLIED) << "unknown blend constants fall back";
    EXPECT_EQ(d.speed, 0.0f) << "not a number: the default";
    EXPECT_EQ(d.gravity.y, 0.0f) << "beyond a float: the default";
    EXPECT_EQ(d.startColor.r, 1.0f);
    // The clamped values are also put to use for half a second, not only read back.
    advance(0.5);
    EXPECT_LE(ps->getParticleCount(), ParticleDescription::kMaxParticles);
}

TEST_F(ParticleTest, APictureNamedOutsideTheGameFoldersIsRefused) {
    // a picture that exists, named by an absolute path and by a climb out of the search path
    ASSERT_TRUE(Image::filled(4, 4, Color4B::WHITE).savePng(writableDir() + "outside.png"));
    const std::string sub = writableDir() + "inner/";
    std::filesystem::create_directories(sub);
    // From here on names are looked up in inner/ alone, one level below outside.png, so the
    // description is written there directly and not with write().
    FileUtils::instance().setSearchPaths({sub});
    // The third name goes down into images, then up to inner and up again to the writable folder,
    // so a check of the first part alone would miss the climb.
    for (const std::string& name : {writableDir() + "outside.png", std::string("../outside.png"),
                                    std::string("images/../../outside.png")}) {
        std::ofstream(sub + "escape.plist") << plist({{"maxParticles", "5"}, {"textureFileName", "s:" + name}});
        // A texture cached in an earlier round must not stand in for a refused one.
        TextureCache::instance().removeAllTextures();
        const std::size_t before = logLines().size();
        auto ps = ParticleSystem::create("escape.plist");
        EXPECT_EQ(ps->getTexture(), nullptr) << name;
        const auto lines = logLines();
        ASSERT_GT(lines.size(), before) << name;
        EXPECT_NE(lines[before].find("refusing the file name '" + name + "'"), std::string::npos) << lines[before];
    }
    EXPECT_FALSE(FileUtils::staysInside(""));
    EXPECT_TRUE(FileUtils::staysInside("images/star.png"));
    EXPECT_TRUE(FileUtils::staysInside("a..b.png")) << "two dots inside a name are no climb";
}

TEST_F(ParticleTest, EmbeddedDataThatWillNotDecodeIsTriedOnce) {
    auto entries = burst();
    entries.back() = {"textureFileName", "s:not-shipped.png"};
    // The base64 and the gzip are sound, but the eight bytes inside are no picture, so the failure
    // comes at decoding.
    entries.push_back({"textureImageData", "s:" + gzipBase64({1, 2, 3, 4, 5, 6, 7, 8})});
    write("junk.plist", plist(entries));
    const std::size_t before = logLines().size();
    EXPECT_EQ(ParticleSystem::create("junk.plist")->getTexture(), nullptr);
    const std::size_t afterFirst = logLines().size();
    EXPECT_GT(afterFirst, before);
    EXPECT_EQ(ParticleSystem::create("junk.plist")->getTexture(), nullptr);
    const auto lines = logLines();
    // Only lines after the first attempt count. Other messages may come again, but a repeated
    // decode of the same data may not.
    for (std::size_t i = afterFirst; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].find("cannot decode"), std::string::npos) << "decoded again: " << lines[i];
    }
}

// Embedded picture data is inflated only as far as a picture may go: 2 GiB of zeros behind a few
// megabytes of gzip is refused from its first bytes (no PNG there) or, behind a real PNG header,
// at the largest file a picture may be, and the system is left without a picture, once.
TEST_F(ParticleTest, EmbeddedDataThatInflatesBeyondAnyPictureIsDamaged) {
    const std::string png = writableDir() + "head.png";
    ASSERT_TRUE(Image::filled(16, 16, Color4B::WHITE).savePng(png));
    std::ifstream in(png, std::ios::binary);
    std::vector<std::uint8_t> head((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 8 bytes of signature and 25 of header chunk: 4 for the length, 4 for the type, 13 of data
    // and 4 for the checksum.
    head.resize(33);  // the signature and the header chunk
    struct Case {
        const char* plistName;
        std::vector<std::uint8_t> head;
        const char* expectedLine;
    };
    // With an empty head the inflated data starts with zeros and fails the signature check; with
    // the real head it passes that, and the size limit has to stop it.
    const Case cases[] = {{"zeros.plist", {}, "not a PNG"}, {"headed.plist", head, "embedded picture is damaged"}};
    for (const Case& c : cases) {
        auto entries = burst();
        entries.back() = {"textureFileName", "s:not-shipped.png"};
        entries.push_back({"textureImageData", "s:" + base64(gzipOfZeros(c.head, 2048))});
        write(c.plistName, plist(entries));
        const std::size_t before = logLines().size();
        EXPECT_EQ(ParticleSystem::create(c.plistName)->getTexture(), nullptr) << c.plistName;
        EXPECT_EQ(ParticleSystem::create(c.plistName)->getTexture(), nullptr) << c.plistName;
        const auto lines = logLines();
        int said = 0;
        // Both loads are done by now, so a count of 1 means that the first reported the damage and
        // the second did not try again.
        for (std::size_t i = before; i < lines.size(); ++i) said += lines[i].find(c.expectedLine) != std::string::npos;
        EXPECT_EQ(said, 1) << c.plistName << ": said once, not tried again";
    }
}

TEST_F(ParticleTest, ASetTotalCountCapsTheLiveParticles) {
    auto entries = burst();
    entries[0].second = "100";
    write("many.plist", plist(entries));
    auto ps = running("many.plist");
    // Lowers the cap from the 100 in the description on a system that is already in the scene.
    ps->setTotalParticles(4);
    EXPECT_EQ(ps->getTotalParticles(), 4);
    // Still within the 0.5 s of emission, so it is the cap and not the end of the burst that holds
    // the number down.
    advance(0.45);
    EXPECT_GT(ps->getParticleCount(), 0);
    EXPECT_LE(ps->getParticleCount(), 4);
    // A negative total counts as 0, and the live particles go at once, without waiting for a step.
    ps->setTotalParticles(-3);
    EXPECT_EQ(ps->getTotalParticles(), 0);
    EXPECT_EQ(ps->getParticleCount(), 0);
}
