/*
 * Drives the colouring-book activity with simulated taps and drags, then judges it by the canvas
 * pixels read back, whole screen frames, button opacities, the undo history and the sounds played.
 * Each test opens its own book, acts through the fixture's touch helpers and often keeps an
 * earlier image to compare byte for byte with a later one. Time moves only when a test advances
 * it, so waits between touches matter: page buttons lock while they pulse and the pencil strip
 * glides to rest. The fill test has its own flood of the outline picture to check the book's
 * result against.
 */
#include <algorithm>
#include <filesystem>
#include <functional>

#include "PaintingTestSupport.h"
#include "painting/Color_book.h"

using namespace engine;

namespace {

// The paints of pencil 3 and pencil 2. They are compared for exact equality, so sample points must
// lie in the solid middle of a stroke, not on its soft edge.
constexpr Color4B kLime{143, 255, 3, 255};
constexpr Color4B kGreen{45, 197, 45, 255};
// All four channels are zero, so comparing with it also rejects a transparent pixel that still
// holds colour.
constexpr Color4B kClear{0, 0, 0, 0};

class Color_bookTest : public PaintingTest {
protected:
    // A failed check here is only recorded, because a fatal gtest assertion cannot be used in a
    // function that returns a value. Each test therefore asserts the pointer again before using
    // it. Clearing the audio keeps sounds from the opening out of later effectPlayed checks.
    Color_book* open() {
        auto* book = openActivity<Color_book>(4);
        EXPECT_NE(book, nullptr);
        audio().clear();
        return book;
    }
    // Returns the pixels by value, so a test can hold one state and compare it with the canvas
    // after more strokes.
    Image canvas(Color_book* book) { return book->canvas()->readPixels(); }
    void tapNode(const Node* n) { tap(worldCentre(n)); }
    /// Taps pencil k where it stands in the strip (scrolled into view first).
    void choosePencil(Color_book* book, int k) {
        auto* strip = book->strip();
        // a strip that was dragged glides to rest on whole pencils first
        advance(ScrollView::kSnapGlideSec + 0.05);
        auto* pencil = findNodeByTag(strip, Color_book::kPencilTagBase + k);
        // A fatal failure leaves only this helper, and the calling test goes on with whatever
        // pencil was chosen before.
        ASSERT_NE(pencil, nullptr);
        const float w = pencil->getContentSize().width;
        // Pencils stand edge to edge, so pencil k's centre is w * (k - 1) + w / 2 from the
        // container's left, and this offset brings it to 165. With a width of 60, pencil 10 gives
        // 165 - 540 - 30 = -405, while pencil 1 gives 135 and is clamped to 0. Clamped pencils end
        // up off that spot, which is why the tap point is read from the node after the scroll.
        strip->setInnerContainerPosition({std::clamp(165.0f - w * float(k - 1) - w / 2, -1134.0f, 0.0f), 0});
        tap(worldCentre(pencil));
    }
    /// Every painted pixel of the canvas lies within the picture area widened by the brush.
    static bool paintStaysInTheArea(const Image& img) {
        for (int y = 0; y < img.height; ++y) {
            for (int x = 0; x < img.width; ++x) {
                if (img.pixel(x, y).a == 0) continue;
                // Image rows run downwards and design y runs upwards, so the row is flipped, and
                // the half moves to the pixel's centre. In an image 1024 high, row 0 is y 1023.5
                // and row 1023 is y 0.5.
                const float px = float(x) + 0.5f, py = float(img.height - 1 - y) + 0.5f;
                if (px < Color_book::kAreaLeft - 19 || px > Color_book::kAreaRight + 19 ||
                    py < Color_book::kAreaBottom - 19 || py > Color_book::kAreaTop + 19) {
                    return false;
                }
            }
        }
        return true;
    }
};

}  // namespace

