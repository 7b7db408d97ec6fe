// The next/previous pair of the paging screens: a press squeezes the button, and while it
// squeezes neither button answers. The same rule on every screen that pages, for both buttons.
#include <functional>
#include <string>

#include "BoardTestSupport.h"
#include "learning/DisplatyTable.h"
#include "music/Rhyme.h"

using namespace engine;

namespace {

// Hides the screen's class behind functions on Node, so one test body can serve screens that share
// no paging interface.
struct PagingScreen {
    const char* name;
    int entry;
    std::function<int(Node*)> page;
    std::function<Node*(Node*)> next, previous;
};

// The casts are unchecked: entry must be the one that opens a T. The member pointer is captured by
// value because the functions outlive this call.
template <class T>
PagingScreen paging(const char* name, int entry, int (T::*page)() const) {
    return {name, entry, [page](Node* s) { return (static_cast<T*>(s)->*page)(); },
            [](Node* s) -> Node* { return static_cast<T*>(s)->nextButton(); },
            [](Node* s) -> Node* { return static_cast<T*>(s)->previousButton(); }};
}

struct PagerCase {
    PagingScreen screen;
    bool pressPrevious;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter of a
// failing case.
void PrintTo(const PagerCase& c, std::ostream* os) { *os << c.screen.name << (c.pressPrevious ? " previous" : " next"); }

class PagerButtonsTest : public BoardTest, public ::testing::WithParamInterface<PagerCase> {};

TEST_P(PagerButtonsTest, NeitherButtonAnswersWhileOneSqueezes) {
    const PagingScreen& s = GetParam().screen;
    Node* screen = openActivity(s.entry);
    ASSERT_NE(screen, nullptr);
    advance(1.0);
    // from page 2, so that both buttons can turn the page
    tap(worldCentre(s.next(screen)));
    advance(0.5);
    ASSERT_EQ(s.page(screen), 2);

    Node* pressed = GetParam().pressPrevious ? s.previous(screen) : s.next(screen);
    // From page 2, previous leads to 2 - 1 = 1 and next to 2 + 1 = 3.
    const int turned = GetParam().pressPrevious ? 1 : 3;
    tap(worldCentre(pressed));
    EXPECT_EQ(s.page(screen), turned);
    advance(0.2);
    // Stops the test if the squeeze is already over, since the taps below would then prove nothing
    // about the lock.
    ASSERT_GT(pressed->getNumberOfRunningActions(), 0u) << "still squeezing";
    tap(worldCentre(s.next(screen)));
    tap(worldCentre(s.previous(screen)));
    EXPECT_EQ(s.page(screen), turned) << "a press while a button squeezes is ignored";

    // With the 0.2 s above, 0.45 s have passed since the press.
    advance(0.25);
    EXPECT_EQ(pressed->getNumberOfRunningActions(), 0u);
    tap(worldCentre(s.next(screen)));
    EXPECT_EQ(s.page(screen), turned + 1) << "answers again once the squeeze is over";
}

const PagingScreen kTables = paging<DisplatyTable>("Tables", 22, &DisplatyTable::tableNumber);
const PagingScreen kRhymes = paging<Rhyme>("Rhymes", 6, &Rhyme::rhymeNumber);

INSTANTIATE_TEST_SUITE_P(BothButtonsOfBothScreens, PagerButtonsTest,
                         ::testing::Values(PagerCase{kTables, false}, PagerCase{kTables, true},
                                           PagerCase{kRhymes, false}, PagerCase{kRhymes, true}),
                         [](const auto& info) {
                             // Test names must be unique and free of spaces, so the parts are
                             // joined directly, as in TablesPrevious.
                             return std::string(info.param.screen.name) + (info.param.pressPrevious ? "Previous" : "Next");
                         });

}  // namespace
