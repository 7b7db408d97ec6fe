// The three boards that join pieces with a line: missing letter (28), letter matching (21) and
// number to word (27). Shared behaviour runs over all three; content tests follow per board.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <typeinfo>

#include "learning/ABCDSequence.h"
#include "learning/MachingAbcd.h"
#include "learning/NumberToWord.h"
#include "common/PairMatchingBoard.h"
#include "QuizTestSupport.h"

using namespace engine;
using Piece = PairMatchingBoard::Piece;

namespace {

// Orange is the line that stays between a matched pair; red is the one that follows the finger
// during a drag.
constexpr Color4F kOrange{1, 0.5f, 0, 1};
constexpr Color4F kRed{1, 0, 0, 1};

// The right tag is 200 plus the letter's character code, so N, code 78, has tag 278 and 278 - 264
// = 14 gives AlphaVocal14.mp3, N being the 14th letter.
std::string abcdVoice(const Piece&, const Piece& right) {
    return "AlphaVocal" + std::to_string(right.hit->getTag() - 264) + ".mp3";
}
// The left tag is 100 plus the number, so tag 107 gives Number_7.mp3.
std::string numberVoice(const Piece& left, const Piece&) {
    return "Number_" + std::to_string(left.hit->getTag() - 100) + ".mp3";
}
// An empty name means that the board speaks nothing for a pair, and the tests then leave the voice
// out of the expected sounds.
std::string noVoice(const Piece&, const Piece&) { return {}; }

struct BoardCase;
// GoogleTest finds this function through the type of its argument and uses it to show a failing
// parameter by name; without it the struct would be printed as raw bytes.
void PrintTo(const BoardCase& c, std::ostream* os);

struct BoardCase {
    const char* name;
    int entry;
    int pairs;
    int offset;                          // right tag - left tag of a pair
    bool panels;                         // panels bounce and the drop target turns "selected"
    // Takes the left piece first and the right piece second, whichever side the drag began on.
    std::string (*voice)(const Piece&, const Piece&);
};

void PrintTo(const BoardCase& c, std::ostream* os) { *os << c.name; }

// The offsets follow from how each board tags its pieces: 178 pairs with 278, 'A' (65) with 'a'
// (97), and 110 with 210.
const BoardCase kBoards[] = {
    {"MissingLetter", 28, 4, 100, true, abcdVoice},
    {"LetterMatching", 21, 5, 32, false, noVoice},
    {"NumberToWord", 27, 4, 100, true, numberVoice},
};

class MatchingBoardTest : public QuizTest, public ::testing::WithParamInterface<BoardCase> {
protected:
    // Opens the board through its base class, so one set of tests can run over the three kinds.
    // The log is emptied last, so sounds made while opening do not count.
    PairMatchingBoard* open() {
        auto* b = openActivity<PairMatchingBoard>(GetParam().entry);
        EXPECT_NE(b, nullptr);
        if (b) {
            EXPECT_EQ(int(b->leftPieces().size()), GetParam().pairs);
            EXPECT_EQ(int(b->rightPieces().size()), GetParam().pairs);
        }
        audio().clear();
        return b;
    }
    static Vec2 at(const Piece& p) { return worldPos(p.hit); }
    /// Index (0-based) of the right piece that belongs to left piece i.
    static int partnerOf(PairMatchingBoard* b, int i) {
        // Pieces belong together by tag alone, not by place in the lists: with offset 100, left
        // tag 178 looks for right tag 278. Callers use the result as an index straight away, so
        // they rely on each left piece having a partner.
        for (int k = 0; k < int(b->rightPieces().size()); ++k) {
            if (b->rightPieces()[k].hit->getTag() - b->leftPieces()[i].hit->getTag() == GetParam().offset) return k;
        }
        return -1;
    }
    static std::vector<DrawNode*> pairLines(PairMatchingBoard* b) {
        std::vector<DrawNode*> out;
        for (const auto& child : b->board()->getChildren()) {
            auto* line = dynamic_cast<DrawNode*>(child.get());
            // The drag line is a DrawNode on the same board, so it is left out; the rest are the
            // lines left behind by matched pairs.
            if (line && line != b->dragLine()) out.push_back(line);
        }
        return out;
    }
    // Whether a piece is free or matched is held in the opacity of its `state` node, so no other
    // field has to be read.
    static bool isFree(const Piece& p) { return p.state->getOpacity() == PairMatchingBoard::kFree; }
    static bool isMatched(const Piece& p) { return p.state->getOpacity() == PairMatchingBoard::kMatched; }
    // Where the touched node is not a sprite there is no texture to name, and the fixed word
    // "label" is returned instead.
    static std::string textureOf(const Piece& p) {
        auto* s = dynamic_cast<Sprite*>(p.hit);
        return s ? s->getFileName() : std::string("label");
    }
    /// Joins every pair from the left, in order; returns right after the last release.
    void matchAll(PairMatchingBoard* b) {
        for (int i = 0; i < GetParam().pairs; ++i) {
            dragAndLook(at(b->leftPieces()[i]), at(b->rightPieces()[partnerOf(b, i)]));
            // The pause lets one match finish before the next drag begins. It is skipped after the
            // last pair, so the caller can look at the celebration as it starts.
            if (i + 1 < GetParam().pairs) advance(0.25);
        }
    }
};

TEST_P(MatchingBoardTest, RightPairFromTheLeftLeavesAnOrangeLine) {
    auto* b = open();
    ASSERT_NE(b, nullptr);
    const Piece start = b->leftPieces()[1];
    const Piece target = b->rightPieces()[partnerOf(b, 1)];

    // The drag is done in single steps with a frame after each, so that the state in the middle of
    // it can be read.
    press(at(start));
    stepFrames(1);
    EXPECT_EQ(b->dragSide(), 1);
    // Selected pieces are counted from 1, so index 1 reads as 2, and 0 is kept for no selection.
    EXPECT_EQ(b->selectedPiece(), 2);
    EXPECT_EQ(start.hit->getNumberOfRunningActions() > 0, GetParam().panels);  // the press bounce
    Vec2 finger = (at(start) + at(target)) * 0.5f;
    move(finger);
    stepFrames(1);
    // the red drag line runs from the piece to the finger, and the probe follows the finger
    ASSERT_EQ(b->dragLine()->segments().size(), 1u);
    EXPECT_EQ(b->dragLine()->segments()[0].color, kRed);
    // The line starts at the piece's own position, not at the exact point of the touch. Both ends
    // are compared without conversion, so board and world coordinates have to agree here.
    EXPECT_EQ(b->dragLine()->segments()[0].from, start.hit->getPosition());
    EXPECT_EQ(b->dragLine()->segments()[0].to, finger);
    EXPECT_FLOAT_EQ(b->dragLine()->segments()[0].radius, 10.0f);
    EXPECT_EQ(worldPos(b->probe()), finger);
    EXPECT_FALSE(b->probe()->isVisible());

    move(at(target));
    stepFrames(1);
    release(at(target));
    stepFrames(1);

    EXPECT_TRUE(isMatched(start));
    EXPECT_TRUE(isMatched(target));
    // The release must count the pair and also clear the selection, the side and the red line, or
    // the next drag would begin from stale state.
    EXPECT_EQ(b->matchedPairs(), 1);
    EXPECT_EQ(b->selectedPiece(), 0);
    EXPECT_EQ(b->dragSide(), 0);
    EXPECT_TRUE(b->dragLine()->segments().empty());
    auto lines = pairLines(b);
    ASSERT_EQ(lines.size(), 1u);
    ASSERT_EQ(lines[0]->segments().size(), 1u);
    EXPECT_EQ(lines[0]->segments()[0].color, kOrange);
    EXPECT_EQ(lines[0]->segments()[0].from, start.hit->getPosition());
    EXPECT_EQ(lines[0]->segments()[0].to, target.hit->getPosition());

    // from the left, the voice comes before the chime; the drop target takes the selected look
    std::vector<std::string> expected{"Tap_Sound.mp3"};
    // For tag 278 this puts AlphaVocal14.mp3 between the tap and the chime; on the board without a
    // voice the tap and the chime stand alone.
    if (auto v = GetParam().voice(start, target); !v.empty()) expected.push_back(v);
    expected.push_back("right_answer.mp3");
    EXPECT_EQ(effectsNow(), expected);
    if (GetParam().panels) {
        // The new look goes to the piece that was dropped on, not to the one that was dragged.
        EXPECT_EQ(textureOf(target), "Maching_Panel_selected.png");
        EXPECT_EQ(textureOf(start), "Maching_Panel.png");
    }
}

TEST_P(MatchingBoardTest, RightPairFromTheRightCountsTheSame) {
    auto* b = open();
    ASSERT_NE(b, nullptr);
    // The same kind of pair is joined the other way round: the drag begins at the partner of left
    // piece 2 and ends on that left piece.
    const int k = partnerOf(b, 2);
    const Piece start = b->rightPieces()[k];
    const Piece target = b->leftPieces()[2];

    dragTo(at(start), at(target));

    EXPECT_TRUE(isMatched(start));
    EXPECT_TRUE(isMatched(target));
    EXPECT_EQ(b->matchedPairs(), 1);
    ASSERT_EQ(pairLines(b).size(), 1u);
    // The stored line keeps the direction of the drag, so here it begins at the right piece.
    EXPECT_EQ(pairLines(b)[0]->segments()[0].from, start.hit->getPosition());
    EXPECT_EQ(pairLines(b)[0]->segments()[0].to, target.hit->getPosition());
    std::vector<std::string> expected{"Tap_Sound.mp3", "right_answer.mp3"};
    // From this side the chime comes first and the voice after it. The arguments are swapped
    // because `target` is now the left piece.
    if (auto v = GetParam().voice(target, start); !v.empty()) expected.push_back(v);
    EXPECT_EQ(effectsNow(), expected);
    if (GetParam().panels) {
        EXPECT_EQ(textureOf(target), "Maching_Panel_selected.png");
        EXPECT_EQ(textureOf(start), "Maching_Panel.png");
    }
}

TEST_P(MatchingBoardTest, WrongDropFarBuzzesAndLeavesBothFree) {
    auto* b = open();
    ASSERT_NE(b, nullptr);
    // The step to the next index wraps round: with 4 pairs and the partner at 3 it gives 0. With
    // more than one pair it can never be the partner itself.
    const int wrong = (partnerOf(b, 0) + 1) % GetParam().pairs;
    dragTo(at(b->leftPieces()[0]), at(b->rightPieces()[wrong]));

    EXPECT_EQ(effectsNow(), (std::vector<std::string>{"Tap_Sound.mp3", "wrong_answer.mp3"}));
    EXPECT_TRUE(isFree(b->leftPieces()[0]));
    EXPECT_TRUE(isFree(b->rightPieces()[wrong]));
    EXPECT_EQ(b->matchedPairs(), 0);
    EXPECT_TRUE(b->dragLine()->segments().empty());
    EXPECT_TRUE(pairLines(b).empty());
    EXPECT_EQ(b->selectedPiece(), 0);

    // a drop on nothing, far from the start, buzzes too (from either side)
    audio().clear();
    // The highest right row is at y 750, so a drop at y 900 is 150 units above it and a long way
    // from the start of the drag.
    dragTo(at(b->rightPieces()[0]), {384, 900});
    EXPECT_EQ(effectsNow(), (std::vector<std::string>{"Tap_Sound.mp3", "wrong_answer.mp3"}));
}

TEST_P(MatchingBoardTest, ReleaseNearTheStartIsSilent) {
    auto* b = open();
    ASSERT_NE(b, nullptr);
    // a plain tap: the tap sound only
    tap(at(b->leftPieces()[0]));
    advance(0.3);
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"Tap_Sound.mp3"});

    // a short drag that ends 30 units from the start, on no partner: no buzzer
    audio().clear();
    // Distance from the start decides whether a failed drop buzzes: 30 units stays silent, while
    // the far drops in the test before this one do not.
    dragTo(at(b->rightPieces()[1]), at(b->rightPieces()[1]) + Vec2{-30, 0});
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"Tap_Sound.mp3"});
    EXPECT_TRUE(isFree(b->rightPieces()[1]));
    EXPECT_EQ(b->matchedPairs(), 0);
}