TEST_F(Color_bookTest, StartsOnPageOneWithLimeAndTheLooksOfAFreshBook) {
    auto* book = open();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(book->pageNumber(), 1);
    EXPECT_EQ(book->colourNumber(), 3);
    EXPECT_EQ(book->tool(), Color_book::Tool::Draw);
    // A fresh book dims this button to 150, whereas coming back to page 1 by turning pages leaves
    // it at 100, as the page-turn test expects.
    EXPECT_EQ(book->previousButton()->getOpacity(), 150);
    EXPECT_EQ(book->nextButton()->getOpacity(), 255);
    EXPECT_EQ(book->lineArt(1)->getFileName(), "page1stroke.png");
    EXPECT_EQ(book->lineArt(1)->getPosition(), Vec2(382.5f, 596.36f));
    EXPECT_EQ(book->frame(1)->getPosition(), Vec2(382.5f, 540.95f));
    // the other pages wait off screen, their pictures not even decoded yet
    EXPECT_EQ(book->lineArt(2)->getPositionX(), 1200);
    EXPECT_EQ(book->lineArt(2)->getTexture(), nullptr);
    // the chosen pencil carries the glow; the eraser's ring waits
    ASSERT_NE(book->pencilMark()->getParent(), nullptr);
    // The mark is a child of the chosen pencil, so its parent's tag tells which pencil is marked.
    // It has no parent at all while the eraser is in hand.
    EXPECT_EQ(book->pencilMark()->getParent()->getTag(), Color_book::kPencilTagBase + 3);
    EXPECT_FALSE(book->eraserMark()->isVisible());
    EXPECT_EQ(paintedPixels(canvas(book)), 0);
}

TEST_F(Color_bookTest, AStrokePaintsInsideTheAreaOnlyAndTheEraserTakesItAllAway) {
    auto* book = open();
    ASSERT_NE(book, nullptr);
    // from the left of the paper into the picture
    drag({100, 500}, {400, 500}, 0.3);
    Image img = canvas(book);
    EXPECT_EQ(at(img, {300, 500}), kLime) << "the pencil's colour exactly";
    EXPECT_EQ(at(img, {170, 500}), kLime);
    // The finger passed over this point, since the drag began at x 100, so a clear pixel here
    // shows that stamps are dropped by position and not because the touch missed them.
    EXPECT_EQ(at(img, {120, 500}), kClear) << "no stamp outside the area";
    EXPECT_TRUE(paintStaysInTheArea(img));
    EXPECT_EQ(book->history().size(), 1u);
    EXPECT_EQ(book->undoButton()->getOpacity(), Color_book::kUndoReady);

    tapNode(book->eraserButton());
    EXPECT_EQ(book->tool(), Color_book::Tool::Erase);
    EXPECT_TRUE(book->eraserMark()->isVisible());
    EXPECT_EQ(book->pencilMark()->getParent(), nullptr) << "no pencil is marked while erasing";
    // Three passes, at the stroke's own height and 15 units to either side, each running past both
    // ends of the paint. A single pass could leave the stroke's soft rim behind.
    for (float y : {500.0f, 485.0f, 515.0f}) drag({100, y}, {440, y}, 0.3);
    img = canvas(book);
    EXPECT_EQ(paintedPixels(img), 0) << "the brush's opaque core erases soft edges and all";
    // Looks at the colour bytes as well as alpha, so erased pixels must be fully zero. The fatal
    // assertion stops at the first bad byte instead of reporting every one.
    for (std::size_t i = 0; i < img.rgba.size(); ++i) ASSERT_EQ(img.rgba[i], 0) << "byte " << i;
    // One painted stroke and three erasing passes make 4, so each pass must have found something
    // to change.
    EXPECT_EQ(book->history().size(), 4u) << "erasing inside the area is a stroke that changed the page";

    // a pencil brings the drawing back
    choosePencil(book, 2);
    EXPECT_EQ(book->colourNumber(), 2);
    EXPECT_EQ(book->tool(), Color_book::Tool::Draw);
    EXPECT_TRUE(effectPlayed("Tap_Sound.mp3"));
    drag({300, 600}, {400, 600}, 0.2);
    EXPECT_EQ(at(canvas(book), {350, 600}), kGreen);
}

TEST_F(Color_bookTest, ATapJitterOrAStrokeOutsideThePicturePaintsNothingButASlowFingerPaints) {
    auto* book = open();
    ASSERT_NE(book, nullptr);
    tap({300, 600});
    // jitter: a finger that wanders less than a unit from where it landed
    press({300, 650});
    // The points lie 0.5, 0.63 and 0.5 units from the landing point, yet the path between them
    // adds up to about 1.84. Measuring from where the finger landed keeps this blank, while adding
    // up the steps against one unit would paint.
    for (Vec2 p : {Vec2{300.5f, 650}, Vec2{300.2f, 650.6f}, Vec2{299.6f, 650.3f}}) {
        stepFrames(1);
        move(p);
    }
    release({299.6f, 650.3f});
    stepFrames(1);
    drag({200, 950}, {600, 950}, 0.3);  // above the picture
    EXPECT_EQ(paintedPixels(canvas(book)), 0);
    EXPECT_TRUE(book->history().empty());

    // moves of half a unit each, 40 of them: 20 units of paint
    press({300, 700});
    // No single move reaches one unit, so the book must carry the distance over from move to move.
    // Dropping short moves one by one would leave this slow stroke unpainted.
    for (int i = 1; i <= 40; ++i) {
        stepFrames(1);
        move({300 + 0.5f * float(i), 700});
    }
    release({320, 700});
    stepFrames(1);
    const Image img = canvas(book);
    EXPECT_EQ(at(img, {310, 700}), kLime);
    EXPECT_EQ(book->history().size(), 1u);
}

