// The jigsaw's art is cut so that the four pieces, each laid with its canvas centre on its
// target, give back the finished picture: every pixel of the picture is covered by exactly one
// piece, with that piece showing the picture's own colour there.
#include <cmath>

#include "PuzzleTestSupport.h"
#include "puzzles/Puzzle.h"

using namespace engine;

namespace {

Image loadAsset(const std::string& name) { return Image::load(FileUtils::instance().fullPathFor(name)); }

}  // namespace

TEST(JigsawArt, FourPiecesOnTheirTargetsAreThePicture) {
    for (int n = 1; n <= Puzzle::kPictures; ++n) {
        const std::string num = std::to_string(n);
        const Image picture = loadAsset("puzzle" + num + ".png");
        const Image outline = loadAsset("puzzle" + num + "shadow.png");
        ASSERT_FALSE(picture.empty()) << n;
        EXPECT_EQ(outline.width, picture.width);
        EXPECT_EQ(outline.height, picture.height);
        // where the picture's top-left corner lies, in design units (y up)
        const float left = Puzzle::kPictureAt.x - float(picture.width) / 2;
        const float top = Puzzle::kPictureAt.y + float(picture.height) / 2;
        std::vector<int> cover(std::size_t(picture.width) * std::size_t(picture.height), 0);
        long wrong = 0;
        for (int k = 1; k <= 4; ++k) {
            const Image piece = loadAsset("puzzle" + num + "piece" + std::to_string(k) + ".png");
            ASSERT_FALSE(piece.empty());
            const Vec2 t = Puzzle::target(n, k);
            const float fx = t.x - float(piece.width) / 2 - left, fy = top - (t.y + float(piece.height) / 2);
            const int ox = int(std::lround(fx)), oy = int(std::lround(fy));
            // the two pixel grids agree within a quarter pixel
            EXPECT_LE(std::abs(fx - float(ox)), 0.26f) << n << "/" << k;
            EXPECT_LE(std::abs(fy - float(oy)), 0.26f) << n << "/" << k;
            for (int y = 0; y < piece.height; ++y) {
                for (int x = 0; x < piece.width; ++x) {
                    const Color4B c = piece.pixel(x, y);
                    if (c.a == 0) continue;
                    const int px = x + ox, py = y + oy;
                    if (px < 0 || py < 0 || px >= picture.width || py >= picture.height) {
                        ++wrong;
                        continue;
                    }
                    ++cover[std::size_t(py) * std::size_t(picture.width) + std::size_t(px)];
                    if (c != picture.pixel(px, py)) ++wrong;
                }
            }
        }
        long holes = 0, overlaps = 0;
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                const int c = cover[std::size_t(y) * std::size_t(picture.width) + std::size_t(x)];
                if (picture.pixel(x, y).a > 0 && c == 0) ++holes;
                if (c > 1) ++overlaps;
            }
        }
        EXPECT_EQ(holes, 0) << "picture " << n;
        EXPECT_EQ(overlaps, 0) << "picture " << n;
        EXPECT_EQ(wrong, 0) << "picture " << n;
    }
}