TEST_P(MatchingBoardTest, DropOverTwoPiecesSearchesOnlyFromTheRight) {
    auto* b = open();
    ASSERT_NE(b, nullptr);
    const int n = GetParam().pairs;

    // two right pieces in neighbouring rows; the one with the lower index is hit first
    int lower = -1, higher = -1;
    for (int i = 0; i < n && lower < 0; ++i) {
        for (int j = i + 1; j < n; ++j) {
            // Neighbouring rows are 120 apart on the panel boards and 110 on the letter board,
            // while two rows apart is at least 220. A limit of 130 therefore accepts neighbours
            // only.
            float gap = std::abs(at(b->rightPieces()[i]).y - at(b->rightPieces()[j]).y);
            // "Lower" and "higher" refer to the index in the list, which sets the order of the
            // search, and not to the height on the screen.
            if (gap < 130) { lower = i; higher = j; break; }
        }
    }
    ASSERT_GE(lower, 0);
    Vec2 between = (at(b->rightPieces()[lower]) + at(b->rightPieces()[higher])) * 0.5f;
    // Confirms that a 40 by 40 square around the drop point reaches the piece with the lower
    // index. Otherwise the miss below could come from touching nothing, and would prove nothing
    // about the search order.
    ASSERT_TRUE(b->rightPieces()[lower].hit->getBoundingBox().intersectsRect(
        Rect(between - Vec2{20, 20}, Size{40, 40})));
    int leftOfHigher = -1;
    // Looks the pairing up backwards, to find the left piece whose partner is the right piece with
    // the higher index.
    for (int i = 0; i < n; ++i) if (partnerOf(b, i) == higher) leftOfHigher = i;

    // from the left: the first right piece under the probe is the wrong one, so it is a miss
    dragTo(at(b->leftPieces()[leftOfHigher]), between);
    EXPECT_EQ(b->matchedPairs(), 0);
    EXPECT_EQ(countEffect("wrong_answer.mp3"), 1);
    advance(0.3);

    // from the right: the left pieces 1 and 2 stand in neighbouring rows; the partner of
    // left piece 2 dropped between them is found although piece 1 is under the probe first
    audio().clear();
    Vec2 betweenLeft = (at(b->leftPieces()[0]) + at(b->leftPieces()[1])) * 0.5f;
    dragTo(at(b->rightPieces()[partnerOf(b, 1)]), betweenLeft);
    EXPECT_EQ(b->matchedPairs(), 1);
    EXPECT_TRUE(isMatched(b->leftPieces()[1]));
    EXPECT_TRUE(isFree(b->leftPieces()[0]));
}