TEST_F(Color_bookTest, UndoRestoresExactlyThePageBeforeTheLastStroke) {
    auto* book = open();
    ASSERT_NE(book, nullptr);
    drag({200, 500}, {500, 700}, 0.3);
    const Image afterFirst = canvas(book);
    choosePencil(book, 2);
    drag({200, 700}, {500, 500}, 0.3);
    // Guards the comparison after the undo: if the second stroke had changed nothing, matching the
    // first image would prove nothing.
    ASSERT_GT(differingBytes(canvas(book), afterFirst), 0);
    ASSERT_EQ(book->history().size(), 2u);

    tapNode(book->undoButton());
    EXPECT_EQ(differingBytes(canvas(book), afterFirst), 0) << "same colours, same place, upright";
    EXPECT_EQ(book->history().size(), 1u);
    EXPECT_EQ(book->colourNumber(), 2) << "an undo that leaves a state keeps the colour";

    // undoing the only stroke wipes the page and starts over with lime
    tapNode(book->undoButton());
    EXPECT_EQ(paintedPixels(canvas(book)), 0);
    EXPECT_TRUE(book->history().empty());
    // Emptying the history also resets the colour, so green goes back to pencil 3. The undo before
    // it left one state and kept pencil 2.
    EXPECT_EQ(book->colourNumber(), 3);
    EXPECT_EQ(book->undoButton()->getOpacity(), Color_book::kUndoSpent);
    // Forgets the sound of the undo taps that did work, so the check below hears only the tap made
    // on an empty history.
    audio().clear();
    advance(0.5);
    tapNode(book->undoButton());
    EXPECT_FALSE(effectPlayed("Tap_Sound.mp3")) << "undo with nothing to undo does nothing";
}

// With 22 strokes and room for 20 states, the states after strokes 1 and 2 are dropped. The oldest
// one left is 22 - 20 + 1 = 3, the state after the third stroke.
TEST_F(Color_bookTest, TheUndoStackKeepsTwentyStatesAndStopsAtTheOldest) {
    auto* book = open();
    ASSERT_NE(book, nullptr);
    Image afterThird;
    for (int i = 0; i < 22; ++i) {
        // The strokes climb from y 380 to 380 + 20 * 21 = 800, so each one covers fresh paper and
        // counts as a change.
        const float y = 380 + 20.0f * float(i);
        drag({200, y}, {560, y}, 1.0 / 60);  // one long move: the fewest frames
        if (i == 2) afterThird = canvas(book);
    }
    EXPECT_EQ(book->history().size(), Color_book::kUndoLimit);
    EXPECT_TRUE(book->history().droppedAny());
    // A whole 768 x 1024 canvas at four bytes a pixel takes 3 MiB, so twenty of them would need 60
    // MiB. The history meets this limit only by storing less than full canvases.
    EXPECT_LE(book->history().pixelBytes(), std::size_t(25) << 20) << "a full stack stays within 25 MiB";

    // undo has no lock: one tap after another
    for (std::size_t i = 0; i + 1 < Color_book::kUndoLimit; ++i) tapNode(book->undoButton());
    // Nineteen undos bring twenty states down to one. That last state is a floor because older
    // ones were dropped, so the next undo must not wipe the page as it does when the only stroke
    // ever made is undone.
    EXPECT_EQ(book->history().size(), 1u);
    EXPECT_EQ(differingBytes(canvas(book), afterThird), 0) << "the oldest kept state is after the third stroke";
    EXPECT_EQ(book->undoButton()->getOpacity(), Color_book::kUndoSpent);
    // the strokes it can no longer bring back are not wiped either
    tapNode(book->undoButton());
    EXPECT_EQ(differingBytes(canvas(book), afterThird), 0);
    EXPECT_EQ(book->history().size(), 1u);
}

