// Every screen of every activity keeps its pictures, pieces and labels inside the toy phone's
// screen, in every main state (start, mid-play, done, each page, picture or instrument): nothing
// of the game lies on the phone's bezel or earpiece or hangs off its edges. The few things that
// stand on the board around the phone by design (the side buttons) are named per screen and
// held to the board, clear of the phone's body.

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "BoardTestSupport.h"
#include "OffscreenFrame.h"
#include "StateDump.h"
#include "building/CastleMakingView.h"
#include "common/CommonBackdrop.h"
#include "common/PairMatchingBoard.h"
#include "games/ConnectDots.h"
#include "games/Surprise.h"
#include "learning/Abc_View.h"
#include "learning/CountObject.h"
#include "learning/Math_View.h"
#include "learning/Number_View.h"
#include "music/Instrument.h"
#include "music/Rhyme.h"
#include "painting/CakeView.h"
#include "painting/Scracht_view.h"
#include "pretend/BabyPhone.h"
#include "pretend/DressUp.h"
#include "pretend/Message_View.h"
#include "pretend/PhoneLayout.h"
#include "pretend/Unicon.h"
#include "puzzles/BoxPuzzle.h"
#include "puzzles/Find_gift.h"
#include "puzzles/Memory_View.h"
#include "puzzles/Puzzle.h"

using namespace engine;
using Json = nlohmann::json;

namespace {

// a box may touch the screen's edge within rounding
constexpr float kTolerance = 1.0f;

// The backdrop and its drifting decorations lie behind the phone by design, and the phone's own
// frame is what the rest is measured against; a pop-up's shade dims the whole window, phone and all.
const std::set<std::string> kBehindThePhone = {"playareabg.png", "bgobject.png", "particle.png", "phone.png",
                                               "Run_Phone.png", "Run_screen_up.png", "popupbg.png"};

// Node types that draw pictures or text of their own (layers and plain nodes draw nothing;
// particle bursts fly over the whole design area on purpose; a painting canvas is as large as
// the design area and shows only what was painted into it, under what frames it).
const std::set<std::string> kDrawnTypes = {"Sprite", "Label", "Button", "MenuItemImage", "DrawNode"};

// The box is stored as x, y, width, height. The node must have one, since looking up a missing key
// in a const json object is undefined.
Rect boxOf(const Json& n) {
    const auto& b = n["box"];
    return {b[0].get<float>(), b[1].get<float>(), b[2].get<float>(), b[3].get<float>()};
}

// The allowance widens the outer box on all four sides: with an outer left edge at 100, a box
// starting at 99 still passes and one at 98 fails.
bool inside(const Rect& in, const Rect& out) {
    return in.minX() >= out.minX() - kTolerance && in.maxX() <= out.maxX() + kTolerance &&
           in.minY() >= out.minY() - kTolerance && in.maxY() <= out.maxY() + kTolerance;
}

// Boxes that touch or share up to 1 unit do not count as overlapping. A box ending at x 101 clears
// one starting at 100, since 100 < 101 - 1 is false.
bool overlaps(const Rect& a, const Rect& b) {
    return a.minX() < b.maxX() - kTolerance && b.minX() < a.maxX() - kTolerance && a.minY() < b.maxY() - kTolerance &&
           b.minY() < a.maxY() - kTolerance;
}

std::string describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << r.minX() << ", " << r.minY() << " .. " << r.maxX() << ", " << r.maxY() << "]";
    return s.str();
}

std::string describe(const Json& n) {
    std::string s = n["type"].get<std::string>();
    if (n.contains("image")) s += " " + n["image"].get<std::string>();
    if (n.contains("text")) s += " \"" + n["text"].get<std::string>() + "\"";
    return s + " tag " + std::to_string(n["tag"].get<int>()) + " " + describe(boxOf(n));
}