TEST_P(MatchingBoardTest, MatchedPieceCannotStartADrag) {
    auto* b = open();
    ASSERT_NE(b, nullptr);
    dragTo(at(b->leftPieces()[0]), at(b->rightPieces()[partnerOf(b, 0)]));
    advance(0.3);
    audio().clear();
    // The drag starts on the matched right piece and ends on a free left one. Not even the tap
    // sound may play, which shows that the drag was refused at the press and not at the drop.
    dragTo(at(b->rightPieces()[partnerOf(b, 0)]), at(b->leftPieces()[1]));
    EXPECT_TRUE(effectsNow().empty());
    EXPECT_EQ(b->matchedPairs(), 1);
    EXPECT_EQ(pairLines(b).size(), 1u);
}

TEST_P(MatchingBoardTest, LastPairCelebratesThenTheNextSetFollows) {
    auto* b = open();
    ASSERT_NE(b, nullptr);
    // `open` returns a base pointer, but typeid on the object gives its real class. The type_info
    // lives as long as the program, so the reference can still be compared after this board has
    // been replaced.
    const std::type_info& kind = typeid(*b);
    matchAll(b);
    EXPECT_EQ(b->matchedPairs(), GetParam().pairs);
    EXPECT_EQ(int(pairLines(b).size()), GetParam().pairs);
    // The clap belongs to the whole set and plays once, while the chime plays once for each pair.
    EXPECT_EQ(countEffect("effect_clap.mp3"), 1);
    EXPECT_EQ(countEffect("right_answer.mp3"), GetParam().pairs);
    EXPECT_EQ(burstCount(b), 4);
    advance(0.25);

    // nothing answers any more
    audio().clear();
    for (const auto& p : b->leftPieces()) dragTo(at(p), {384, 900});
    EXPECT_TRUE(effectsNow().empty());

    // 3 s after the last pair the tiled fade starts; 1 s later a fresh set runs
    advance(2.0);
    // 0.25 + 2.0 = 2.25 s of waiting, plus the time the drags above took, must stay under the 3 s
    // delay.
    EXPECT_EQ(screen<PairMatchingBoard>(), b);
    advance(1.2);
    // 3.45 s of waiting plus the drags is past the 3 s delay but still inside the 1 s fade; the
    // next 1.2 s ends it.
    EXPECT_TRUE(Director::instance().isInTransition());
    advance(1.2);
    auto* next = screen<PairMatchingBoard>();
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(Director::instance().isInTransition());
    // The next set must come from the same kind of board, not just from some board with pairs.
    EXPECT_EQ(typeid(*next), kind);
    EXPECT_EQ(next->matchedPairs(), 0);
}

