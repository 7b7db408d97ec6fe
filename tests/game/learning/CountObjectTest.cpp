/*
 * Tests the counting screen, where objects are tapped to count them and a keypad takes the answer.
 * Scripted draws fix the number of objects and their picture, and the tests then tap by world
 * position and read sounds, colours and opacities. Opacity doubles as state here: small steps
 * below 255 mark the right button, a dead button and an answered question. Most checks first wait
 * out the intro, because touches are locked until it ends.
 */
#include <map>
#include <string>

#include "learning/CountObject.h"
#include "QuizTestSupport.h"

using namespace engine;

namespace {

constexpr Color3B kGrey{166, 166, 166};
constexpr Color3B kWhite{255, 255, 255};

class CountObjectTest : public QuizTest {
protected:
    /// Opens the counting screen with `count` objects of picture `picture`.
    CountObject* open(int count, int picture) {
        // For 3 objects of picture 4 the draws are 2 + 63 = 65 and 3 + 30 = 33. Both added parts
        // are multiples, of 9 and of 10, so the remainders 2 and 3 still lead to the wanted
        // values.
        scriptDraws({std::uint32_t(count - 1 + 9 * 7), std::uint32_t(picture - 1 + 10 * 3)});
        auto* view = openActivity<CountObject>(19);
        EXPECT_NE(view, nullptr);
        return view;
    }
    // Waits 1.5 s, past the touch lock at 1.15 s, and empties the sound log, so the first effect a
    // test sees comes from its own tap.
    CountObject* openAndSettle(int count, int picture = 1) {
        auto* view = open(count, picture);
        if (view) advance(1.5);
        audio().clear();
        return view;
    }
    // `n` is the number shown on the button, 1 to 9, while the list counts from 0.
    void tapButton(CountObject* view, int n) {
        tap(worldPos(view->numberButtons()[n - 1]));
    }
};

class CountObjectLayoutTest : public CountObjectTest, public ::testing::WithParamInterface<int> {};

TEST_P(CountObjectLayoutTest, ObjectsFitThePanelAndTheRightButtonIsMarked) {
    const int c = GetParam();
    // Pictures follow the count from 1 to 8, and the run with 9 objects takes picture 10, so the
    // highest picture number is covered too.
    const int picture = c == 9 ? 10 : c;
    auto* view = open(c, picture);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->objectCount(), c);
    EXPECT_EQ(view->pictureNumber(), picture);
    ASSERT_EQ(int(view->objects().size()), c);
    for (int n = 1; n <= 9; ++n) {
        // 254 looks the same as 255 to a player but tells the right button from the others.
        EXPECT_EQ(view->numberButtons()[n - 1]->getOpacity(), n == c ? 254 : 255) << "button " << n;
    }
    // they start invisible and pop up during the intro
    for (auto* o : view->objects()) EXPECT_FLOAT_EQ(o->getScale(), 0.0f);
    advance(1.5);

    Rect panel;
    for (const auto& child : view->board()->getChildren()) {
        // The panel is found by its file name among the board's children. If it is not there,
        // `panel` stays empty and the assertion below ends the test before the boxes are compared.
        if (auto* s = dynamic_cast<Sprite*>(child.get()); s && s->getFileName() == "Countobject_panel.png") {
            panel = s->getBoundingBox();
        }
    }
    ASSERT_FALSE(panel.empty());
    const auto layout = CountObject::objectLayout(c);
    std::map<int, int> perRow;
    for (int i = 0; i < c; ++i) {
        auto* o = view->objects()[i];
        EXPECT_EQ(o->getFileName(), "CountObject" + std::to_string(picture) + ".png");
        EXPECT_EQ(o->getPosition(), layout[i]);
        EXPECT_FLOAT_EQ(o->getScale(), c == 9 ? 0.9f : 1.0f);
        const Rect box = o->getBoundingBox();
        // For an upright box, two opposite corners inside the panel mean the whole box is inside.
        EXPECT_TRUE(panel.containsPoint(box.origin) &&
                    panel.containsPoint({box.maxX(), box.maxY()})) << "object " << i << " leaves the panel";
        for (int j = 0; j < i; ++j) {
            const Rect other = view->objects()[j]->getBoundingBox();
            // Boxes that share a vertical edge still count as intersecting, so neighbours whose
            // sides meet exactly are let through.
            EXPECT_FALSE(box.intersectsRect(other) && box.minX() != other.maxX() && other.minX() != box.maxX())
                << "objects " << j << " and " << i << " overlap";
        }
        // Rows are keyed by the whole-number height, so the map ends up holding how many objects
        // stand at each y.
        ++perRow[int(o->getPositionY())];
    }
    if (c == 9) {
        EXPECT_EQ(perRow, (std::map<int, int>{{755, 5}, {640, 4}}));
    } else if (c <= 4) {
        EXPECT_EQ(perRow, (std::map<int, int>{{700, c}}));
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, CountObjectLayoutTest, ::testing::Range(1, 10));

TEST_F(CountObjectTest, KeypadIsAGridOfThreeRowsOnThePhone) {
    auto* view = openAndSettle(3);
    ASSERT_NE(view, nullptr);
    const auto& b = view->numberButtons();
    ASSERT_EQ(b.size(), 9u);
    const Size s = b[0]->getContentSize();
    EXPECT_EQ(b[0]->getPosition(), (Vec2{245, 495}));
    for (int n = 1; n <= 9; ++n) {
        // Button 6 gives column 2 and row 1, so it stands two steps right of button 1 and one step
        // below it.
        const int col = (n - 1) % 3, row = (n - 1) / 3;
        EXPECT_FLOAT_EQ(b[n - 1]->getPositionX(), 245 + col * (s.width + 36));
        EXPECT_FLOAT_EQ(b[n - 1]->getPositionY(), 495 - row * (s.height + 15));
        auto* label = b[n - 1]->getChildByTag<Label>(CountObject::kNumberTag);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), std::to_string(n));
        EXPECT_EQ(label->getColor(), (Color3B{182, 43, 130}));
        // inside the phone's screen
        const Rect box = b[n - 1]->getBoundingBox();
        EXPECT_GE(box.minX(), 158);
        EXPECT_LE(box.maxX(), 608);
        EXPECT_GE(box.minY(), 255);
    }
}

