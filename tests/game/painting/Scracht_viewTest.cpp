/*
 * Drives the scratch-card screen with simulated touches and checks the results in the cover's
 * pixels, the view's state and the recorded audio calls. Each test opens a fresh view through the
 * fixture, which empties the audio log, so sound counts start from zero. Strokes and taps change
 * the cover, which is then read back and sampled by alpha: 255 is still covered, 0 is scratched
 * away. The last test opens no view and checks the card image files themselves.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "PaintingTestSupport.h"
#include "painting/Scracht_view.h"

using namespace engine;

namespace {

class Scracht_viewTest : public PaintingTest {
protected:
    Scracht_view* open() {
        auto* view = openActivity<Scracht_view>(10);
        // An ASSERT cannot be used in a function that returns a value, so a null view is only
        // recorded here and each test asserts it again before using the view.
        EXPECT_NE(view, nullptr);
        audio().clear();
        return view;
    }
    // Returns a snapshot by value: a picture read before a stroke doesn't show that stroke, so
    // tests read the cover again after each one.
    Image cover(Scracht_view* view) { return view->cover()->readPixels(); }
    int effectCount(const std::string& file) const {
        const auto e = effects();
        return int(std::count(e.begin(), e.end(), file));
    }
};

}  // namespace

TEST_F(Scracht_viewTest, TheCoverHidesThePictureAndScratchingRevealsItOnlyAlongThePath) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->picture()->getFileName(), "scratch1bg1_img.png");
    EXPECT_FALSE(view->coverSource()->isVisible());
    Image img = cover(view);
    // opaque over the whole picture (a card with rounded corners)
    const Rect box = view->picture()->getBoundingBox();
    constexpr float kCorner = 24;
    // Samples a coarse grid, 3 in from the edges. A point is skipped only when it is near both a
    // side and the top or bottom: at minX + 3, the row minY + 3 is skipped but the next, minY +
    // 40, is checked.
    for (float y = box.minY() + 3; y < box.maxY() - 3; y += 37) {
        for (float x = box.minX() + 3; x < box.maxX() - 3; x += 29) {
            const bool inCorner = (x < box.minX() + kCorner || x > box.maxX() - kCorner) &&
                                  (y < box.minY() + kCorner || y > box.maxY() - kCorner);
            if (!inCorner) {
                ASSERT_EQ(at(img, {x, y}).a, 255) << x << "," << y;
            }
        }
    }

    // The stroke runs from x 250 to 500 at y 500. The points checked are two on it, two that lie
    // 60 above and below it, and one 80 past its end.
    drag({250, 500}, {500, 500}, 0.3);
    img = cover(view);
    EXPECT_EQ(at(img, {300, 500}).a, 0) << "the path is scratched away";
    EXPECT_EQ(at(img, {450, 500}).a, 0);
    EXPECT_EQ(at(img, {300, 560}).a, 255) << "a brush's width away the cover stays";
    EXPECT_EQ(at(img, {300, 440}).a, 255);
    EXPECT_EQ(at(img, {580, 500}).a, 255) << "beyond the end of the stroke";

    // a wider pencil scratches wider
    tap(view->pencil()->getPosition());
    EXPECT_EQ(view->scratchWidth(), 2);
    EXPECT_EQ(view->pencil()->getFileName(), "pencil2.png");
    advance(0.5);
    // Uses a fresh row, 200 above the first stroke, so only the wider brush can have cleared it. A
    // 72-wide brush reaches 36 each way: 30 off the path is cleared, 45 off is not.
    drag({250, 700}, {500, 700}, 0.3);
    img = cover(view);
    EXPECT_EQ(at(img, {300, 730}).a, 0) << "30 off the path, inside the 72-wide brush";
    EXPECT_EQ(at(img, {300, 745}).a, 255);
}

TEST_F(Scracht_viewTest, TheScratchSoundLoopsOncePerStrokeOverThePictureOnly) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    tap({300, 500});
    EXPECT_EQ(effectCount("write_snd.mp3"), 0) << "a tap scratches nothing";
    drag({700, 950}, {740, 1000}, 0.2);  // beside the picture
    EXPECT_EQ(effectCount("write_snd.mp3"), 0);

    press({250, 500});
    // Twenty moves of 10, a frame before each, end at x 450. Starting the sound on every move
    // would give a count far above one.
    for (int i = 1; i <= 20; ++i) {
        stepFrames(1);
        move({250 + 10.0f * float(i), 500});
    }
    EXPECT_TRUE(view->scratchSoundOn());
    EXPECT_EQ(effectCount("write_snd.mp3"), 1) << "started once for the whole stroke";
    const auto& calls = audio().calls();
    // The log also holds calls for other sounds, so the loop flag is read from the first entry for
    // this file, once it is known to exist.
    const auto loop = std::find_if(calls.begin(), calls.end(), [](const auto& c) { return c.file == "write_snd.mp3"; });
    ASSERT_NE(loop, calls.end());
    EXPECT_TRUE(loop->loop);
    release({450, 500});
    stepFrames(1);
    EXPECT_FALSE(view->scratchSoundOn());
    EXPECT_EQ(audio().calls().back().call, "stopAllEffects");
}

TEST_F(Scracht_viewTest, ModeButtonsShareOnePictureCounterAndBringBackAWholeCover) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    drag({250, 500}, {500, 500}, 0.3);
    // Without this scratched point, finding the cover opaque there after the button tap would
    // prove nothing.
    ASSERT_EQ(at(cover(view), {300, 500}).a, 0);

    tap(view->modeButton(Scracht_view::Mode::Colour)->getPosition());
    EXPECT_EQ(view->pictureCounter(), 1);
    EXPECT_EQ(view->picture()->getFileName(), "scratch1bg1_img.png") << "the first tap shows picture 1 again";
    EXPECT_EQ(at(cover(view), {300, 500}).a, 255) << "with a whole cover";
    EXPECT_TRUE(effectPlayed("Tap_Sound.mp3"));

    tap(view->modeButton(Scracht_view::Mode::BlackWhite)->getPosition());
    EXPECT_EQ(view->picture()->getFileName(), "scratch2bg2_img.png");
    EXPECT_EQ(view->coverSource()->getFileName(), "scratch2bg2_blackW.png");
    // Two taps came before, so these eight bring the shared counter to picture 10, where it wraps
    // to 0. The family changes with the button, but the count carries on.
    for (int i = 3; i <= 10; ++i) tap(view->modeButton(Scracht_view::Mode::Grey)->getPosition());
    EXPECT_EQ(view->picture()->getFileName(), "scratch3bg10_img.png");
    EXPECT_EQ(view->pictureCounter(), 0);
    tap(view->modeButton(Scracht_view::Mode::Grey)->getPosition());
    EXPECT_EQ(view->coverSource()->getFileName(), "scratch3bg1_gray.png") << "from 10 back to 1";
}

TEST_F(Scracht_viewTest, ThePencilCyclesThreeWidthsAndTheHandLeavesAtTheFirstTouchOnThePicture) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    EXPECT_GT(view->hand()->getNumberOfRunningActions(), 0u);
    // The view starts at width 1, so three taps give 2, 3 and then 1 again.
    for (int w : {2, 3, 1}) {
        tap(view->pencil()->getPosition());
        advance(0.5);
        EXPECT_EQ(view->scratchWidth(), w);
    }
    EXPECT_EQ(view->pencil()->getFileName(), "pencil3.png");
    EXPECT_TRUE(view->hand()->isVisible()) << "the pencil lies outside the picture";

    // a slow finger on the picture: the hand goes, and moves under a unit each still scratch
    press({300, 600});
    // No frame is stepped after the press, so the touch itself has to hide the hand, move it and
    // stop its actions.
    EXPECT_FALSE(view->hand()->isVisible());
    EXPECT_EQ(view->hand()->getPosition(), Scracht_view::kHandGone);
    EXPECT_EQ(view->hand()->getNumberOfRunningActions(), 0u);
    // Thirty moves of 0.5 go from x 300 to 315, so the point checked at 308 lies about midway.
    for (int i = 1; i <= 30; ++i) {
        stepFrames(1);
        move({300 + 0.5f * float(i), 600});
    }
    release({315, 600});
    stepFrames(1);
    EXPECT_EQ(at(cover(view), {308, 600}).a, 0);
    advance(3);
    EXPECT_FALSE(view->hand()->isVisible()) << "it does not come back";
}

TEST_F(Scracht_viewTest, AWhollyUncoveredPictureGetsACheerAndItsNameOnce) {
    auto* view = open();
    ASSERT_NE(view, nullptr);
    // the widest scratch
    const Vec2 pencil = view->container()->convertToWorldSpace(view->pencil()->getPosition());
    tap(pencil);
    tap(pencil);
    ASSERT_EQ(view->scratchWidth(), 3);
    const Rect box = view->picture()->getBoundingBox();
    const Vec2 origin = view->container()->convertToWorldSpace({0, 0});
    // Takes y in the container's coordinates and shifts it to world space. Each stroke overshoots
    // the picture by 30 on both sides, so its left and right edges are scratched too.
    auto rub = [&](float y) {
        drag(origin + Vec2{box.minX() - 30, y}, origin + Vec2{box.maxX() + 30, y}, 0.4);
    };
    // half of it: no cheer yet
    for (float y = box.minY() - 10; y < box.midY(); y += 20) rub(y);
    advance(0.2);
    EXPECT_FALSE(view->cheered());
    EXPECT_EQ(effectCount("Say_fox.mp3") + effectCount("Toy_2.mp3"), 0);
    // the rest: a cheer, then the picture's name (the first picture is the unicorn)
    for (float y = box.midY(); y < box.maxY() + 10; y += 20) rub(y);
    ASSERT_TRUE(view->cheered());
    // every stroke began beside the picture, so only the cheer sends the hint away
    EXPECT_FALSE(view->hand()->isVisible()) << "no hand points at a finished card";
    advance(Scracht_view::kCheerCueSec + 0.1);
    const auto played = effects();
    // Matches any file whose name begins with "Happy", so the test doesn't depend on which cheer
    // is played.
    const auto cheer = std::find_if(played.begin(), played.end(),
                                    [](const std::string& f) { return f.rfind("Happy", 0) == 0; });
    ASSERT_NE(cheer, played.end());
    EXPECT_EQ(played.back(), "Toy_2.mp3");
    // rubbing on does not cheer again; the next picture can
    rub(box.midY());
    advance(2.0);
    EXPECT_EQ(effectCount("Toy_2.mp3"), 1);
    tap(view->container()->convertToWorldSpace(view->modeButton(Scracht_view::Mode::Grey)->getPosition()));
    EXPECT_FALSE(view->cheered());
    EXPECT_EQ(view->shownFamily(), 3);
    EXPECT_EQ(view->shownPicture(), 1);
}

TEST_F(Scracht_viewTest, EveryCardIsClearOutsideItsRoundedFrame) {
    // a card scratched bare shows its own corners: transparent there, not sky or grass
    for (int family = 1; family <= 3; ++family) {
        for (int n = 1; n <= Scracht_view::kPictures; ++n) {
            const std::string file = "scratch" + std::to_string(family) + "bg" + std::to_string(n) + "_img.png";
            const Image img = Image::load(FileUtils::instance().fullPathFor(file));
            // Stops before the corner checks, since an empty image would give negative coordinates
            // such as width - 3.
            ASSERT_FALSE(img.empty()) << file;
            // the visible card starts one row down (the canvas's first row is clear)
            for (const auto& [x, y] : {std::pair{1, 2}, {img.width - 3, 2}, {1, img.height - 2}, {img.width - 3, img.height - 2}}) {
                EXPECT_EQ(img.pixel(x, y).a, 0) << file << " at " << x << "," << y;
            }
            // The opaque centre keeps a wholly transparent image from passing on its corners
            // alone.
            EXPECT_EQ(img.pixel(img.width / 2, img.height / 2).a, 255) << file;
        }
    }
}