// The part of a picture that shows (alpha of 16 and more), as fractions of its size with y up; a
// picture's transparent margin is not content. Read once per file.
Rect opaqueFraction(const std::string& file) {
    // Kept across tests for the whole run, because the checked states ask for the same pictures
    // again and again and scanning all pixels is slow.
    static std::map<std::string, Rect> known;
    if (auto it = known.find(file); it != known.end()) return it->second;
    // The whole picture counts when the file does not load or no pixel reaches the alpha limit.
    // The sprite is then measured by its full box.
    Rect r{0, 0, 1, 1};
    const Image image = Image::load(FileUtils::instance().fullPathFor(file));
    if (!image.empty()) {
        // Starts inside out so that the first opaque pixel sets all four edges. x1 stays -1 when
        // there is none.
        int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (image.rgba[std::size_t(y * image.width + x) * 4 + 3] < 16) continue;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
        }
        if (x1 >= 0) {
            const float w = float(image.width), h = float(image.height);
            // Rows are counted from the top and the result from the bottom. In a picture 50 high
            // with opaque rows 10 to 29, y is 1 - 30 / 50 = 0.4 and the height 20 / 50 = 0.4. The
            // + 1 is there because the last row and column are themselves opaque.
            r = {float(x0) / w, 1 - float(y1 + 1) / h, float(x1 + 1 - x0) / w, float(y1 + 1 - y0) / h};
        }
    }
    known[file] = r;
    return r;
}

// What a sprite shows of its box: its picture's opaque part (mirrored when it is flipped).
Rect shownBox(const Json& n, const Rect& box) {
    const std::string image = n.value("image", "");
    // Only sprites are trimmed; a button, menu item, label or drawing counts with its whole box.
    if (image.empty() || n["type"] != "Sprite") return box;
    Rect f = opaqueFraction(image);
    // An opaque part from 0.1 to 0.4 lands at 0.6 to 0.9 when mirrored, so the new origin is 1
    // minus the old far edge. The width stays.
    if (n.value("flipX", false)) f.origin.x = 1 - f.maxX();
    if (n.value("flipY", false)) f.origin.y = 1 - f.maxY();
    return {box.minX() + f.minX() * box.size.width, box.minY() + f.minY() * box.size.height,
            f.size.width * box.size.width, f.size.height * box.size.height};
}

// Boxes that do not meet give a size of 0, never a negative one; checkLayout() counts on this to
// leave out what is clipped away.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.minX(), b.minX()), y0 = std::max(a.minY(), b.minY());
    const float x1 = std::min(a.maxX(), b.maxX()), y1 = std::min(a.maxY(), b.maxY());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// Every node the renderer would draw, outside the settings overlay, in draw order, its box cut to
// the window of any clipping scroll view around it (a strip's tiles slide under its edges).
void collectDrawn(const Json& n, std::vector<Json>& out, const Rect& clip = {-1e6f, -1e6f, 2e6f, 2e6f}) {
    if (n["class"] == "Setting_panel") return;
    // The condition covers this node alone. Children are visited either way, since a plain node
    // that draws nothing can hold sprites.
    if (n["inView"].get<bool>() && kDrawnTypes.count(n["type"].get<std::string>())) {
        Json cut = n;
        const Rect box = intersection(shownBox(n, boxOf(n)), clip);
        // From here on boxOf() on the copy gives the visible part, not the node's full box. The
        // children are dropped because those that draw get entries of their own.
        cut["box"] = Json::array({box.minX(), box.minY(), box.size.width, box.size.height});
        cut.erase("children");
        out.push_back(std::move(cut));
    }
    // Narrows the clip for the children only. A scroll view inside another is cut to both windows.
    const Rect inner = n["type"] == "ScrollView" ? intersection(clip, boxOf(n)) : clip;
    for (const auto& k : n["children"]) collectDrawn(k, out, inner);
}

// Depth first, the first match in view, or nullptr. The pointer leads into the tree passed in, so
// that tree has to outlive it.
const Json* findImage(const Json& n, const std::string& image) {
    if (n.value("image", "") == image && n["inView"].get<bool>()) return &n;
    for (const auto& k : n["children"]) {
        if (const Json* f = findImage(k, image)) return f;
    }
    return nullptr;
}

/// What a screen declares about its layout.
struct ScreenRules {
    /// Pictures that stand on the board around the phone (side buttons): held to the board,
    /// clear of the phone's body.
    std::set<std::string> onTheBoard;
    /// A frame that shows only the phone's window (the run's playroom): what is drawn before it
    /// shows only through the window.
    std::string frame;
};

}  // namespace

