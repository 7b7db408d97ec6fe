/*
 * Drives buttons, scrolling lists and menu items with simulated touches and checks what they
 * report, where they end up and which touches they let through. The fixture writes two small
 * pictures, builds a scene with one layer and puts a listener behind the widgets that counts the
 * touches reaching it. Tests add widgets to the layer, start the scene, then press, move, release
 * or drag, and read the shared record of button callbacks and the counter. Tests that only read
 * positions, sizes or file names skip the start.
 */
#include <gtest/gtest.h>

#include "GameTest.h"

using namespace engine;

namespace {

// One button callback as it arrived. The defaulted comparison lets a whole sequence be checked in
// one EXPECT_EQ, sender included.
struct Heard {
    Node* sender;
    TouchEventType type;
    bool operator==(const Heard&) const = default;
};

class WidgetTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Both pictures are 100 x 60, and the expected boxes follow from that: a button centred at
        // (384, 512) covers x 334 to 434 and y 482 to 542.
        EXPECT_TRUE(Image::filled(100, 60, Color4B::WHITE).savePng(writableDir() + "btn.png"));
        EXPECT_TRUE(Image::filled(100, 60, Color4B{255, 0, 0, 255}).savePng(writableDir() + "btn_on.png"));
        scene_ = Scene::create();
        layer_ = Layer::create();
        scene_->addChild(layer_);
        // a listener behind everything, as the screens have
        behind_ = EventListenerTouchOneByOne::create();
        behind_->setSwallowTouches(true);
        // Counts the touches that got past the widgets: 0 after a tap on a widget shows that the
        // widget swallowed it.
        behind_->onTouchBegan = [this](Touch*, Event*) { ++behindBegan_; return true; };
        Director::instance().getEventDispatcher().addEventListenerWithSceneGraphPriority(behind_.get(), layer_.get());
    }
    void TearDown() override {
        layer_.reset();
        scene_.reset();
        behind_.reset();
        // The next test writes btn.png and btn_on.png anew, so textures cached under these names
        // must not outlive this one.
        TextureCache::instance().removeAllTextures();
        GameTest::TearDown();
    }

    RefPtr<Button> button(Vec2 at, Node* parent) {
        auto b = Button::create("btn.png");
        b->setPosition(at);
        // Every button of a test writes to the same record, so the sender is kept to tell them
        // apart. The position above is in the parent's coordinates.
        b->addTouchEventListener([this](Node* s, TouchEventType t) { heard_.push_back({s, t}); });
        parent->addChild(b);
        return b;
    }

    /// A vertical list like the activity menu's: window 300 x 400 at (100, 100), inner 300 x 1000.
    RefPtr<ScrollView> list() {
        auto sv = ScrollView::create();
        sv->setDirection(ScrollDirection::Vertical);
        sv->setViewSize({300, 400});
        // The inner area is 600 taller than the window, so its y runs from -600 (top shown) to 0
        // (bottom shown).
        sv->setInnerContainerSize({300, 1000});
        sv->setPosition(100, 100);
        sv->setClippingEnabled(true);
        layer_->addChild(sv);
        return sv;
    }

    void start() { runScene(scene_.get()); }

    RefPtr<Scene> scene_;
    RefPtr<Layer> layer_;
    RefPtr<EventListenerTouchOneByOne> behind_;
    int behindBegan_ = 0;
    std::vector<Heard> heard_;
};

}  // namespace

TEST_F(WidgetTest, ButtonReportsEveryPhaseWithItself) {
    auto b = button({384, 512}, layer_.get());
    start();
    EXPECT_EQ(b->getContentSize(), Size(100, 60));

    tap({384, 512});
    EXPECT_EQ(heard_, (std::vector<Heard>{{b.get(), TouchEventType::Began}, {b.get(), TouchEventType::Ended}}));
    EXPECT_EQ(behindBegan_, 0) << "the button swallows its touch";

    heard_.clear();
    press({384, 512});
    EXPECT_TRUE(b->isHighlighted());
    // x 600 is well past the button's right edge at 434. The press still belongs to the button,
    // which is why it hears the move and the release.
    move({600, 512});
    EXPECT_FALSE(b->isHighlighted());
    release({600, 512});
    EXPECT_EQ(heard_, (std::vector<Heard>{{b.get(), TouchEventType::Began},
                                          {b.get(), TouchEventType::Moved},
                                          {b.get(), TouchEventType::Canceled}}))
        << "released off the button: cancelled, not ended";
}