TEST_F(Color_bookTest, PageTurnsClearThePageKeepTheToolsAndLockForTheirPulse) {
    auto* book = open();
    ASSERT_NE(book, nullptr);
    tapNode(book->previousButton());
    EXPECT_EQ(book->pageNumber(), 1) << "no page before the first";
    choosePencil(book, 6);
    drag({200, 500}, {500, 500}, 0.2);
    tapNode(book->eraserButton());
    advance(0.5);

    tapNode(book->nextButton());
    EXPECT_EQ(book->pageNumber(), 2);
    EXPECT_TRUE(effectPlayed("Tap_Sound.mp3"));
    EXPECT_EQ(paintedPixels(canvas(book)), 0);
    EXPECT_TRUE(book->history().empty());
    EXPECT_EQ(book->undoButton()->getOpacity(), Color_book::kUndoAfterTurn);
    // A page turn clears paint and history but keeps colour and tool. The bin differs: it also
    // goes back to pencil 3 and drawing.
    EXPECT_EQ(book->colourNumber(), 6);
    EXPECT_EQ(book->tool(), Color_book::Tool::Erase);
    EXPECT_EQ(book->previousButton()->getOpacity(), 255);
    EXPECT_EQ(book->lineArt(1)->getScale(), 0.0f) << "page 1 hides where it stands";
    EXPECT_EQ(book->lineArt(2)->getFileName(), "page2stroke.png");
    EXPECT_EQ(book->lineArt(2)->getPosition(), Vec2(382.5f, 596.36f));

    // Tapped with no time advanced since the last turn, so the page button is still locked. The
    // waits of 0.45 seconds further down outlast that lock, and without them turns would be lost
    // and the page numbers would fall behind.
    tapNode(book->nextButton());
    EXPECT_EQ(book->pageNumber(), 2) << "a second tap during the pulse does nothing";
    advance(0.45);
    for (int p = 3; p <= 10; ++p) {
        tapNode(book->nextButton());
        advance(0.45);
        EXPECT_EQ(book->pageNumber(), p);
    }
    EXPECT_EQ(book->nextButton()->getOpacity(), 100);
    tapNode(book->nextButton());
    EXPECT_EQ(book->pageNumber(), 10);

    for (int p = 9; p >= 1; --p) {
        tapNode(book->previousButton());
        advance(0.45);
    }
    EXPECT_EQ(book->pageNumber(), 1);
    // The spent look after a turn is 100, not the 150 of a freshly opened book.
    EXPECT_EQ(book->previousButton()->getOpacity(), 100);
    EXPECT_EQ(book->nextButton()->getOpacity(), 255);
    EXPECT_EQ(book->lineArt(1)->getScale(), 1.0f);
    EXPECT_EQ(paintedPixels(canvas(book)), 0) << "the earlier page comes back unpainted";
}

TEST_F(Color_bookTest, DragOnTheStripScrollsAndPicksNothingWhileDeleteStartsOver) {
    auto* book = open();
    ASSERT_NE(book, nullptr);
    // the pencils fill the strip to its end: no empty stretch under the "more" chevron
    const Node* last = findNodeByTag(book->strip(), Color_book::kPencilTagBase + 22);
    ASSERT_NE(last, nullptr);
    EXPECT_GE(last->getBoundingBox().maxX(), 1464 - 20);
    const float before = book->strip()->getInnerContainerPosition().x;
    // The finger travels 250 units but the check asks for just over 100, so it does not depend on
    // where the strip comes to rest. The drag must also add nothing to the history, although it
    // crosses the screen like a stroke.
    drag({500, 262}, {250, 262}, 0.3);
    EXPECT_LT(book->strip()->getInnerContainerPosition().x, before - 100);
    EXPECT_EQ(book->colourNumber(), 3);
    EXPECT_TRUE(book->history().empty()) << "the strip's drag does not paint under the panel";

    choosePencil(book, 20);
    EXPECT_EQ(book->colourNumber(), 20);
    EXPECT_EQ(book->pencilMark()->getParent()->getTag(), Color_book::kPencilTagBase + 20);
    drag({200, 500}, {500, 500}, 0.2);
    tapNode(book->eraserButton());
    advance(0.5);
    // The eraser and pencil 20 are both in use at this point, so the checks below show that the
    // bin resets the tool and the colour along with the page.
    tapNode(book->deleteButton());
    EXPECT_EQ(paintedPixels(canvas(book)), 0);
    EXPECT_TRUE(book->history().empty());
    EXPECT_EQ(book->colourNumber(), 3);
    EXPECT_EQ(book->tool(), Color_book::Tool::Draw);
}

