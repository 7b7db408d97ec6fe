/*
 * Exercises the arithmetic quiz screen: the operands and options it draws, the labels and layout
 * built from them, and how it responds to taps. The operation is carried by the global Math_sign,
 * which holds 1 to 4 after opening entries 23 to 26. Random draws are seeded or scripted before
 * the view is opened, because the question already exists when open() returns. Tests that tap
 * first let the screen settle and clear the recorded audio, so later sound checks see only the
 * effects of their own taps.
 */
#include <algorithm>
#include <array>
#include <cstdlib>
#include <set>
#include <string>

#include "learning/Math_View.h"
#include "QuizTestSupport.h"

using namespace engine;

namespace {

class Math_ViewTest : public QuizTest {
protected:
    Math_View* open(int entry) {
        auto* view = openActivity<Math_View>(entry);
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Runs one second past opening and then empties the audio record, so effectsNow() in a test
    // starts from nothing. The null check keeps a failed open from advancing; callers still have
    // to assert the result.
    Math_View* openAndSettle(int entry) {
        auto* view = open(entry);
        if (view) advance(1.0);
        audio().clear();
        return view;
    }
    // Options are numbered from 1 here, as in question().option(k) and question().correct, while
    // optionButtons() is indexed from 0; hence the k - 1.
    void tapOption(Math_View* view, int k) { tap(worldPos(view->optionButtons()[k - 1])); }
    // Reads the number drawn on option k from the button's tagged child label. A missing label
    // gives an empty string, which then fails the comparison with the expected number.
    static std::string optionText(Math_View* view, int k) {
        auto* label = view->optionButtons()[k - 1]->getChildByTag<Label>(Math_View::kNumberTag);
        return label ? label->getString() : std::string();
    }
    // Mirrors how the question row writes an operand: at least two digits, so 7 becomes "07" while
    // 12 and 100 stay as they are.
    static std::string operand(int v) { return v <= 9 ? "0" + std::to_string(v) : std::to_string(v); }
};

struct OperationCase;
void PrintTo(const OperationCase& c, std::ostream* os);

// One row of the parameterised test: the suffix of the test's name, the entry to open, the
// Math_sign expected after opening, and the operator text in the question row.
struct OperationCase {
    const char* name;
    int entry;
    int sign;
    const char* text;
};

// googletest finds this overload by argument-dependent lookup and prints the case name; without it
// a failure would show the struct as raw bytes.
void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

class Math_ViewOperationTest : public Math_ViewTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(Math_ViewOperationTest, QuestionsAreValidForManySeeds) {
    const auto& op = GetParam();
    for (std::uint32_t seed = 1; seed <= 80; ++seed) {
        // Adds the seed to each failure message, so a bad question can be reproduced by running
        // that seed alone.
        SCOPED_TRACE(seed);
        seedDraws(seed);
        auto* view = open(op.entry);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Math_sign, op.sign);
        const auto& q = view->question();
        switch (op.sign) {
            case 1:
                EXPECT_TRUE(q.first >= 1 && q.first <= 15 && q.second >= 1 && q.second <= 15);
                EXPECT_EQ(q.answer, q.first + q.second);
                break;
            case 2:
                // never a negative result
                EXPECT_GE(q.first, q.second);
                // Together with first >= second, these two bounds keep both operands within 1..15.
                EXPECT_TRUE(q.second >= 1 && q.first <= 15);
                EXPECT_EQ(q.answer, q.first - q.second);
                break;
            case 3:
                EXPECT_TRUE(q.first >= 1 && q.first <= 10 && q.second >= 1 && q.second <= 10);
                EXPECT_EQ(q.answer, q.first * q.second);
                break;
            case 4:
                // the division always comes out even
                EXPECT_TRUE(q.second >= 1 && q.second <= 10 && q.answer >= 1 && q.answer <= 10);
                // The dividend is the product of answer and divisor, so it can reach 10 * 10 =
                // 100, unlike the operands of the other operations.
                EXPECT_EQ(q.first, q.answer * q.second);
                break;
        }
        // four distinct options, the answer exactly once and where the correct option says
        std::set<int> options;
        int answers = 0;
        for (int k = 1; k <= 4; ++k) {
            options.insert(q.option(k));
            // The comparison adds 1 for a match and 0 otherwise, so the sum counts how many
            // options show the answer.
            answers += q.option(k) == q.answer;
            // plausible neighbours of the answer, never below zero
            EXPECT_GE(q.option(k), 0);
            EXPECT_LE(std::abs(q.option(k) - q.answer), 9);
            EXPECT_EQ(optionText(view, k), std::to_string(q.option(k)));
            // The right option differs from the others by a single step of opacity, 254 against
            // 255, which the eye can't tell but the tests can read.
            EXPECT_EQ(view->optionButtons()[k - 1]->getOpacity(), k == q.correct ? 254 : 255);
        }
        // The set drops duplicates, so a size of 4 proves that no two options are equal.
        EXPECT_EQ(options.size(), 4u);
        EXPECT_EQ(answers, 1);
        ASSERT_TRUE(q.correct >= 1 && q.correct <= 4);
        EXPECT_EQ(q.option(q.correct), q.answer);