TEST_F(WidgetTest, ButtonIgnoresTouchesItCannotTake) {
    auto holder = Node::create();
    layer_->addChild(holder);
    auto b = button({384, 512}, holder.get());
    start();
    struct Case {
        const char* what;
        std::function<void()> setup;
    };
    const Case cases[] = {
        {"outside its box", [] {}},
        {"disabled", [&] { b->setEnabled(false); }},
        {"touch disabled", [&] { b->setTouchEnabled(false); }},
        {"parent hidden", [&] { holder->setVisible(false); }},
    };
    for (const auto& c : cases) {
        // Undoes the previous case, so that exactly one thing stands in the way of each tap.
        b->setEnabled(true);
        b->setTouchEnabled(true);
        holder->setVisible(true);
        c.setup();
        heard_.clear();
        // The name also picks the point: y 560 is 18 above the button's top edge at 542.
        const Vec2 p = std::string(c.what) == "outside its box" ? Vec2{384, 560} : Vec2{384, 512};
        behindBegan_ = 0;
        tap(p);
        EXPECT_TRUE(heard_.empty()) << c.what;
        EXPECT_EQ(behindBegan_, 1) << c.what << ": the touch goes on to the screen";
    }
}

TEST_F(WidgetTest, ListStartsAtTheTopAndJumpsAndClamps) {
    auto sv = list();
    EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, 400 - 1000)) << "top of the inner area";
    sv->jumpToBottom();
    EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, 0));
    sv->jumpToTop();
    EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, -600));
    // 200 is past the upper limit of 0, and x has no room at all because the inner area and the
    // window are both 300 wide.
    sv->setInnerContainerPosition({50, 200});
    EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, 0)) << "the window stays inside the inner area";
    sv->setInnerContainerPosition({0, -5000});
    EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, -600));

    auto row = ScrollView::create();
    row->setDirection(ScrollDirection::Horizontal);
    row->setViewSize({330, 85});
    row->setInnerContainerSize({1464, 85});
    EXPECT_EQ(row->getInnerContainerPosition(), Vec2(0, 0)) << "left end";
    row->jumpToRight();
    EXPECT_EQ(row->getInnerContainerPosition(), Vec2(330 - 1464, 0));
    row->jumpToLeft();
    EXPECT_EQ(row->getInnerContainerPosition(), Vec2(0, 0));
}

TEST_F(WidgetTest, TimedScrollsArriveOnTime) {
    auto sv = list();
    start();
    struct Case {
        bool attenuated;
        float halfwayMin, halfwayMax;
    };
    // The way is 600 long, so a linear scroll stands at -300 after half its time, give or take 1.
    // The eased one must already have reached -301.
    for (const Case c : {Case{false, -301, -299}, Case{true, -600, -301}}) {
        sv->jumpToBottom();
        sv->scrollToTop(0.5f, c.attenuated);
        EXPECT_TRUE(sv->isAutoScrolling());
        advance(0.25);
        const float mid = sv->getInnerContainerPosition().y;
        EXPECT_GE(mid, c.halfwayMin) << (c.attenuated ? "eased" : "linear");
        EXPECT_LE(mid, c.halfwayMax) << (c.attenuated ? "eased: ahead of linear halfway" : "linear");
        advance(0.25);
        EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, -600));
        EXPECT_FALSE(sv->isAutoScrolling());
    }
    sv->scrollToBottom(0, false);
    EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, 0)) << "zero time jumps";
}