// Base of the tests below. A test opens an activity, brings it to a state and calls checkLayout()
// with a name for it; that turns the running scene into JSON, finds the phone in it and measures
// the drawn nodes against it. The test's name and the state also name the optional picture.
class LayoutTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // TIARA_LAYOUT_SHOTS=DIR writes a picture of every state checked, to look at
        if (const char* dir = std::getenv("TIARA_LAYOUT_SHOTS")) {
            shotDir_ = dir;
            // Without the variable renderer_ stays null and shoot() returns at once; the checks
            // themselves do not depend on it.
            renderer_ = installOffscreenRenderer();
        }
    }

    void shoot(const std::string& state) {
        if (!renderer_) return;
        // "CakeFromPaintingToEating" with "a plain cake" becomes
        // CakeFromPaintingToEating_a_plain_cake.png. States of one test that differ only in
        // punctuation would share a file, so give each its own words.
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name() + std::string("-") + state;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        }
        drawScreenFrame(*renderer_).savePng(shotDir_ + "/" + name + ".png");
    }

    /// Fails for every drawn node of the running screen that lies outside the phone's screen,
    /// or (for the screen's board pieces) on the phone's body.
    void checkLayout(const std::string& state, const ScreenRules& rules = {}) {
        SCOPED_TRACE(state);
        shoot(state);
        Scene* scene = Director::instance().getRunningScene();
        ASSERT_NE(scene, nullptr);
        const Json tree = Json::parse(tiara::nodeJson(*scene));
        Rect screenArea, body;
        if (const Json* phone = findImage(tree, "phone.png")) {
            const Rect frame = boxOf(*phone);
            const Vec2 phoneAt{frame.midX(), frame.midY()};
            // The phone can stand in more than one place. Within half a unit of kPhoneAt the
            // screen area is the one around kScreenAt, otherwise the default one. The body follows
            // the phone's measured centre in both cases.
            const bool centred = std::abs(phoneAt.x - phonelayout::kPhoneAt.x) < 0.5f &&
                                 std::abs(phoneAt.y - phonelayout::kPhoneAt.y) < 0.5f;
            screenArea = centred ? phoneScreenArea(phonelayout::kScreenAt) : phoneScreenArea();
            body = phoneBodyArea(phoneAt);
        } else {
            // the run's own phone and the glass over its window
            const Json* runPhone = findImage(tree, "Run_Phone.png");
            const Json* glass = findImage(tree, "Run_screen_up.png");
            // Both are needed, as they are dereferenced next. An ASSERT in this helper ends only
            // the check; the test goes on with its next step.
            ASSERT_TRUE(runPhone && glass) << "no phone in view";
            screenArea = boxOf(*glass);
            body = boxOf(*runPhone);
        }
        std::vector<Json> drawn;
        collectDrawn(tree, drawn);
        std::size_t first = 0;
        // Finds the last drawn node that shows the frame picture and starts measuring after it.
        // With the frame at index 30, first is 31. When no rule names a frame, or it is not drawn,
        // measuring starts at the first node.
        for (std::size_t i = 0; i < drawn.size() && !rules.frame.empty(); ++i) {
            if (drawn[i].value("image", "") == rules.frame) first = i + 1;
        }
        for (std::size_t i = first; i < drawn.size(); ++i) {
            const Json& n = drawn[i];
            const std::string image = n.value("image", "");
            if (kBehindThePhone.count(image)) continue;
            const Rect box = boxOf(n);
            // A piece scrolled wholly out of its window has been cut to nothing and shows nothing.
            // Its leftover position must not be judged.
            if (box.size.width <= 0 || box.size.height <= 0) continue;
            if (rules.onTheBoard.count(image)) {
                EXPECT_FALSE(overlaps(box, body)) << describe(n) << " lies on the phone's body " << describe(body);
            } else {
                EXPECT_TRUE(inside(box, screenArea)) << describe(n) << " is not inside the screen " << describe(screenArea);
            }
        }
    }

    static Vec2 centreOf(const Node* n) {
        const Rect box = n->getBoundingBox();
        const Vec2 local{box.midX(), box.midY()};
        // getBoundingBox() is in the parent's coordinates, so the parent does the conversion; a
        // node without one is used as it is.
        return n->getParent() ? n->getParent()->convertToWorldSpace(local) : local;
    }
    void tapNode(const Node* n) {
        ASSERT_NE(n, nullptr);
        tap(centreOf(n));
    }
    std::string shotDir_;
    SdlRenderer* renderer_ = nullptr;

    void dragTo(Vec2 from, Vec2 to, int steps = 10) {
        press(from);
        stepFrames(1);
        for (int i = 1; i <= steps; ++i) {
            // Equal parts counted from the start, so rounding does not add up and the last move
            // lands on the target before the release. From x 0 to 100 in 10 steps the finger stops
            // at 10, 20 and so on, one frame each.
            move(from + (to - from) * (float(i) / float(steps)));
            stepFrames(1);
        }
        release(to);
        stepFrames(1);
    }
};