        const auto& labels = view->questionLabels();
        EXPECT_EQ(labels[0]->getString(), operand(q.first));
        EXPECT_EQ(labels[1]->getString(), op.text);
        EXPECT_EQ(labels[2]->getString(), operand(q.second));
        EXPECT_EQ(labels[3]->getString(), "=");
        EXPECT_EQ(labels[4]->getString(), "?");
    }
}

INSTANTIATE_TEST_SUITE_P(Operations, Math_ViewOperationTest,
                         ::testing::Values(OperationCase{"Addition", 23, 1, "+"},
                                           OperationCase{"Subtraction", 24, 2, "-"},
                                           OperationCase{"Multiplication", 25, 3, "x"},
                                           OperationCase{"Division", 26, 4, "/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Math_ViewTest, FixedSourcesPredictTheQuestion) {
    // draws a = 3, b = 4 (3 + 4 = 7), then the candidates' shuffle passes and the answer's place:
    // the same sources always give this question, pinned
    scriptDraws({2 + 15 * 9, 3, 3, 11, 3, 0, 2});
    auto* view = open(23);
    ASSERT_NE(view, nullptr);
    const auto& q = view->question();
    EXPECT_EQ(q.first, 3);
    EXPECT_EQ(q.second, 4);
    EXPECT_EQ(q.answer, 7);
    EXPECT_EQ(q.correct, 2);
    // The answer 7 stands second, matching q.correct == 2, and the other three lie within 9 of it.
    // Any change in the number or order of draws alters this list.
    const int pinned[4] = {11, 7, 4, 10};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(q.option(k), pinned[k - 1]) << k;
}

TEST_F(Math_ViewTest, EdgeQuestions) {
    // 7 - 7 asks for 0; the options are then four of 0..9
    scriptDraws({6, 6});
    auto* view = open(24);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->question().answer, 0);
    EXPECT_EQ(view->questionLabels()[0]->getString(), "07");
    EXPECT_EQ(view->questionLabels()[2]->getString(), "07");
    for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(view->question().option(k) >= 0 && view->question().option(k) <= 9);
    }

    // the larger operand comes first
    scriptDraws({2, 11});
    view = open(24);
    EXPECT_EQ(view->question().first, 12);
    EXPECT_EQ(view->question().second, 3);

    // 100 / 10 shows a three-digit operand; the option numbers never get a leading zero
    scriptDraws({0, 0, 9, 9});
    view = open(26);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->questionLabels()[0]->getString(), "100");
    EXPECT_EQ(view->questionLabels()[2]->getString(), "10");
    EXPECT_EQ(view->question().answer, 10);
    // With the answer at 10 and options at most 9 away, the smallest possible option is 1. A
    // leading '0' could therefore only come from padding, never from the number zero itself.
    for (int k = 1; k <= 4; ++k) EXPECT_NE(optionText(view, k).front(), '0');
}

TEST_F(Math_ViewTest, TheQuestionRowReadsLeftToRightAtOneSize) {
    auto* view = openAndSettle(25);
    ASSERT_NE(view, nullptr);
    const auto& l = view->questionLabels();
    for (int j = 0; j < 5; ++j) {
        EXPECT_FLOAT_EQ(l[j]->getPositionY(), 712);
        EXPECT_FLOAT_EQ(l[j]->getScale(), l[0]->getScale());
        EXPECT_EQ(l[j]->getFontFile(), "PaytoneOne-Regular.ttf");
        if (j > 0) {
            // Each label must start its centre beyond the right half of the one before. The width
            // is unscaled, and as the shared scale is at most 1, this asks for no less than the
            // drawn half width.
            EXPECT_GT(l[j]->getPositionX(), l[j - 1]->getPositionX() + l[j - 1]->getContentSize().width / 2);
        }
    }
    EXPECT_GT(l[0]->getScale(), 0.6f);
    EXPECT_LE(l[0]->getScale(), 1.0f);
    // Options 1 and 2 share the row at y 501, and 3 and 4 the row at y 331.
    const Vec2 places[4] = {{270, 501}, {500, 501}, {270, 331}, {500, 331}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(view->optionButtons()[k]->getPosition(), places[k]);
        EXPECT_FLOAT_EQ(view->optionButtons()[k]->getScale(), 1.0f);
    }
}