// The generator gives each case its board's name in the test list in place of a bare index.
INSTANTIATE_TEST_SUITE_P(Boards, MatchingBoardTest, ::testing::ValuesIn(kBoards),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- missing letter ---------------------------------------------------------------------

class ABCDSequenceTest : public QuizTest {};

// Sixty fixed seeds give a broad but repeatable sample, and the trace names the seed of a failing
// set.
TEST_F(ABCDSequenceTest, SetsAreValidForManySeeds) {
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        // The seed has to be set before the board opens, since the set is drawn while it is being
        // built.
        seedDraws(seed);
        auto* b = openActivity<ABCDSequence>(28);
        ASSERT_NE(b, nullptr);
        std::set<int> runs, missing, leftRows, rightRows;
        for (const auto& p : b->leftPieces()) {
            // One number v describes a whole run. For v = 13 the left tag is 178, the label tag is
            // 78 and the text is "M _ O", with N, code 78, as the missing letter.
            const int v = p.hit->getTag() - 165;
            ASSERT_GE(v, 1);
            ASSERT_LE(v, 23);
            runs.insert(v);
            auto* label = p.state;
            EXPECT_EQ(label->getTag(), 65 + v);
            const std::string want{char(64 + v), ' ', '_', ' ', char(66 + v)};
            EXPECT_EQ(label->getString(), want);
            // never a Z: the last run is "W _ Y"
            EXPECT_EQ(label->getString().find('Z'), std::string::npos);
            leftRows.insert(int(p.hit->getPositionY()));
            EXPECT_FLOAT_EQ(p.hit->getPositionX(), 220);
        }
        for (const auto& p : b->rightPieces()) {
            ASSERT_EQ(p.state->getString().size(), 1u);
            missing.insert(p.state->getString()[0]);
            EXPECT_EQ(p.state->getTag(), p.hit->getTag());
            // The right tag is 200 plus the character code, so tag 278 must show N.
            EXPECT_EQ(p.state->getString()[0], p.hit->getTag() - 200);
            rightRows.insert(int(p.hit->getPositionY()));
            EXPECT_FLOAT_EQ(p.hit->getPositionX(), 540);
        }
        // Sets drop duplicates, so a size of 4 proves that the four runs differ.
        EXPECT_EQ(runs.size(), 4u);
        // each missing letter shows exactly once on the right
        std::set<int> expectedMissing;
        for (int v : runs) expectedMissing.insert(65 + v);
        EXPECT_EQ(missing, expectedMissing);
        EXPECT_EQ(leftRows, (std::set<int>{750, 630, 510, 390}));
        // Both sides fill the same four rows with one piece in each; two pieces sharing a row
        // would leave a set short.
        EXPECT_EQ(rightRows, leftRows);
    }
}