// The page buttons beside the phone, shared by the paged activities. No frame is named, so
// measuring starts with the first drawn node.
const ScreenRules kPagerOnTheBoard{{"nextbtn.png", "prevbtn.png"}, {}};

TEST_F(LayoutTest, EveryPlainActivityStaysOnItsScreen) {
    // activities whose start, and whatever plays by itself for a while, is their layout
    for (const int entry : {3, 5, 7, 11, 17, 18, 19, 21, 23, 24, 25, 26, 27, 28}) {
        openActivity(entry);
        advance(0.5);
        checkLayout("entry " + std::to_string(entry) + " at the start");
        advance(4.0);
        checkLayout("entry " + std::to_string(entry) + " after 4.5 s");
    }
}

TEST_F(LayoutTest, SurpriseEggUntilTheToyIsOut) {
    auto* eggs = openActivity<Surprise>(5);
    ASSERT_NE(eggs, nullptr);
    advance(1.0);
    // Taps until the toy shows, at most 20 times, so that an egg that does not open ends in the
    // ASSERT below and not in an endless loop.
    for (int i = 0; i < 20 && !(eggs->toy() && eggs->toy()->isVisible()); ++i) {
        tap(Surprise::kCentre);
        advance(1.0);
        checkLayout("tap " + std::to_string(i + 1));
    }
    ASSERT_TRUE(eggs->toy() && eggs->toy()->isVisible()) << "the toy came out";
    advance(1.0);
    checkLayout("the toy and the shelf");
}

TEST_F(LayoutTest, MemoryCardsRoundByRound) {
    auto* memory = openActivity<Memory_View>(7);
    ASSERT_NE(memory, nullptr);
    for (int round = 1; round <= 3; ++round) {
        advance(2.0);
        // Looked up anew each round: the pointer from before would dangle if the next round had
        // come up in a new scene.
        memory = screen<Memory_View>();
        ASSERT_NE(memory, nullptr);
        const std::string name = std::to_string(memory->cardCount()) + " cards";
        checkLayout(name);
        // turn the cards two by two, pairs by their faces
        std::map<std::string, std::vector<Sprite*>> byFace;
        for (Sprite* card : memory->cards()) {
            // Cards with the same face file form a pair. A card without a face is left out, and
            // the count of pairs below then comes up short.
            auto* face = dynamic_cast<Sprite*>(card->getChildByTag(Memory_View::kFaceTag));
            if (face) byFace[face->getFileName()].push_back(card);
        }
        for (auto& [face, pair] : byFace) {
            for (Sprite* card : pair) {
                // 0.6 s after each card and 1 s more after each pair, so the next tap does not
                // come while cards are still turning.
                tapNode(card);
                advance(0.6);
            }
            advance(1.0);
        }
        EXPECT_EQ(memory->pairsFound() * 2, memory->cardCount()) << name;
        checkLayout(name + " all found");
        advance(4.0);
    }
}