TEST_F(Color_bookTest, SideButtonsSqueezeToHalfLikeThePageButtonsAndAPencilDips) {
    auto* book = open();
    ASSERT_NE(book, nullptr);
    // the deepest a node's pulse goes, watched step by step until it is over
    auto deepest = [this](const Node* n) {
        float least = n->getScale();
        // Thirty steps of a sixtieth make half a second. The scale must be back at 1 by then, so
        // one button's pulse is over before the next button is tapped.
        for (int step = 0; step < 30; ++step) {
            advance(1.0 / 60);
            least = std::min(least, n->getScale());
        }
        EXPECT_FLOAT_EQ(n->getScale(), 1.0f);
        return least;
    };
    // Two strokes are needed: undo takes one back, and the page still holds the other when the bin
    // is tapped.
    drag({200, 500}, {500, 500}, 0.2);
    drag({200, 600}, {500, 600}, 0.2);
    // undo first: it only answers with something to undo
    for (Sprite* button : {book->undoButton(), book->eraserButton(), book->deleteButton(), book->nextButton()}) {
        tapNode(button);
        // The pulse is sampled once a step and may turn between two samples, hence the tolerance
        // of 0.01. The loop's order matters too, as the bin and the page turn both empty the
        // history that undo needs.
        EXPECT_NEAR(deepest(button), 0.5f, 0.01f) << button->getFileName();
    }
    choosePencil(book, 5);
    EXPECT_NEAR(deepest(findNodeByTag(book->strip(), Color_book::kPencilTagBase + 5)), 0.8f, 0.01f);
}

TEST_F(Color_bookTest, SharingSavesThePaintingItself) {
    auto* book = open();
    ASSERT_NE(book, nullptr);
    drag({200, 600}, {500, 600}, 0.3);
    openOverlay();
    tap(overlayButtonPoint(Setting_panel::kTagShare));
    stepFrames(3);
    const Image saved = Image::load(writableDir() + "Image_Save.png");
    // The size is checked fatally because the samples below rely on the saved picture matching the
    // 768 x 1024 design space point for point.
    ASSERT_EQ(saved.width, 768);
    ASSERT_EQ(saved.height, 1024);
    // along the stroke the paint shows (where the outlines do not cross it); above it the paper
    int lime = 0, white = 0;
    // Takes 260 samples along each of two rows. Outlines cross both rows, so only part must match:
    // more than 80 exact lime on the stroke, and more than half pure white 160 units above it.
    for (float x = 220; x < 480; x += 1) {
        lime += at(saved, {x, 600}) == kLime;
        white += at(saved, {x, 760}) == Color4B{255, 255, 255, 255};
    }
    EXPECT_GT(lime, 80) << "the painting is in the saved picture";
    EXPECT_GT(white, 130);
    EXPECT_EQ(hostCallCount("ShowShareDailog"), 1);
}

TEST_F(Color_bookTest, TheScreenShowsOnlyThePartOfTheCanvasThatPaintCanReachAndLooksTheSame) {
    auto* book = open();
    ASSERT_NE(book, nullptr);
    Sprite* shown = book->canvas()->getSprite();
    // Widens the canvas sprite to the full texture, centres it at half of 768 x 1024, draws a
    // frame and puts the sprite back. The restore must come before returning: callers pass this
    // frame and the normal one as arguments of a single call, and C++ does not fix which is drawn
    // first.
    auto wholeCanvasFrame = [&] {
        // the same screen with the whole 768 x 1024 canvas drawn over it
        const Rect part = shown->getTextureRect();
        const Vec2 at = shown->getPosition();
        shown->setTextureRect(Rect(0, 0, 768, 1024));
        shown->setPosition(384, 512);
        const Image whole = drawScreenFrame(*renderer_);
        shown->setTextureRect(part);
        shown->setPosition(at);
        return whole;
    };
    EXPECT_EQ(differingBytes(drawScreenFrame(*renderer_), wholeCanvasFrame()), 0) << "a blank page";
    // strokes that run along every edge of the picture area and beyond it, in two colours
    drag({100, 262}, {700, 262}, 0.3);
    drag({604, 200}, {604, 900}, 0.3);
    choosePencil(book, 2);
    drag({700, 828}, {100, 828}, 0.3);
    drag({161, 900}, {161, 200}, 0.3);
    // Makes sure there is plenty of paint near the edges, because two blank frames would match
    // even if the shown part were cut too small.
    ASSERT_GT(paintedPixels(canvas(book)), 10000);
    EXPECT_EQ(differingBytes(drawScreenFrame(*renderer_), wholeCanvasFrame()), 0) << "a page painted to its edges";
}