TEST_F(ABCDSequenceTest, FixedSourcesPredictTheSet) {
    // the same sources always give the same set, pinned (n = 2: three passes over the pool; m = 1:
    // two over the rows)
    scriptDraws({2, 1});
    auto* b = openActivity<ABCDSequence>(28);
    ASSERT_NE(b, nullptr);
    const std::array<int, 23> pool{13, 10, 8, 18, 23, 22, 1, 20, 5, 11, 14, 15, 12, 2, 6, 21, 17, 4, 9, 16, 19, 7, 3};
    EXPECT_EQ(b->letterPool(), pool);
    // These are 165 plus the pool entries at indexes 0, 3, 6 and 9, which are 13, 18, 1 and 11.
    const int tags[4] = {178, 183, 166, 176};
    const float rows[4] = {390, 750, 630, 510};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(b->leftPieces()[j].hit->getTag(), tags[j]);
        // Both lists run in the same order here, so partners share an index, and it is the rows on
        // the right that mix them on the screen.
        EXPECT_EQ(b->rightPieces()[j].hit->getTag(), tags[j] + 100);
        EXPECT_FLOAT_EQ(b->rightPieces()[j].hit->getPositionY(), rows[j]);
    }
}

TEST_F(ABCDSequenceTest, ABouncingLeftPanelCannotBePickedUpAgainButARightOneCan) {
    auto* b = openActivity<ABCDSequence>(28);
    ASSERT_NE(b, nullptr);
    audio().clear();
    const Vec2 left = worldPos(b->leftPieces()[0].hit);
    tap(left);
    tap(left);  // still bouncing (0.2 s)
    EXPECT_EQ(countEffect("Tap_Sound.mp3"), 1);
    // The bounce lasts 0.2 s, so after 0.3 s the left panel is at rest before the right one is
    // tried.
    advance(0.3);
    audio().clear();
    const Vec2 right = worldPos(b->rightPieces()[0].hit);
    tap(right);
    tap(right);
    // Two quick taps on the right panel are both accepted, unlike the pair on the left panel
    // above.
    EXPECT_EQ(countEffect("Tap_Sound.mp3"), 2);
}