TEST_F(LayoutTest, PagedActivitiesStayOnTheirScreenOnEveryPage) {
    for (const int entry : {4, 6, 22}) {
        openActivity(entry);
        advance(1.0);
        ScreenRules rules = kPagerOnTheBoard;
        if (entry == 4) rules.onTheBoard.insert({"deletebtn.png", "eraserbtn.png", "undobtn.png", "magicfillbtn.png"});
        for (int page = 1; page <= 10; ++page) {
            checkLayout("entry " + std::to_string(entry) + " page " + std::to_string(page), rules);
            // the next button stands at the right of the phone on every paged activity
            tap({700, 509});
            advance(1.5);
        }
    }
}

TEST_F(LayoutTest, ToyPhoneInEveryState) {
    auto* phone = openActivity<BabyPhone>(1);
    ASSERT_NE(phone, nullptr);
    advance(0.5);
    checkLayout("at rest");
    for (int k = 1; k <= 10; ++k) {
        tapNode(phone->key(k == 10 ? 11 : k));
        advance(0.3);
    }
    checkLayout("eight characters typed and more");
    tapNode(phone->callButton());
    advance(0.5);
    checkLayout("dialling");
    advance(2.5);
    checkLayout("talking");
    tapNode(phone->hangUpButton());
    advance(12.0);
    // she calls: the phone rocks; its content rocks with it, so it is measured upright
    phone->phoneLayer()->stopAllActions();
    // The actions are stopped first, since a rocking still running could turn the layer again
    // after this.
    phone->phoneLayer()->setRotation(0);
    checkLayout("ringing");
    tapNode(phone->answerButton());
    advance(0.5);
    checkLayout("answered");
}

TEST_F(LayoutTest, DressUpFromFirstChoiceToTheBanner) {
    auto* dress = openActivity<DressUp>(2);
    ASSERT_NE(dress, nullptr);
    advance(1.5);
    checkLayout("dresses offered");
    for (const DressUp::Kind kind : {DressUp::Dress, DressUp::Wand, DressUp::Crown}) {
        tapNode(dress->thumbnail(kind, 3));
        advance(2.5);
        checkLayout("after choosing " + std::to_string(int(kind)));
    }
    advance(3.0);
    checkLayout("dressed, banner shown");
}

TEST_F(LayoutTest, MessageChatWithTheKeyboardOpenOnEveryPage) {
    auto* chat = openActivity<Message_View>(8);
    ASSERT_NE(chat, nullptr);
    advance(4.0);
    checkLayout("the prince's first message");
    tap({384, 300});
    advance(1.0);
    for (int page = 1; page <= Message_View::kLastPage; ++page) {
        checkLayout("keyboard page " + std::to_string(page));
        tapNode(chat->nextButton());
        advance(0.6);
    }
    // The next button has been pressed once more after the last page was checked, so the page is
    // asked for and not assumed. If page() were 2 with 10 to a page, this would tap emoji 21.
    tapNode(chat->keyboardEmoji(chat->page() * Message_View::kPerPage + 1));
    advance(2.0);
    checkLayout("answered");
}

TEST_F(LayoutTest, JigsawOnEveryPictureFromTrayToFinishedPicture) {
    for (int picture = 1; picture <= Puzzle::kPictures; ++picture) {
        // The screen takes its picture from this global, so it is set before the screen is opened.
        puzzle_number = picture;
        auto* view = openActivity<Puzzle>(9);
        ASSERT_NE(view, nullptr);
        advance(1.0);
        const std::string name = "picture " + std::to_string(picture);
        checkLayout(name + " on the tray", kPagerOnTheBoard);
        // Shows all four pieces at once, so that each can be picked up without waiting for the
        // game to bring it out.
        for (int k = 4; k >= 1; --k) view->loosePiece(k)->setVisible(true);
        for (int k = 4; k >= 1; --k) dragTo(centreOf(view->loosePiece(k)), Puzzle::target(picture, k));
        ASSERT_EQ(view->placedCount(), 4) << name;
        advance(0.5);
        checkLayout(name + " finished", kPagerOnTheBoard);
    }
}