TEST_F(WidgetTest, ASnappingListRestsOnWholeStepsAndTellsEveryMove) {
    // the colouring book's strip: 22 items of 66 in a window of 330 (an inner area of 1464, whose
    // last 12 units hold no item: the farthest rest is 17 steps, not the inner area's end)
    auto row = ScrollView::create();
    row->setDirection(ScrollDirection::Horizontal);
    row->setViewSize({330, 85});
    row->setInnerContainerSize({1464, 85});
    row->setSnapStep(66);
    const struct { float x, rest; } rows[] = {{0, 0}, {-32, 0}, {-34, -66}, {-500, -528}, {-1134, -1122}, {40, 0}};
    // 34 is more than half of 66 and goes on to one step, 32 falls back to none. 500 / 66 = 7.6
    // gives 8 steps, -528; 1134 / 66 = 17.2 gives 17 steps, -1122.
    for (const auto& c : rows) EXPECT_EQ(row->snappedPosition({c.x, 0}).x, c.rest) << c.x;
    // a vertical list counts from its top (the inner container stands at 400 - 1000 there)
    auto sv = list();
    sv->setSnapStep(100);
    const struct { float y, rest; } columns[] = {{-600, -600}, {-560, -600}, {-540, -500}, {0, 0}, {-130, -100}};
    // Steps count from -600: -540 is 60 away from it, nearer to one step than to none, so it rests
    // at -500. -130 is 470 away, rounds to 5 steps and rests at -100.
    for (const auto& c : columns) EXPECT_EQ(sv->snappedPosition({0, c.y}).y, c.rest) << c.y;

    int moves = 0;
    sv->setOnScrolled([&] { ++moves; });
    start();
    const Vec2 in = sv->worldViewRect().origin + Vec2{50, 50};
    // 130 units are 1.3 steps, so the drag by itself leaves the list between two rests.
    drag(in, in + Vec2{0, 130}, 0.2);
    EXPECT_GT(moves, 0);
    advance(ScrollView::kSnapGlideSec + 0.05);
    const float y = sv->getInnerContainerPosition().y;
    // A rest is a position that snapping leaves unchanged. The step itself is not named, only that
    // it is no longer the top one.
    EXPECT_EQ(y, sv->snappedPosition({0, y}).y) << "at rest on a whole step after the drag";
    EXPECT_NE(y, -600.0f);
    moves = 0;
    sv->setInnerContainerPosition(sv->getInnerContainerPosition());
    EXPECT_EQ(moves, 0) << "standing still is no move";
}

TEST_F(WidgetTest, DragOnAButtonTurnsIntoScrollingAndCancelsThePress) {
    auto sv = list();
    // a button in the upper part of the inner area, visible while the list shows its top
    auto b = button({150, 700}, sv.get());
    start();
    // (50, 30) is the middle of the button in its own coordinates. On the screen that is (250,
    // 200): 100 + 150 across and 100 - 600 + 700 up.
    const Vec2 onButton = b->convertToWorldSpace({50, 30});
    ASSERT_TRUE(b->hitTest(onButton));

    drag(onButton, onButton + Vec2{0, 100}, 0.2);
    ASSERT_GE(heard_.size(), 2u);
    EXPECT_EQ(heard_.front().type, TouchEventType::Began);
    EXPECT_EQ(heard_.back().type, TouchEventType::Canceled);
    EXPECT_EQ(std::count_if(heard_.begin(), heard_.end(), [](const Heard& h) { return h.type == TouchEventType::Ended; }), 0);
    EXPECT_NEAR(sv->getInnerContainerPosition().y, -600 + 100, 1.0) << "the list followed the finger";

    // a small wobble stays a press
    heard_.clear();
    // Asked again because the button moved up with the list during the drag.
    const Vec2 now = b->convertToWorldSpace({50, 30});
    press(now);
    move(now + Vec2{0, 5});
    release(now + Vec2{0, 5});
    ASSERT_FALSE(heard_.empty());
    EXPECT_EQ(heard_.back().type, TouchEventType::Ended);
}

TEST_F(WidgetTest, DragOnTheListItselfScrollsAndIsSwallowed) {
    auto sv = list();
    start();
    drag({250, 200}, {250, 350}, 0.2);
    EXPECT_NEAR(sv->getInnerContainerPosition().y, -600 + 150, 1.0);
    EXPECT_EQ(behindBegan_, 0);
    // From about -450, 250 units down would give -700, past the top limit of -600.
    drag({250, 350}, {250, 100}, 0.2);
    EXPECT_EQ(sv->getInnerContainerPosition().y, -600) << "clamped at the top";

    // with touch off, the list does not scroll, its buttons still answer
    auto b = button({150, 900}, sv.get());
    sv->setTouchEnabled(false);
    // The button just added covers y 370 to 430, so this drag up to 350 does not touch it.
    drag({250, 200}, {250, 350}, 0.2);
    EXPECT_EQ(sv->getInnerContainerPosition().y, -600);
    tap(b->convertToWorldSpace({50, 30}));
    ASSERT_FALSE(heard_.empty());
    EXPECT_EQ(heard_.back().type, TouchEventType::Ended);
}

TEST_F(WidgetTest, ButtonScrolledOutOfTheWindowCannotBeTouched) {
    auto sv = list();
    auto b = button({150, 100}, sv.get());  // at the bottom of the inner area: hidden while at the top
    start();
    // The button's middle stands at y 100 - 600 + 100 = -400, far below the window's lower edge at
    // 100.
    const Vec2 where = b->convertToWorldSpace({50, 30});
    EXPECT_FALSE(sv->worldViewRect().containsPoint(where));
    EXPECT_FALSE(b->hitTest(where));
    sv->jumpToBottom();
    // The jump raised the button by 600 to y 200, so the point has to be worked out again.
    EXPECT_TRUE(b->hitTest(b->convertToWorldSpace({50, 30})));
}