// the two boards of panels: missing letter (28) and number to word (27)
class PanelBoardsTest : public QuizTest {};

TEST_F(PanelBoardsTest, PanelsAndLabelsLookAsTheyShould) {
    // Holds what differs between the two boards. A raise is how far a label sits above the middle
    // of its panel.
    struct Look { int entry; float leftSize, rightSize; int outline; float leftRaise, rightRaise; };
    for (const Look& look : {Look{28, 40, 50, 3, 0, 5}, Look{27, 80, 35, 2, 15, 0}}) {
        SCOPED_TRACE(look.entry);
        auto* b = openActivity<PairMatchingBoard>(look.entry);
        ASSERT_NE(b, nullptr);
        for (int side = 0; side < 2; ++side) {
            for (const auto& p : side == 0 ? b->leftPieces() : b->rightPieces()) {
                auto* panel = dynamic_cast<Sprite*>(p.hit);
                ASSERT_NE(panel, nullptr);
                EXPECT_EQ(panel->getFileName(), "Maching_Panel.png");
                EXPECT_EQ(panel->getLocalZOrder(), 4);
                // The label is a child of its panel, so its position below is measured from the
                // panel's own corner and the middle is half the content size.
                EXPECT_EQ(p.state->getParent(), panel);
                EXPECT_EQ(p.state->getFontFile(), "PaytoneOne-Regular.ttf");
                EXPECT_FLOAT_EQ(p.state->getFontSize(), side == 0 ? look.leftSize : look.rightSize);
                EXPECT_EQ(p.state->getOutlineWidth(), look.outline);
                EXPECT_EQ(p.state->getTextColor(), side == 0 ? (Color4B{0, 211, 255, 255}) : (Color4B{254, 88, 161, 255}));
                EXPECT_EQ(p.state->getOutlineColor(), side == 0 ? (Color4B{29, 57, 138, 255}) : (Color4B{138, 29, 83, 255}));
                const Size s = panel->getContentSize();
                // On board 28 the right label sits 5 above the middle, and on board 27 the left
                // one sits 15 above it; the other two are centred.
                EXPECT_EQ(p.state->getPosition(),
                          (Vec2{s.width / 2, s.height / 2 + (side == 0 ? look.leftRaise : look.rightRaise)}));
            }
        }
    }
}