TEST_F(LayoutTest, ACarriedJigsawPieceFloatsAboveTheSideButtons) {
    puzzle_number = 1;
    auto* view = openActivity<Puzzle>(9);
    ASSERT_NE(view, nullptr);
    advance(1.0);
    // Place in draw order of the first node in view with this picture, -1 when there is none. A
    // higher number is drawn later and so lies on top.
    auto drawnAt = [&](const std::string& image) {
        const Json tree = Json::parse(tiara::nodeJson(*Director::instance().getRunningScene()));
        std::vector<Json> drawn;
        collectDrawn(tree, drawn);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
            if (drawn[i].value("image", "") == image) return int(i);
        }
        return -1;
    };
    const Vec2 from = centreOf(view->loosePiece(4));
    press(from);
    stepFrames(1);
    for (int i = 1; i <= 10; ++i) {
        // (700, 509) is where the next button stands. The finger stays down, so the order is read
        // while the piece is carried.
        move(from + (Vec2{700, 509} - from) * (float(i) / 10));
        stepFrames(1);
    }
    ASSERT_EQ(view->selectedPiece(), 4);
    EXPECT_GT(drawnAt("puzzle1piece4.png"), drawnAt("nextbtn.png")) << "the piece is drawn over the button";
    release({700, 509});
    stepFrames(2);
    EXPECT_EQ(view->loosePiece(4)->getPosition(), view->trayPosition(4)) << "back on the tray";
}

TEST_F(LayoutTest, SlidingTilesOnEveryPicture) {
    for (int picture = 1; picture <= BoxPuzzle::kPictures; ++picture) {
        BoxPuzzleNo = picture;
        auto* view = openActivity<BoxPuzzle>(16);
        ASSERT_NE(view, nullptr);
        advance(1.0);
        checkLayout("picture " + std::to_string(picture));
    }
}

TEST_F(LayoutTest, ConnectTheDotsOnEveryPictureAndItsRevealedPicture) {
    auto* dots = openActivity<ConnectDots>(20);
    ASSERT_NE(dots, nullptr);
    for (int picture = 1; picture <= 10; ++picture) {
        advance(1.0);
        dots = screen<ConnectDots>();
        ASSERT_NE(dots, nullptr);
        const std::string name = "picture " + std::to_string(dots->pictureNumber());
        checkLayout(name + " dots", kPagerOnTheBoard);
        // The dots are in the board's own coordinates, so each one is converted before it is
        // touched. The reference belongs to this screen and is not used after the long wait at the
        // end.
        const auto& path = dots->path();
        ASSERT_FALSE(path.empty());
        const Vec2 first = dots->board()->convertToWorldSpace(path.front());
        press(first);
        stepFrames(1);
        // One stroke without lifting the finger, six moves a segment: a path of 5 dots has 4
        // segments and takes 24 moves. Starts at 1 because each segment begins at the dot before.
        for (std::size_t i = 1; i < path.size(); ++i) {
            const Vec2 from = dots->board()->convertToWorldSpace(path[i - 1]);
            const Vec2 to = dots->board()->convertToWorldSpace(path[i]);
            for (int s = 1; s <= 6; ++s) {
                move(from + (to - from) * (float(s) / 6));
                stepFrames(1);
            }
        }
        release(dots->board()->convertToWorldSpace(path.back()));
        advance(1.0);
        EXPECT_TRUE(dots->isSolved()) << name;
        checkLayout(name + " revealed", kPagerOnTheBoard);
        advance(7.0);
    }
}

TEST_F(LayoutTest, ScratchEveryCoverAndPicture) {
    auto* view = openActivity<Scracht_view>(10);
    ASSERT_NE(view, nullptr);
    advance(1.0);
    checkLayout("the first picture");
    for (int i = 1; i <= Scracht_view::kPictures; ++i) {
        // Runs through the values 2, 3, 1 and again, so that each press asks for another cover
        // than the last one.
        const auto mode = Scracht_view::Mode(1 + i % 3);
        tapNode(view->modeButton(mode));
        advance(1.0);
        checkLayout("cover " + std::to_string(int(mode)) + " picture " + std::to_string(view->pictureCounter()));
    }
}