TEST_F(CountObjectTest, TouchesDuringTheIntroDoNothing) {
    auto* view = open(5, 2);
    ASSERT_NE(view, nullptr);
    audio().clear();
    advance(0.9);  // the objects have popped up but the lock holds until 1.15 s
    tap(worldPos(view->objects()[0]));
    tapButton(view, 5);
    EXPECT_TRUE(effectsNow().empty());
    EXPECT_EQ(view->countedSoFar(), 0);
    // 0.9 + 0.4 = 1.3 s is past the lock. The first sound is then Number_1, which shows that the
    // earlier tap was not counted.
    advance(0.4);
    tap(worldPos(view->objects()[0]));
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"Number_1.mp3"});
}

TEST_F(CountObjectTest, CountingToTheEndLightsEverythingUpAgain) {
    auto* view = openAndSettle(3, 4);
    ASSERT_NE(view, nullptr);
    auto objects = view->objects();

    // The middle object goes first to show that the spoken number follows the order of the taps
    // and not the object's place in the list.
    tap(worldPos(objects[1]));
    advance(0.4);
    EXPECT_EQ(objects[1]->getOpacity(), 200);
    EXPECT_EQ(objects[1]->getColor(), kGrey);
    // a counted object does nothing until all have been counted
    tap(worldPos(objects[1]));
    EXPECT_EQ(view->countedSoFar(), 1);

    tap(worldPos(objects[0]));
    tap(worldPos(objects[2]));
    EXPECT_EQ(effectsNow(), (std::vector<std::string>{"Number_1.mp3", "Number_2.mp3", "Number_3.mp3"}));
    EXPECT_EQ(view->countedSoFar(), 3);

    // 0.55 s after the last one they all light up again
    advance(0.45);
    // 0.45 s after the last tap is still short of the 0.55 s reset, so the object stays dim; the
    // next 0.5 s carries it past.
    EXPECT_EQ(objects[0]->getOpacity(), 200);
    advance(0.5);
    EXPECT_EQ(view->countedSoFar(), 0);
    for (auto* o : objects) {
        EXPECT_EQ(o->getOpacity(), 255);
        EXPECT_EQ(o->getColor(), kWhite);
    }
    audio().clear();
    tap(worldPos(objects[2]));
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"Number_1.mp3"});
}

TEST_F(CountObjectTest, WrongButtonsGoDeadAndTheRightOneEndsTheQuestion) {
    auto* view = openAndSettle(4, 7);
    ASSERT_NE(view, nullptr);
    auto* wrong = view->numberButtons()[1];

    tapButton(view, 2);
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"wrong_answer.mp3"});
    EXPECT_EQ(wrong->getColor(), (Color3B{255, 0, 0}));
    EXPECT_EQ(wrong->getChildByTag(CountObject::kNumberTag)->getColor(), kWhite);
    // 253 marks a button already tried and wrong, apart from 254 for the right one and 255 for the
    // rest.
    EXPECT_EQ(wrong->getOpacity(), 253);
    advance(0.5);
    EXPECT_FLOAT_EQ(wrong->getScale(), 1.0f);

    // a dead button stays silent and still
    audio().clear();
    tapButton(view, 2);
    EXPECT_TRUE(effectsNow().empty());
    EXPECT_EQ(wrong->getNumberOfRunningActions(), 0u);

    // the right button works without any counting
    tapAndLook(worldPos(view->numberButtons()[3]));
    auto* right = view->numberButtons()[3];
    EXPECT_EQ(effectsNow(), (std::vector<std::string>{"effect_clap.mp3", "Number_4.mp3"}));
    EXPECT_EQ(right->getColor(), (Color3B{0, 255, 0}));
    EXPECT_EQ(view->backdrop()->getOpacity(), 254);
    EXPECT_EQ(burstCount(view), 4);

    // nothing answers after the right one
    advance(0.5);
    audio().clear();
    tapButton(view, 4);
    tapButton(view, 5);
    tap(worldPos(view->objects()[0]));
    EXPECT_TRUE(effectsNow().empty());
    EXPECT_EQ(view->countedSoFar(), 0);

    // 3 s after the answer, a new question through the 1 s tiled fade
    advance(2.6);
    // 0.5 + 2.6 = 3.1 s since the answer, so the fade has just begun; 1.2 s more outlasts its 1 s.
    EXPECT_TRUE(Director::instance().isInTransition());
    advance(1.2);
    auto* next = screen<CountObject>();
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, view);
}

}  // namespace