TEST_F(Color_bookTest, WhatThePaperAndThePanelsHideIsNotDrawnAndEveryPageLooksAsIfItWere) {
    auto* book = open();
    ASSERT_NE(book, nullptr);
    std::vector<HoleClipNode*> holed;
    // A std::function, because the lambda calls itself to walk the whole tree. The raw pointers
    // are collected once and used on all ten pages, so these nodes must stay alive across page
    // turns.
    std::function<void(Node*)> collect = [&](Node* n) {
        if (auto* h = dynamic_cast<HoleClipNode*>(n)) holed.push_back(h);
        for (const auto& c : n->getChildren()) collect(c.get());
    };
    collect(book);
    ASSERT_GE(holed.size(), 4u);
    for (int p = 1; p <= 10; ++p) {
        if (p > 1) {
            tapNode(book->nextButton());
            stepFrames(30);  // past the page buttons' lock
        }
        ASSERT_EQ(book->pageNumber(), p);
        drag({200, 380}, {560, 800}, 0.2);
        const Image withHoles = drawScreenFrame(*renderer_);
        std::vector<Rect> holes;
        for (HoleClipNode* h : holed) {
            // An empty hole would make both frames the same by definition, and the comparison
            // would show nothing.
            EXPECT_FALSE(h->hole().empty());
            holes.push_back(h->hole());
            h->setHole({});
        }
        EXPECT_EQ(differingBytes(withHoles, drawScreenFrame(*renderer_)), 0) << "page " << p;
        // Each hole goes back to its own node by index before the next page. Otherwise later pages
        // would be drawn without holes in both frames.
        for (std::size_t i = 0; i < holed.size(); ++i) holed[i]->setHole(holes[i]);
    }
}

namespace {

/// The page's line art pixel under a design point, and a plain flood of its unlined pixels (no
/// seal, so it runs through any gap: a superset of what the magic fill may paint).
struct PageArt {
    // One pixel stands for one design unit, with row 0 at the top edge of the paper.
    Image lines;
    [[nodiscard]] static Vec2 pixelOf(Vec2 p) {
        // Measures from the paper's top left corner and rounds down. A point half a unit right of
        // the left edge and half a unit below the top gives pixel (0, 0), which is the reverse of
        // the pixel centres worked out in the test below.
        return {std::floor(p.x - Color_book::kPaperLeft),
                std::floor(Color_book::kPaperBottom + Color_book::kPaperHeight - p.y)};
    }
    [[nodiscard]] std::uint8_t alpha(int x, int y) const { return lines.pixel(x, y).a; }
    // Floods in four directions from the point through fully transparent pixels and marks them 1,
    // row by row. Even the faintest outline stops it, and a start on a line or off the picture
    // gives a region of zeros.
    [[nodiscard]] std::vector<std::uint8_t> plainRegion(Vec2 p) const {
        const Vec2 start = pixelOf(p);
        std::vector<std::uint8_t> region(std::size_t(lines.width * lines.height), 0);
        std::vector<std::pair<int, int>> open{{int(start.x), int(start.y)}};
        while (!open.empty()) {
            auto [x, y] = open.back();
            open.pop_back();
            // Neighbours are pushed without a check, so the bounds must be tested here before the
            // index is formed. A pixel pushed by several neighbours is dropped later by its region
            // mark.
            if (x < 0 || y < 0 || x >= lines.width || y >= lines.height) continue;
            const std::size_t i = std::size_t(y * lines.width + x);
            if (region[i] || alpha(x, y) != 0) continue;
            region[i] = 1;
            open.insert(open.end(), {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}});
        }
        return region;
    }
};

}  // namespace