TEST_F(LayoutTest, EveryInstrumentAndThePianoPlayingASong) {
    auto* view = openActivity<Instrument>(12);
    ASSERT_NE(view, nullptr);
    for (int i = 1; i <= 5; ++i) {
        advance(1.5);
        checkLayout("instrument " + std::to_string(view->instrument()), kPagerOnTheBoard);
        if (view->instrument() == Instrument::kPiano) {
            tapNode(view->pianoButton(1));
            advance(1.0);
            checkLayout("the piano playing its first song", kPagerOnTheBoard);
        }
        tapNode(view->nextButton());
    }
}

TEST_F(LayoutTest, CastleOnEverySetAndDone) {
    auto* view = openActivity<CastleMakingView>(13);
    ASSERT_NE(view, nullptr);
    advance(1.0);
    for (int set = 0; set < CastleMakingView::kSets; ++set) {
        checkLayout("set " + std::to_string(view->currentSet()));
        tapNode(view->nextButton());
        advance(1.0);
    }
    dragTo(centreOf(view->thumbnail(1)), centreOf(view->shadow(0, 1)));
    advance(1.0);
    checkLayout("a tower placed, done and delete shown");
}

TEST_F(LayoutTest, CakeFromPaintingToEating) {
    auto* cake = openActivity<CakeView>(14);
    ASSERT_NE(cake, nullptr);
    advance(1.0);
    checkLayout("a plain cake");
    dragTo(centreOf(cake->flavourThumbnail(2)), CakeView::kCakeAt);
    advance(1.0);
    checkLayout("painted, done shown");
    tapNode(cake->doneButton());
    advance(2.0);
    checkLayout("ready to eat");
}

TEST_F(LayoutTest, PrincessRunInItsWindow) {
    openActivity(15);
    // Measuring starts after Run_bg.png: nodes drawn before it may reach past the window, because
    // the frame covers them there.
    const ScreenRules rules{{}, "Run_bg.png"};
    advance(0.5);
    checkLayout("running", rules);
    tap({384, 500});
    advance(0.3);
    checkLayout("jumping", rules);
}

TEST_F(LayoutTest, PonyWhileAndAfterEachTreatAndWithThePhotoPopup) {
    auto* pony = openActivity<Unicon>(3);
    ASSERT_NE(pony, nullptr);
    advance(0.5);
    const std::pair<Sprite*, const char*> treats[] = {
        {pony->glassButton(), "the glass"}, {pony->milkButton(), "the milk"}, {pony->donutButton(), "the donut"}};
    for (const auto& [treat, name] : treats) {
        tapNode(treat);
        advance(0.8);
        checkLayout(std::string(name) + " being had");
        // Waits in half seconds, 5 s at most, and goes on as soon as the pony is free. A tap on
        // the next treat while it is busy could be lost, hence the ASSERT.
        for (int i = 0; i < 10 && pony->isBusy(); ++i) advance(0.5);
        ASSERT_FALSE(pony->isBusy()) << name;
        advance(0.5);
        checkLayout(std::string(name) + " had");
    }
    tapNode(pony->galleryButton());
    advance(1.0);
    ASSERT_TRUE(pony->isPopupOpen());
    checkLayout("the gallery before any photo");
    tapNode(pony->closeButton());
    advance(1.0);
    tapNode(pony->cameraButton());
    advance(1.0);
    ASSERT_TRUE(pony->isPopupOpen());
    ASSERT_NE(pony->photo(), nullptr);
    // the photo is the phone's screen at three quarters with clear margins around it, which the
    // tree cannot tell from a picture: the panel that frames it is what is measured
    pony->photo()->setVisible(false);
    checkLayout("the photo pop-up");
    pony->photo()->setVisible(true);
    tapNode(pony->closeButton());
    advance(1.0);
    checkLayout("the pop-up closed");
}

