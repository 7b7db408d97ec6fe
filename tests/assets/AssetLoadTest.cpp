// Every file the asset generator lists in assets/manifest.txt must be found by its flat name
// and load through the same code the game uses: pictures decode, fonts open, sounds decode,
// particle descriptions parse and name a texture that loads too. Each test reports every bad
// file, not just the first.

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/ParticleSystem.h"
#include "engine/Texture.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::uintmax_t size = 0;
    std::string sha256;
    std::string path;  // relative to the asset root, e.g. "images/phone.png"
    [[nodiscard]] std::string name() const { return fs::path(path).filename().string(); }
    [[nodiscard]] std::string folder() const { return fs::path(path).parent_path().string(); }
};

std::string assetRoot() {
    const auto& roots = engine::FileUtils::instance().assetRoots();
    return roots.empty() ? std::string{} : roots.front();
}

std::vector<Entry> readManifest(const std::string& root) {
    std::vector<Entry> out;
    std::ifstream in(root + "manifest.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream ls(line);
        Entry e;
        ls >> e.size >> e.sha256 >> e.path;
        if (!ls.fail()) out.push_back(e);
    }
    return out;
}

std::vector<Entry> entriesIn(const std::vector<Entry>& all, const std::string& folder) {
    std::vector<Entry> out;
    for (const auto& e : all)
        if (e.folder() == folder) out.push_back(e);
    return out;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first MPEG audio frame header after an optional ID3v2 tag: sample rate and channels.
struct Mp3Format {
    bool found = false;
    int sampleRate = 0;
    bool mono = false;
};

Mp3Format mp3Format(const std::vector<std::uint8_t>& b) {
    std::size_t i = 0;
    if (b.size() > 10 && b[0] == 'I' && b[1] == 'D' && b[2] == '3')
        i = 10 + ((std::size_t(b[6]) << 21) | (std::size_t(b[7]) << 14) | (std::size_t(b[8]) << 7) |
                  std::size_t(b[9]));
    for (; i + 4 <= b.size(); ++i) {
        if (b[i] != 0xFF || (b[i + 1] & 0xE0) != 0xE0) continue;
        const int version = (b[i + 1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        const int layer = (b[i + 1] >> 1) & 3;    // 1: layer III
        const int rateIndex = (b[i + 2] >> 2) & 3;
        if (version == 1 || layer != 1 || rateIndex == 3) continue;
        static constexpr std::array<int, 3> base{44100, 48000, 32000};
        const int divisor = version == 3 ? 1 : version == 2 ? 2 : 4;
        return {true, base[std::size_t(rateIndex)] / divisor, ((b[i + 3] >> 6) & 3) == 3};
    }
    return {};
}

class AssetLoadTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // headless: a silent audio device (kept if the caller chose another driver)
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::log::setEchoToStderr(false);
        root_ = assetRoot();
        manifest_ = readManifest(root_);
    }
    static inline std::string root_;
    static inline std::vector<Entry> manifest_;

    // The flat name must lead to exactly this file: two sub-folders holding the same name
    // would make the engine pick one of them silently.
    static std::string resolve(const Entry& e) {
        const std::string found = engine::FileUtils::instance().fullPathFor(e.name());
        if (found.empty()) {
            ADD_FAILURE() << e.path << ": not found by its name " << e.name();
            return {};
        }
        std::error_code ec;
        if (!fs::equivalent(found, root_ + e.path, ec)) {
            ADD_FAILURE() << e.path << ": the name " << e.name() << " resolves to " << found;
            return {};
        }
        return found;
    }
};

TEST_F(AssetLoadTest, ManifestMatchesTheFilesOnDisk) {
    ASSERT_FALSE(root_.empty());
    ASSERT_GT(manifest_.size(), 0u) << "no entries in " << root_ << "manifest.txt";
    std::set<std::string> listed;
    std::map<std::string, std::string> byName;
    for (const auto& e : manifest_) {
        listed.insert(e.path);
        std::error_code ec;
        const auto size = fs::file_size(root_ + e.path, ec);
        if (ec) {
            ADD_FAILURE() << e.path << ": listed but missing";
            continue;
        }
        EXPECT_EQ(size, e.size) << e.path << ": size differs from the manifest (regenerate it)";
        EXPECT_EQ(e.sha256.size(), 64u) << e.path;
        if (e.folder().empty()) continue;
        auto [it, fresh] = byName.emplace(e.name(), e.path);
        EXPECT_TRUE(fresh) << e.name() << " is both " << it->second << " and " << e.path;
    }
    for (const char* folder : {"images", "sounds", "fonts", "particles", "LICENSES"}) {
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(root_ + folder, ec)) {
            const std::string rel = std::string(folder) + "/" + f.path().filename().string();
            EXPECT_TRUE(listed.count(rel)) << rel << ": on disk but not in the manifest";
        }
    }
}

TEST_F(AssetLoadTest, EveryPictureDecodes) {
    const auto images = entriesIn(manifest_, "images");
    ASSERT_GT(images.size(), 0u);
    for (const auto& e : images) {
        EXPECT_EQ(fs::path(e.path).extension(), ".png") << e.path;
        const std::string path = resolve(e);
        if (path.empty()) continue;
        const engine::Image img = engine::Image::load(path);
        if (img.empty()) {
            ADD_FAILURE() << e.path << ": does not decode";
            continue;
        }
        EXPECT_EQ(img.rgba.size(), std::size_t(img.width) * std::size_t(img.height) * 4) << e.path;
        // nothing may be larger than the design space it is shown in
        EXPECT_LE(img.width, 1024) << e.path;
        EXPECT_LE(img.height, 1024) << e.path;
    }
}