TEST_F(Color_bookTest, TheMagicFillPoursOneShapeUpToItsOutlinesInOneTapAndUndoTakesItBack) {
    auto* book = open();
    ASSERT_NE(book, nullptr);
    tapNode(book->fillButton());
    EXPECT_EQ(book->tool(), Color_book::Tool::Fill);
    EXPECT_TRUE(book->fillMark()->isVisible());
    EXPECT_TRUE(effectPlayed("Tap_Sound.mp3"));
    choosePencil(book, 2);
    EXPECT_EQ(book->tool(), Color_book::Tool::Fill) << "a pencil is the fill's colour";
    ASSERT_NE(book->pencilMark()->getParent(), nullptr);

    Texture* art = book->lineArt(1)->getTexture();
    ASSERT_NE(art, nullptr);
    // Set before image() is read, since every check of the fill below rests on the outline's
    // pixels.
    art->setKeepsPixels(true);
    const PageArt page{art->image()};
    // the paper around the butterfly, and a shape inside it that no gap joins to it
    const Vec2 around{170, 820};
    const std::vector<std::uint8_t> aroundRegion = page.plainRegion(around);
    // Zero in x means nothing found yet. The search starts at x 250, so no real shape can be
    // mistaken for it, and both loops stop as soon as it is set.
    Vec2 shape{};
    for (float x = 250; x < 520 && shape.x == 0; x += 3) {
        for (float y = 420; y < 780 && shape.x == 0; y += 3) {
            const Vec2 px = PageArt::pixelOf({x, y});
            const std::size_t i = std::size_t(int(px.y) * page.lines.width + int(px.x));
            // Skips outlines and everything the flood from the paper reached. As that flood covers
            // at least what the fill may paint, a point outside it must stay clear when the
            // surrounding paper is filled.
            if (page.alpha(int(px.x), int(px.y)) != 0 || aroundRegion[i]) continue;
            const auto region = page.plainRegion({x, y});
            // Asks for more than 2000 connected pixels, which passes over tiny specks between
            // lines.
            if (std::count(region.begin(), region.end(), 1) > 2000) shape = {x, y};
        }
    }
    ASSERT_NE(shape.x, 0) << "page 1 has a closed shape of its own";

    audio().clear();
    tap(around);
    EXPECT_TRUE(effectPlayed("object_tap_sparkle.mp3"));
    const Image filled = canvas(book);
    EXPECT_EQ(at(filled, around), kGreen);
    EXPECT_EQ(at(filled, shape), kClear) << "the next shape stays unpainted";
    EXPECT_EQ(book->history().size(), 1u) << "one tap, one undo step";
    EXPECT_EQ(book->undoButton()->getOpacity(), Color_book::kUndoReady);
    // every painted pixel of the paper is the shape's own or lies under an outline, and the
    // shape is painted all through
    long inShape = 0, shapePainted = 0;
    for (int y = 0; y < page.lines.height; ++y) {
        for (int x = 0; x < page.lines.width; ++x) {
            // The centre of the line art pixel in design coordinates, so that the canvas and the
            // outline picture are compared at the same spot.
            const Vec2 design{Color_book::kPaperLeft + float(x) + 0.5f,
                              Color_book::kPaperBottom + Color_book::kPaperHeight - float(y) - 0.5f};
            const bool painted = at(filled, design).a != 0;
            const bool own = aroundRegion[std::size_t(y * page.lines.width + x)] != 0;
            inShape += own;
            shapePainted += own && painted;
            if (painted && !own) {
                // Paint may run under an outline, even a faint one, but a fully transparent pixel
                // outside the flooded region must stay bare.
                ASSERT_GT(page.alpha(x, y), 0) << "paint off the shape at " << x << "," << y;
            }
        }
    }
    // The plain flood may run through gaps that the fill closes, so a small shortfall is allowed.
    // For a region of 50000 pixels, more than 49500 must be painted.
    EXPECT_GT(shapePainted, inShape * 99 / 100);
    EXPECT_TRUE(paintStaysInTheArea(filled));

    // the next shape fills where the finger lands; moving on draws no stroke and takes no
    // second step
    drag(shape, {shape.x + 60, shape.y + 40}, 0.2);
    EXPECT_EQ(at(canvas(book), shape), kGreen);
    // The fill happens on the press, so the rest of the drag adds neither paint nor a step. This
    // is the second fill and therefore the second state.
    EXPECT_EQ(book->history().size(), 2u);
    tapNode(book->undoButton());
    EXPECT_EQ(differingBytes(canvas(book), filled), 0) << "undo takes the last fill back exactly";
    tapNode(book->undoButton());
    EXPECT_EQ(paintedPixels(canvas(book)), 0);
    EXPECT_EQ(book->tool(), Color_book::Tool::Draw) << "an undo that empties the stack draws again";
}

TEST_F(Color_bookTest, PaintAndUndoStepsCountOnlyWhatLandsOnThePaperAndTheBinDimsUndo) {
    auto* book = open();
    ASSERT_NE(book, nullptr);
    // across the band under the colour panel, above its pencils: nothing shows there
    drag({170, 340}, {600, 340}, 0.3);
    EXPECT_EQ(paintedPixels(canvas(book)), 0);
    EXPECT_TRUE(book->history().empty());
    drag({200, 500}, {500, 500}, 0.2);
    ASSERT_EQ(book->history().size(), 1u);
    advance(0.5);
    tapNode(book->deleteButton());
    EXPECT_TRUE(book->history().empty());
    // The bin leaves undo with its spent look, whereas a page turn gives it the separate
    // kUndoAfterTurn value.
    EXPECT_EQ(book->undoButton()->getOpacity(), Color_book::kUndoSpent) << "nothing to undo looks so";
    advance(0.5);
    audio().clear();
    tapNode(book->undoButton());
    EXPECT_FALSE(effectPlayed("Tap_Sound.mp3"));
}