TEST_F(LayoutTest, FindTheGiftWithTheCupsLiftedAfterEitherPick) {
    for (const bool right : {false, true}) {
        auto* view = openActivity<Find_gift>(11);
        ASSERT_NE(view, nullptr);
        // One frame at a time, 12 * 60 = 720 at most, so that the pick comes right when guessing
        // opens.
        for (int i = 0; i < 12 * 60 && !view->guessAllowed(); ++i) stepFrames(1);
        ASSERT_TRUE(view->guessAllowed());
        const std::string name = right ? "a right pick" : "a wrong pick";
        checkLayout(name + ": waiting for it");
        // The cups count from 0 to 2. For a wrong pick the next one round is taken: gift under 2
        // gives cup 0, gift under 0 gives cup 1.
        tapNode(view->cup(right ? view->giftCup() : (view->giftCup() + 1) % 3));
        advance(0.4);
        checkLayout(name + ": the cups lifted");
        advance(1.0);
        checkLayout(name + ": a moment later");
    }
}

TEST_F(LayoutTest, LettersAndNumbersOnSeveralPages) {
    struct Board {
        int entry;
        // Each table row has to pair an entry with its own screen class, because the lambdas cast
        // without a check.
        LetterStrip* (*strip)(Node*);
        std::vector<int> pages;
    };
    const Board boards[] = {
        {17, [](Node* n) { return static_cast<Abc_View*>(n)->strip(); }, {2, 9, 13, 23, 26}},
        {18, [](Node* n) { return static_cast<Number_View*>(n)->strip(); }, {2, 7, 10, 4}},
    };
    for (const Board& board : boards) {
        Node* view = openActivity(board.entry);
        ASSERT_NE(view, nullptr);
        advance(1.7);
        for (const int page : board.pages) {
            bringIntoView(board.strip(view), page);
            tapTile(board.strip(view), page);
            advance(0.6);
            checkLayout("entry " + std::to_string(board.entry) + " page " + std::to_string(page));
        }
    }
}

TEST_F(LayoutTest, CountingAfterTheRightAnswer) {
    for (int question = 1; question <= 3; ++question) {
        // Only the first question opens the activity; the later ones are met on the screen that is
        // running after the 4 s wait.
        auto* view = question == 1 ? openActivity<CountObject>(19) : screen<CountObject>();
        ASSERT_NE(view, nullptr);
        advance(1.5);
        // Buttons are indexed from 0 and answers from 1: for 4 objects the button at index 3 is
        // tapped.
        tapNode(view->numberButtons()[std::size_t(view->objectCount() - 1)]);
        advance(0.5);
        checkLayout(std::to_string(view->objectCount()) + " counted, the right answer");
        advance(4.0);
    }
}

TEST_F(LayoutTest, SumsAfterTheRightAnswer) {
    for (const int entry : {23, 24, 25, 26}) {
        auto* view = openActivity<Math_View>(entry);
        ASSERT_NE(view, nullptr);
        advance(1.0);
        tapNode(view->optionButtons()[std::size_t(view->question().correct - 1)]);
        advance(0.5);
        checkLayout("entry " + std::to_string(entry) + " the right answer");
    }
}

TEST_F(LayoutTest, MatchingBoardsMidWayAndAllMatched) {
    // how far a right piece's tag lies from its left partner's, per board
    for (const auto& [entry, offset] : {std::pair{21, 32}, std::pair{27, 100}, std::pair{28, 100}}) {
        auto* board = openActivity<PairMatchingBoard>(entry);
        ASSERT_NE(board, nullptr);
        advance(0.5);
        const std::string name = "entry " + std::to_string(entry);
        const auto& left = board->leftPieces();
        const auto& right = board->rightPieces();
        for (const auto& piece : left) {
            // With an offset of 32 a left piece tagged 5 belongs to the right piece tagged 37.
            // offset is captured as a copy by name because not all compilers let a lambda take a
            // structured binding by reference.
            const auto partner = std::find_if(right.begin(), right.end(), [&, offset = offset](const auto& r) {
                return r.hit->getTag() - piece.hit->getTag() == offset;
            });
            ASSERT_NE(partner, right.end()) << name;
            dragTo(centreOf(piece.hit), centreOf(partner->hit), 2);
            advance(0.25);
            if (board->matchedPairs() == 1) checkLayout(name + " one pair matched");
        }
        ASSERT_EQ(board->matchedPairs(), int(left.size())) << name;
        advance(0.5);
        checkLayout(name + " all matched, celebrating");
    }
}
