// A picture meant to be a whole object (a wand, a dress, a pony) must not be opaque on its outer
// rows or columns: there its shape would end in a straight cut where the canvas ends. Pictures
// drawn to their edges on purpose (backgrounds, screens, tiles cut from a picture, stamps, parts
// that continue under another part) are exempt by kind, each kind named below.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace fs = std::filesystem;

namespace {

// "opaque": at least half covered; softer pixels are the antialiased rim of a shape that ends
// inside the picture
constexpr std::uint8_t kOpaque = 128;

struct ExemptKind {
    const char* why;
    std::vector<const char*> names;  // regular expressions over the whole file name
};

const std::vector<ExemptKind>& exemptKinds() {
    static const std::vector<ExemptKind> kinds{
        {"a background or a screen, drawn to its picture's edges",
         {R"(playareabg\.png)", R"(mainscreenbg\.png)", R"(popupbg\.png)", R"(Run_bg\.png)", R"(surprisebg\.png)",
          R"(.*screen.*\.png)", R"(Message_bg\.png)", R"(Find_gifttable\.png)", R"(Rhyme_Img_\d+\.png)",
          R"(popup_dumyBG\.png)", R"(page\d+whitepart\.png)"}},
        {"a tile or piece cut from a picture, edge to edge with its neighbours",
         {R"(puzzle\d+(shadow)?\.png)", R"(DumyBox_\d+\.png)", R"(Box_grid\.png)", R"(scratch\dbg\d+_\w+\.png)"}},
        {"a brush stamp or particle, whose soft round edge is the point",
         {R"(Brush_Size_\d\.png)", R"(Color_Brush_Size_1\.png)", R"(particle\.png)"}},
        {"a part that continues under the part it joins (a body under a gown, legs under a body)",
         {R"(body\.png)", R"(pony_right_(eating_)?leg\.png)", R"(Run_(body|left_leg|right_leg|back_hand)\.png)",
          R"(RunPrincess\.png)"}},
        {"a block, key, bar or string that sits flush on the next or in its instrument",
         {R"(Castle_Use_\d+\.png)", R"(pianokey\d(on|off)\.png)", R"(xylophonebtn\d\.png)", R"(trumpetbtn\d\.png)",
          R"(guitarbutton\d\.png)", R"(guitarwire\d\.png)"}},
    };
    return kinds;
}

bool matchesAny(const std::string& name, const std::vector<const char*>& patterns) {
    return std::any_of(patterns.begin(), patterns.end(),
                       [&](const char* p) { return std::regex_match(name, std::regex(p)); });
}

/// The sides of a picture ("top", "bottom", "left", "right") that have an opaque pixel on them.
std::vector<std::string> opaqueSides(const engine::Image& img) {
    std::vector<std::string> sides;
    if (img.empty()) return sides;
    auto any = [&](int x0, int y0, int dx, int dy, int n) {
        for (int i = 0; i < n; ++i) {
            if (img.pixel(x0 + dx * i, y0 + dy * i).a >= kOpaque) return true;
        }
        return false;
    };
    if (any(0, 0, 1, 0, img.width)) sides.push_back("top");
    if (any(0, img.height - 1, 1, 0, img.width)) sides.push_back("bottom");
    if (any(0, 0, 0, 1, img.height)) sides.push_back("left");
    if (any(img.width - 1, 0, 0, 1, img.height)) sides.push_back("right");
    return sides;
}

}  // namespace

TEST(ArtEdgeTest, TheCheckSeesAnOpaqueEdgeOnAnySideAndNotASoftRim) {
    engine::Image clear = engine::Image::filled(6, 5, {0, 0, 0, 0});
    // a shape inside, a soft rim on the edge: whole
    clear.rgba[(2 * 6 + 2) * 4 + 3] = 255;
    clear.rgba[(0 * 6 + 3) * 4 + 3] = kOpaque - 1;
    EXPECT_TRUE(opaqueSides(clear).empty());
    const struct { int x, y; const char* side; } cuts[] = {{3, 0, "top"}, {1, 4, "bottom"}, {0, 2, "left"}, {5, 3, "right"}};
    for (const auto& cut : cuts) {
        engine::Image img = clear;
        img.rgba[std::size_t(cut.y * 6 + cut.x) * 4 + 3] = kOpaque;
        EXPECT_EQ(opaqueSides(img), std::vector<std::string>{cut.side});
    }
}

TEST(ArtEdgeTest, NoWholeObjectIsCutByItsPicturesEdge) {
    engine::log::setEchoToStderr(false);
    const auto& roots = engine::FileUtils::instance().assetRoots();
    ASSERT_FALSE(roots.empty());
    const fs::path images = fs::path(roots.front()) / "images";
    ASSERT_TRUE(fs::is_directory(images)) << images;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(images)) {
        if (e.path().extension() == ".png") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 100u);

    int checked = 0;
    for (const fs::path& file : files) {
        const std::string name = file.filename().string();
        bool exempt = false;
        for (const ExemptKind& kind : exemptKinds()) exempt = exempt || matchesAny(name, kind.names);
        if (exempt) continue;
        const engine::Image img = engine::Image::load(file.string());
        ASSERT_FALSE(img.empty()) << name;
        const std::vector<std::string> sides = opaqueSides(img);
        ++checked;
        if (sides.empty()) continue;
        std::string where;
        for (const auto& s : sides) where += (where.empty() ? "" : ", ") + s;
        ADD_FAILURE() << name << " (" << img.width << " x " << img.height << ") is opaque on its " << where
                      << " edge: leave a clear margin, or name its kind among the exempt ones";
    }
    EXPECT_GT(checked, 300);
}