// ---- letter matching --------------------------------------------------------------------

class MachingAbcdTest : public QuizTest {};

TEST_F(MachingAbcdTest, SetsAreValidForManySeeds) {
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        seedDraws(seed);
        auto* b = openActivity<MachingAbcd>(21);
        ASSERT_NE(b, nullptr);
        std::set<char> capitals, small;
        std::set<int> rows;
        for (int j = 0; j < 5; ++j) {
            const auto& p = b->leftPieces()[j];
            // Reading with at(0) throws on an empty label, so a missing letter fails the test
            // instead of reading past the text.
            const char c = p.state->getString().at(0);
            EXPECT_TRUE(c >= 'A' && c <= 'Z');
            EXPECT_EQ(p.hit->getTag(), c);
            // The capitals stand in list order from the top: j = 0 is at 750 and j = 4 at 750 -
            // 440 = 310.
            EXPECT_EQ(p.hit->getPosition(), (Vec2{220, 750 - 110.0f * float(j)}));
            capitals.insert(c);
        }
        for (const auto& p : b->rightPieces()) {
            const char c = p.state->getString().at(0);
            EXPECT_TRUE(c >= 'a' && c <= 'z');
            EXPECT_EQ(p.hit->getTag(), c);
            EXPECT_FLOAT_EQ(p.hit->getPositionX(), 570);
            // Capital and small letters lie 32 apart in ASCII, so 'a' (97) becomes 'A' (65) and
            // the two sets can be compared directly.
            small.insert(char(c - 32));
            rows.insert(int(p.hit->getPositionY()));
        }
        EXPECT_EQ(capitals.size(), 5u);
        // the small letters are exactly the capitals' letters, one per row
        EXPECT_EQ(small, capitals);
        EXPECT_EQ(rows, (std::set<int>{750, 640, 530, 420, 310}));
    }
}

TEST_F(MachingAbcdTest, FixedSourcesPredictTheSet) {
    // the same sources always give the same set, pinned (n = 4: five passes over the alphabet;
    // m = 2: three rounds over five letters and the rows)
    scriptDraws({4, 2});
    auto* b = openActivity<MachingAbcd>(21);
    ASSERT_NE(b, nullptr);
    const std::array<int, 26> order{21, 7, 1, 17, 22, 18, 23, 12, 5, 13, 25, 6, 10,
                                    24, 3, 16, 4, 9, 14, 15, 19, 8, 2, 11, 20, 26};
    EXPECT_EQ(b->letterOrder(), order);
    // The first five entries of the order are 21, 7, 1, 17 and 22. The small letters are 96 plus
    // these in turn, and the capitals are 64 plus the same five with the last moved to the front,
    // so partners do not share an index.
    const int capitals[5] = {86, 85, 71, 65, 81}, smalls[5] = {117, 103, 97, 113, 118};
    const float rows[5] = {420, 310, 750, 640, 530};
    for (int j = 0; j < 5; ++j) {
        EXPECT_EQ(b->leftPieces()[j].hit->getTag(), capitals[j]);
        EXPECT_EQ(b->rightPieces()[j].hit->getTag(), smalls[j]);
        EXPECT_FLOAT_EQ(b->rightPieces()[j].hit->getPositionY(), rows[j]);
    }
}