TEST_F(AssetLoadTest, EveryFontOpens) {
    const auto fonts = entriesIn(manifest_, "fonts");
    ASSERT_GT(fonts.size(), 0u);
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    for (const auto& e : fonts) {
        const std::string path = resolve(e);
        if (path.empty()) continue;
        TTF_Font* f = TTF_OpenFont(path.c_str(), 40);
        if (!f) {
            ADD_FAILURE() << e.path << ": " << TTF_GetError();
            continue;
        }
        // the digits and capitals the activities print must all be in the font
        for (const char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcxyz+-/=?_"))
            EXPECT_TRUE(TTF_GlyphIsProvided(f, Uint16(c))) << e.path << " lacks '" << c << "'";
        int w = 0, h = 0;
        EXPECT_EQ(TTF_SizeUTF8(f, "Tiara 123", &w, &h), 0) << e.path;
        EXPECT_GT(w, 0) << e.path;
        TTF_CloseFont(f);
    }
    TTF_Quit();
}

TEST_F(AssetLoadTest, EverySoundDecodesAsMonoMp3) {
    const auto sounds = entriesIn(manifest_, "sounds");
    ASSERT_GT(sounds.size(), 0u);
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0) << Mix_GetError();
    for (const auto& e : sounds) {
        EXPECT_EQ(fs::path(e.path).extension(), ".mp3") << e.path;
        const std::string path = resolve(e);
        if (path.empty()) continue;
        const Mp3Format fmt = mp3Format(readFile(path));
        EXPECT_TRUE(fmt.found) << e.path << ": no MPEG layer III frame";
        EXPECT_TRUE(fmt.sampleRate == 44100 || fmt.sampleRate == 22050)
            << e.path << ": " << fmt.sampleRate << " Hz";
        EXPECT_TRUE(fmt.mono) << e.path << ": not mono";
        Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        if (!chunk) {
            ADD_FAILURE() << e.path << ": " << Mix_GetError();
            continue;
        }
        EXPECT_GT(chunk->alen, 0u) << e.path << ": decodes to nothing";
        Mix_FreeChunk(chunk);
    }
    // the background music is streamed, not decoded at once: it must open as music too
    const std::string music = engine::FileUtils::instance().fullPathFor("music_game.mp3");
    ASSERT_FALSE(music.empty());
    Mix_Music* m = Mix_LoadMUS(music.c_str());
    EXPECT_NE(m, nullptr) << Mix_GetError();
    if (m) {
        Mix_FreeMusic(m);
    }
    Mix_CloseAudio();
    Mix_Quit();
}

TEST_F(AssetLoadTest, EveryParticleDescriptionParsesAndItsTextureLoads) {
    const auto plists = entriesIn(manifest_, "particles");
    ASSERT_GT(plists.size(), 0u);
    for (const auto& e : plists) {
        if (resolve(e).empty()) continue;
        engine::ParticleDescription d;
        if (!d.loadFromFile(e.name())) {
            ADD_FAILURE() << e.path << ": does not parse";
            continue;
        }
        EXPECT_GT(d.maxParticles, 0) << e.path;
        EXPECT_GT(d.lifespan, 0.f) << e.path;
        if (d.textureImageData.empty()) {
            const std::string tex = engine::FileUtils::instance().fullPathFor(d.textureFileName);
            EXPECT_FALSE(tex.empty()) << e.path << ": texture " << d.textureFileName << " missing";
            if (!tex.empty()) {
                EXPECT_FALSE(engine::Image::load(tex).empty()) << e.path << ": " << tex;
            }
        }
    }
}

// The celebration bursts rain down from the top centre where the game places them.
TEST_F(AssetLoadTest, CelebrationBurstsFallFromTheTop) {
    for (int n = 1; n <= 4; ++n) {
        const std::string name = "Blast" + std::to_string(n) + ".plist";
        engine::ParticleDescription d;
        ASSERT_TRUE(d.loadFromFile(name)) << name;
        EXPECT_GT(d.duration, 0.f) << name << ": must stop emitting by itself";
        EXPECT_LE(d.duration, 2.5f) << name;
        EXPECT_LT(d.gravity.y, 0.f) << name << ": gravity must pull downwards";
        EXPECT_NEAR(d.angle, 270.f, 1.f) << name << ": shot downwards";
        EXPECT_GT(d.sourcePositionVariance.x, 100.f) << name << ": spread across the top";
    }
}

}  // namespace

// The chat's keyboard shows its emoji side by side: two that differ only in a pixel or two read
// as the same key to a child. The mean difference of every byte must be clearly more than the
// near copies some emoji sets hold (about 3 of 255).
TEST_F(AssetLoadTest, NoTwoChatEmojiLookAlike) {
    constexpr int kEmoji = 98;
    std::vector<engine::Image> emoji;
    for (int n = 1; n <= kEmoji; ++n) {
        emoji.push_back(engine::Image::load(assetRoot() + "images/Message_Emagi_" + std::to_string(n) + ".png"));
        ASSERT_FALSE(emoji.back().empty()) << n;
        ASSERT_EQ(emoji.back().rgba.size(), emoji.front().rgba.size()) << n << ": not the size of the others";
    }
    for (int a = 0; a < kEmoji; ++a) {
        for (int b = a + 1; b < kEmoji; ++b) {
            const auto& x = emoji[std::size_t(a)].rgba;
            const auto& y = emoji[std::size_t(b)].rgba;
            std::uint64_t sum = 0;
            for (std::size_t i = 0; i < x.size(); ++i) sum += std::uint64_t(std::abs(int(x[i]) - int(y[i])));
            EXPECT_GT(double(sum) / double(x.size()), 4.5) << "Message_Emagi_" << a + 1 << " and _" << b + 1 << " look alike";
        }
    }
}