TEST_F(Color_bookTest, TheStripRestsOnWholePencilsAndItsArrowsPageItToEveryColour) {
    auto* book = open();
    ASSERT_NE(book, nullptr);
    ScrollView* strip = book->strip();
    const float w = findNodeByTag(strip, Color_book::kPencilTagBase + 1)->getContentSize().width;
    const Rect window = strip->worldViewRect();
    // which pencils the window shows whole, and that none shows cut
    auto wholeInView = [&] {
        // Collects the pencils that fit whole in the window, in order. It also fails the test for
        // any pencil cut by an edge, so calls that ignore the result still check the strip.
        std::vector<int> whole;
        for (int k = 1; k <= 22; ++k) {
            const Node* pencil = findNodeByTag(strip, Color_book::kPencilTagBase + k);
            const Rect local = pencil->getBoundingBox();
            // Two opposite corners are enough to carry the box into world space, as long as the
            // pencils are not rotated.
            const Vec2 lo = pencil->getParent()->convertToWorldSpace({local.minX(), local.minY()});
            const Vec2 hi = pencil->getParent()->convertToWorldSpace({local.maxX(), local.maxY()});
            const Rect box{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
            const bool in = box.minX() >= window.minX() - 0.5f && box.maxX() <= window.maxX() + 0.5f;
            // Half a unit of slack on both tests lets a pencil that just touches the window's edge
            // count as inside or outside instead of cut.
            const bool out = box.maxX() <= window.minX() + 0.5f || box.minX() >= window.maxX() - 0.5f;
            EXPECT_TRUE(in || out) << "pencil " << k << " cut at " << strip->getInnerContainerPosition().x;
            if (in) whole.push_back(k);
        }
        return whole;
    };
    EXPECT_EQ(wholeInView(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(book->stripBackButton()->getOpacity(), Color_book::kArrowSpent);

    std::vector<int> seen = wholeInView();
    // From pencils 1 to 5 the view must move on by 17 to show 18 to 22. At five a tap that takes
    // at least four taps, so five leave room for overlapping pages.
    for (int page = 1; page <= 5; ++page) {
        tapNode(book->stripOnButton());
        advance(0.4);
        const std::vector<int> now = wholeInView();
        seen.insert(seen.end(), now.begin(), now.end());
    }
    EXPECT_EQ(wholeInView(), (std::vector<int>{18, 19, 20, 21, 22}));
    // Neighbouring pages can show the same pencil twice, so the list is sorted and its duplicates
    // removed before counting.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), 22u) << "every colour came into view whole";
    EXPECT_EQ(book->stripOnButton()->getOpacity(), Color_book::kArrowSpent);
    EXPECT_EQ(book->stripBackButton()->getOpacity(), 255);
    audio().clear();
    tapNode(book->stripOnButton());
    EXPECT_FALSE(effectPlayed("Tap_Sound.mp3")) << "the spent arrow does nothing";

    // drags of any length come to rest on whole pencils
    for (float by : {100.0f, 37.0f, -150.0f, 500.0f}) {
        const Vec2 from{380, 262};
        drag(from, {from.x + by, from.y}, 0.2);
        advance(0.3);
        const float x = strip->getInnerContainerPosition().x;
        // At rest the offset is a whole number of widths, so adding half a width must leave half a
        // width. Without it, a tiny rounding error would wrap: for a width of 60, an offset of
        // 119.996 leaves 59.996, but with 30 added it leaves 29.996, close to 30.
        EXPECT_NEAR(std::fmod(-x + w / 2, w), w / 2, 0.01f) << "after a drag of " << by;
        wholeInView();
    }
    EXPECT_EQ(book->colourNumber(), 3) << "dragging the strip picks no pencil";
    // Stops once the back arrow looks spent. The limit of five taps keeps a strip that never gets
    // there from looping for ever, and the final check then fails instead.
    for (int i = 0; i < 5 && book->stripBackButton()->getOpacity() != Color_book::kArrowSpent; ++i) {
        tapNode(book->stripBackButton());
        advance(0.4);
        wholeInView();
    }
    EXPECT_EQ(wholeInView(), (std::vector<int>{1, 2, 3, 4, 5})) << "back to the first page of pencils";
}