TEST_F(MachingAbcdTest, LettersLookAsTheyShould) {
    auto* b = openActivity<MachingAbcd>(21);
    ASSERT_NE(b, nullptr);
    auto* capital = b->leftPieces()[0].state;
    auto* small = b->rightPieces()[0].state;
    EXPECT_EQ(capital->getFontFile(), "PaytoneOne-Regular.ttf");
    EXPECT_FLOAT_EQ(capital->getFontSize(), 80);
    EXPECT_EQ(capital->getTextColor(), (Color4B{0, 211, 255, 255}));
    EXPECT_EQ(capital->getOutlineColor(), (Color4B{29, 57, 138, 255}));
    EXPECT_EQ(small->getTextColor(), (Color4B{254, 88, 161, 255}));
    EXPECT_EQ(small->getOutlineColor(), (Color4B{138, 29, 83, 255}));
    EXPECT_EQ(small->getOutlineWidth(), 3);
}

// ---- number to word ---------------------------------------------------------------------

class NumberToWordTest : public QuizTest {};

TEST_F(NumberToWordTest, SetsAreValidForManySeeds) {
    const std::vector<std::string> words{"One", "Two", "Three", "Four", "Five",
                                         "Six", "Seven", "Eight", "Nine", "Ten"};
    for (std::uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        seedDraws(seed);
        auto* b = openActivity<NumberToWord>(27);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->words(), words);
        std::set<int> numbers, named;
        for (const auto& p : b->leftPieces()) {
            // Left tags are 100 plus the number and right tags 200 plus it, so 103 shows "3" and
            // 203 shows "Three", which is words[2].
            const int n = p.hit->getTag() - 100;
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 10);
            EXPECT_EQ(p.state->getString(), std::to_string(n));
            EXPECT_EQ(p.state->getTag(), 100 + n);
            numbers.insert(n);
        }
        for (const auto& p : b->rightPieces()) {
            const int n = p.hit->getTag() - 200;
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 10);
            EXPECT_EQ(p.state->getString(), words[n - 1]);
            named.insert(n);
        }
        EXPECT_EQ(numbers.size(), 4u);
        // Equal sets mean that each number has its word on the other side and that no stray word
        // is shown.
        EXPECT_EQ(named, numbers);
    }
}

TEST_F(NumberToWordTest, FixedSourcesPredictTheSet) {
    // the same sources always give the same set, pinned (m = 3: four passes over the pool; then
    // two rounds over four numbers and the rows)
    scriptDraws({3 + 8 * 5, 1});  // only the low three bits count
    auto* b = openActivity<NumberToWord>(27);
    ASSERT_NE(b, nullptr);
    const std::array<int, 10> pool{9, 6, 3, 10, 5, 7, 8, 4, 2, 1};
    EXPECT_EQ(b->numberPool(), pool);
    // The right side takes the first four pool entries in order, 9, 6, 3 and 10. The left side has
    // the same four with the first and last exchanged, so left piece 0 belongs to right piece 3.
    const int left[4] = {110, 106, 103, 109}, right[4] = {209, 206, 203, 210};
    const float rows[4] = {510, 630, 750, 390};
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(b->leftPieces()[j].hit->getTag(), left[j]);
        EXPECT_EQ(b->rightPieces()[j].hit->getTag(), right[j]);
        // The rows are drawn apart from the numbers, so the height of each right piece is pinned
        // as well as its tag.
        EXPECT_FLOAT_EQ(b->rightPieces()[j].hit->getPositionY(), rows[j]);
    }
}

}  // namespace
