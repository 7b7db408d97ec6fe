// The brain games' art: every file they ask for is packaged, and the sizes their layouts rely on
// hold (a missing or resized picture would only show up as a gap, a hole or a hidden toy).
#include <cstdlib>
#include <string>
#include <vector>

#include "GameFixture.h"

using namespace engine;

namespace {

std::string numbered(const std::string& stem, int n, const std::string& ext) { return stem + std::to_string(n) + ext; }

std::vector<std::string> gameFiles() {
    std::vector<std::string> files{
        "Con_normal.png", "Con_selected.png", "mini_game_5button_selected.png", "Piano_Tap.plist", "bl.plist",
        "Con_txt.ttf", "surprisebg.png", "phone.png", "nextbtn.png", "prevbtn.png", "object_tap_sparkle.mp3",
        "right_answer.mp3", "Eggcrek.mp3", "it_s.mp3", "Run_bg.png", "Run_Phone.png", "Run_screen_up.png",
        "Run_body.png", "Run_back_hair.png", "Run_back_hand.png", "Run_up_hand.png", "Run_shadow.png",
        "Run_right_leg.png", "Run_left_leg.png", "RunPrincess.png", "correct01.plist", "Jump.mp3", "getMedal2.mp3"};
    for (int n = 1; n <= 10; ++n) {
        files.push_back(numbered("ConnectDotsObject", n, ".png"));
        files.push_back(numbered("Run_Object", n, ".png"));
    }
    for (int n = 1; n <= 13; ++n) {
        files.push_back(numbered("toy", n, ".png"));
        files.push_back(numbered("Toy_", n, ".mp3"));
    }
    for (int n = 1; n <= 12; ++n) {
        for (int s = 1; s <= 3; ++s) files.push_back("wrapper" + std::to_string(n) + "of" + std::to_string(s) + ".png");
    }
    for (int n = 1; n <= 5; ++n) files.push_back(numbered("egg", n, ".png"));
    for (int n = 1; n <= 3; ++n) {
        files.push_back(numbered("Possitev_", n, ".mp3"));
        files.push_back(numbered("Run_screen_", n, ".png"));
    }
    return files;
}

class GamesAssetsTest : public GameFixture {
protected:
    static Texture* image(const std::string& file) {
        Texture* t = TextureCache::instance().addImage(file);
        EXPECT_NE(t, nullptr) << file;
        return t;
    }
};

TEST_F(GamesAssetsTest, EveryFileIsPackaged) {
    for (const auto& f : gameFiles()) EXPECT_TRUE(FileUtils::instance().exists(f)) << f;
}

TEST_F(GamesAssetsTest, TheThreeDotsShareOneSizeSoTheirNumbersStayCentred) {
    for (const char* f : {"Con_normal.png", "Con_selected.png", "mini_game_5button_selected.png"}) {
        Texture* t = image(f);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->size(), (Size{48, 48})) << f;
    }
}

TEST_F(GamesAssetsTest, TheWrapperCoversTheEggAndTheEggHidesTheToyThatFitsTheScreenOnceOut) {
    Texture* egg = image("egg1.png");
    ASSERT_NE(egg, nullptr);
    for (int n = 2; n <= 5; ++n) EXPECT_EQ(image(numbered("egg", n, ".png"))->size(), egg->size()) << n;
    for (int n = 1; n <= 12; ++n) {
        const std::string design = "wrapper" + std::to_string(n) + "of";
        Texture* whole = image(design + "1.png");
        ASSERT_NE(whole, nullptr);
        EXPECT_GE(whole->width(), egg->width()) << n;
        EXPECT_GE(whole->height(), egg->height()) << n;
        for (int s = 2; s <= 3; ++s) EXPECT_EQ(image(design + std::to_string(s) + ".png")->size(), whole->size());
    }
    for (int n = 1; n <= 13; ++n) {
        Texture* toy = image(numbered("toy", n, ".png"));
        ASSERT_NE(toy, nullptr);
        // behind the egg at 0.4 (inside the egg's middle); out, 10 % taller in its wobble and
        // hopping 50 around (384, 512), still on the screen (y 255..826, x 158..607)
        EXPECT_LE(toy->width() * 0.4f, egg->width() * 0.7f) << n;
        EXPECT_LE(toy->height() * 0.4f, egg->height() * 0.6f) << n;
        EXPECT_LE(512 + toy->height() * 1.1f / 2 + 50, 826) << n;
        EXPECT_GE(384 - toy->width() / 2.0f, 158) << n;
    }
}

TEST_F(GamesAssetsTest, TheRunsStripsAreOpaqueTileEdgeToEdgeAndAlwaysFillTheWindow) {
    std::vector<Texture*> strips;
    for (int n = 1; n <= 3; ++n) strips.push_back(image(numbered("Run_screen_", n, ".png")));
    for (Texture* s : strips) ASSERT_NE(s, nullptr);
    const int w = strips[0]->width(), h = strips[0]->height();
    for (Texture* s : strips) {
        EXPECT_EQ(s->size(), strips[0]->size());
        EXPECT_TRUE(s->isOpaque()) << "the red hit box lies under the strips";
    }
    // strip 1 starts at x 386.5 and alone reaches the window's left edge (160); a strip that
    // wraps at x -100 is already left of it; the window is y 256.5..827.5 around y 541
    EXPECT_LE(386.5f - w / 2.0f, 160);
    EXPECT_LE(w / 2.0f - 100, 160);
    EXPECT_GE(h, 572);
    // each strip's right column is the next one's left column (1 -> 2 -> 3 -> 1): no seam
    for (std::size_t k = 0; k < 3; ++k) {
        const Image& left = strips[k]->image();
        const Image& right = strips[(k + 1) % 3]->image();
        ASSERT_FALSE(left.empty());
        int far = 0;
        for (int y = 0; y < h; ++y) {
            const Color4B a = left.pixel(w - 1, y), b = right.pixel(0, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90) ++far;
        }
        EXPECT_LE(far, h / 20) << "strip " << k + 1 << " does not run on into the next one";
    }
    // the frame is opaque outside the window and clear inside it
    Texture* frame = image("Run_bg.png");
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->size(), (Size{768, 1024}));
    const Image& f = frame->image();
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f.pixel(100, 512).a, 255);
    EXPECT_EQ(f.pixel(690, 1024 - 450).a, 255) << "where objects are born";
    EXPECT_EQ(f.pixel(384, 1024 - 541).a, 0);
}

}  // namespace