TEST_F(WidgetTest, MenuItemActsWhenTheTouchEndsOnIt) {
    std::vector<Node*> activated;
    auto item = MenuItemImage::create("btn.png", "btn_on.png", [&](Node* s) { activated.push_back(s); });
    item->setPosition(100, -200);  // relative to the centre of the design area
    auto menu = Menu::create({item});
    layer_->addChild(menu);
    start();
    // Menu items count from the centre of the design area, here (384, 512), and the rectangle
    // starts half a picture, 50 and 30, to the left and below.
    EXPECT_EQ(item->worldRect(), Rect(384 + 100 - 50, 512 - 200 - 30, 100, 60));

    const Vec2 on{484, 312};
    press(on);
    EXPECT_TRUE(item->isSelected());
    move({700, 700});
    EXPECT_FALSE(item->isSelected()) << "the finger left the item";
    release({700, 700});
    EXPECT_TRUE(activated.empty());

    tap(on);
    EXPECT_EQ(activated, std::vector<Node*>{item.get()});
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(behindBegan_, 0) << "the menu swallows touches on its items";

    tap({100, 100});
    EXPECT_EQ(behindBegan_, 1) << "a touch off every item goes on";

    for (auto off : {std::function<void()>([&] { item->setEnabled(false); }),
                     std::function<void()>([&] { item->setVisible(false); }),
                     std::function<void()>([&] { menu->setEnabled(false); })}) {
        item->setEnabled(true);
        item->setVisible(true);
        menu->setEnabled(true);
        off();
        tap(on);
        EXPECT_EQ(activated.size(), 1u);
    }
}

TEST_F(WidgetTest, ItemsSwapImagesAndKeepTheirSize) {
    auto item = MenuItemImage::create("btn.png", "btn_on.png", nullptr);
    EXPECT_EQ(item->getContentSize(), Size(100, 60));
    EXPECT_EQ(item->getNormalImage()->getFileName(), "btn.png");
    item->setNormalImage("btn_on.png");
    item->setSelectedImage("btn.png");
    EXPECT_EQ(item->getNormalImage()->getFileName(), "btn_on.png");
    EXPECT_EQ(item->getSelectedImage()->getFileName(), "btn.png");
    item->activate();  // no callback: nothing happens
}

TEST_F(WidgetTest, LinearLayoutLinesChildrenUp) {
    auto strip = ScrollView::create();
    strip->setDirection(ScrollDirection::Horizontal);
    strip->setViewSize({330, 85});
    strip->setInnerContainerSize({1464, 85});
    strip->setLayoutType(ScrollLayout::Horizontal);
    std::vector<RefPtr<Button>> buttons;
    // button() sets (0, 0) before adding the child, so the positions checked below come from the
    // layout. For k = 2 that is x 250, y 55.
    for (int k = 0; k < 3; ++k) buttons.push_back(button({0, 0}, strip.get()));
    // 100 x 60 buttons, anchored at their centres, tops on the top edge
    for (int k = 0; k < 3; ++k) EXPECT_EQ(buttons[std::size_t(k)]->getPosition(), Vec2(50 + 100.f * float(k), 85 - 30)) << k;

    auto column = list();
    column->setLayoutType(ScrollLayout::Vertical);
    auto a = button({0, 0}, column.get());
    auto b = button({0, 0}, column.get());
    EXPECT_EQ(a->getPosition(), Vec2(50, 1000 - 30));
    EXPECT_EQ(b->getPosition(), Vec2(50, 1000 - 90));
}

TEST_F(WidgetTest, InnerAreaNeverSmallerThanTheWindowWhateverTheOrder) {
    auto sv = ScrollView::create();
    sv->setInnerContainerSize({300, 1000});  // before the window size
    sv->setViewSize({300, 400});
    EXPECT_EQ(sv->getInnerContainerSize(), Size(300, 1000));
    sv->jumpToTop();
    EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, -600));
    sv->setInnerContainerSize({100, 100});
    // 100 x 100 is raised on both axes to the window's 300 x 400, which leaves top and bottom at
    // the same position, 0.
    EXPECT_EQ(sv->getInnerContainerSize(), Size(300, 400));
    sv->jumpToTop();
    EXPECT_EQ(sv->getInnerContainerPosition(), Vec2(0, 0));
}