TEST_F(Math_ViewTest, WrongThenRightAndNothingAfter) {
    auto* view = openAndSettle(23);
    ASSERT_NE(view, nullptr);
    const int right = view->question().correct;
    // Picks the next option and wraps round, so it always differs from the right one: 2 gives 3,
    // and 4 gives 1.
    const int wrong = right % 4 + 1;
    auto* w = view->optionButtons()[wrong - 1];

    tapOption(view, wrong);
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"wrong_answer.mp3"});
    EXPECT_EQ(w->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(w->getChildByTag(Math_View::kNumberTag)->getColor(), (Color3B{255, 255, 255}));
    // A used wrong option drops to 253, distinct from both the untouched wrong options (255) and
    // the right one (254).
    EXPECT_EQ(w->getOpacity(), 253);
    // Lets the reaction to the first tap run out; otherwise the check for zero running actions
    // below would count its leftovers.
    advance(0.5);

    // a dead button: no sound, no animation
    audio().clear();
    tapOption(view, wrong);
    EXPECT_TRUE(effectsNow().empty());
    EXPECT_EQ(w->getNumberOfRunningActions(), 0u);

    tapAndLook(worldPos(view->optionButtons()[right - 1]));
    auto* r = view->optionButtons()[right - 1];
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"effect_clap.mp3"});
    EXPECT_EQ(r->getColor(), (Color3B{0, 255, 0}));
    EXPECT_EQ(view->backdrop()->getOpacity(), 254);
    EXPECT_EQ(burstCount(view), 4);

    advance(0.5);
    audio().clear();
    // Once the question is answered, all four buttons are dead, including the two that were never
    // tapped.
    for (int k = 1; k <= 4; ++k) tapOption(view, k);
    EXPECT_TRUE(effectsNow().empty());

    // a fresh question of the same operation 3 s (plus the 1 s fade) after the answer
    advance(2.5);
    EXPECT_TRUE(Director::instance().isInTransition());
    // Outlasts the one-second fade, so screen() finds the new view rather than a transition.
    advance(1.2);
    auto* next = screen<Math_View>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, view);
    EXPECT_EQ(next->question().sign, 1);
    EXPECT_EQ(Math_sign, 1);
}

TEST_F(Math_ViewTest, TheAnswerIsWhereTheFingerLiftsAndCountsOnce) {
    auto* view = openAndSettle(25);
    ASSERT_NE(view, nullptr);
    const int right = view->question().correct;
    const int wrong = right % 4 + 1;
    // pressed on the right button, lifted on a wrong one: the wrong one answers
    press(worldPos(view->optionButtons()[right - 1]));
    stepFrames(1);
    release(worldPos(view->optionButtons()[wrong - 1]));
    stepFrames(1);
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"wrong_answer.mp3"});
    // Still at its initial 254: being pressed without the lift leaves the right option unmarked
    // and available for the taps below.
    EXPECT_EQ(view->optionButtons()[right - 1]->getOpacity(), 254);
    advance(0.5);
    audio().clear();
    // the right button tapped twice in quick succession celebrates once
    tapOption(view, right);
    tapOption(view, right);
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"effect_clap.mp3"});
}

TEST_F(Math_ViewTest, AnUnknownOperationAsksAnAddition) {
    // Sets the global directly to a value outside 1..4 and builds the scene by hand, since going
    // through an entry would set a valid operation.
    Math_sign = 9;
    auto scene = Math_View::createScene();
    runScene(scene.get());
    auto* view = screen<Math_View>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->question().sign, 1);
    EXPECT_EQ(view->questionLabels()[1]->getString(), "+");
    EXPECT_EQ(view->question().answer, view->question().first + view->question().second);
    const auto lines = logLines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("unknown operation 9") != std::string::npos; }));
}

}  // namespace
