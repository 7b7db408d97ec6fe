#include "common/SoftBounce.h"
#include "pretend/Message_View.h"

#include <algorithm>

#include "BoardTestSupport.h"

using namespace engine;

namespace {

/// Hands out the numbers it was given, in turn.
class ListedRandom : public RandomSource {
public:
    explicit ListedRandom(std::vector<std::uint32_t> v) : v_(std::move(v)) {}
    std::uint32_t next() override { return v_[i_++ % v_.size()]; }
private:
    std::vector<std::uint32_t> v_;
    std::size_t i_ = 0;
};

class Message_ViewTest : public BoardTest {
protected:
    Message_View* open() {
        chat_ = openActivity<Message_View>(8);
        EXPECT_NE(chat_, nullptr);
        return chat_;
    }
    void tapEmoji(int n) { tap(worldCentre(chat_->keyboardEmoji(n))); }
    void tapNext() { tap(worldCentre(chat_->nextButton())); }
    void tapPrevious() { tap(worldCentre(chat_->previousButton())); }
    /// The row slots standing where rows show (not parked), newest first.
    [[nodiscard]] std::vector<Message_View::Slot> shownRows() const {
        std::vector<Message_View::Slot> out;
        for (float y : Message_View::kRowY)
            for (auto s : {Message_View::A, Message_View::B, Message_View::C, Message_View::D})
                if (chat_->row(s).bubble->getPositionY() == y) out.push_back(s);
        return out;
    }
    static std::string file(int n) { return "Message_Emagi_" + std::to_string(n) + ".png"; }

    Message_View* chat_ = nullptr;
};

TEST_F(Message_ViewTest, ALongConversationShowsThreeRowsAndParksTheOldestUnderTheKeyboard) {
    // the prince's picks are r mod 98 + 1 (the two prince slots draw their first pictures when
    // built): his first message is 97 -> emoji 98 and his reply 96 -> 97, never on the keyboard
    random::setSource(std::make_unique<ListedRandom>(std::vector<std::uint32_t>{3, 5, 97, 96, 200}));
    ASSERT_NE(open(), nullptr);
    advance(0.35);
    EXPECT_EQ(shownRows(), std::vector<Message_View::Slot>{Message_View::A});
    const std::string firstPrince = chat_->row(Message_View::A).emoji->getFileName();

    // newest first after each answer and each reply: C A, then B C A, D B C, A D B, C A D and round again
    const std::vector<std::vector<Message_View::Slot>> cycle{
        {Message_View::B, Message_View::C, Message_View::A},
        {Message_View::D, Message_View::B, Message_View::C},
        {Message_View::A, Message_View::D, Message_View::B},
        {Message_View::C, Message_View::A, Message_View::D},
    };
    auto expected = [&](std::size_t step) {
        return step == 0 ? std::vector<Message_View::Slot>{Message_View::C, Message_View::A} : cycle[(step - 1) % 4];
    };
    std::size_t step = 0;
    for (int exchange = 0; exchange < 9; ++exchange) {
        const int n = 1 + exchange % 8;
        tapEmoji(n);
        advance(0.35);
        const auto answered = shownRows();
        ASSERT_FALSE(answered.empty());
        EXPECT_EQ(chat_->row(answered.front()).emoji->getFileName(), file(n)) << "exchange " << exchange;
        EXPECT_EQ(answered, expected(step)) << "after answer " << exchange;
        ++step;
        advance(0.45);
        EXPECT_EQ(shownRows(), expected(step)) << "after reply " << exchange;
        if (exchange == 0) {
            EXPECT_EQ(chat_->row(Message_View::B).emoji->getFileName(), file(97));
        }
        ++step;
        EXPECT_LE(shownRows().size(), 3u);
    }
    EXPECT_EQ(chat_->princessCount(), 10);
    EXPECT_EQ(chat_->princeCount(), 11);
    EXPECT_EQ(shownRows().size(), 3u);
    for (auto s : {Message_View::A, Message_View::B, Message_View::C, Message_View::D}) {
        const auto& r = chat_->row(s);
        EXPECT_EQ(r.avatar->getPositionY(), r.bubble->getPositionY()) << "slot " << s;
        EXPECT_TRUE(r.bubble->isVisible());
        const float y = r.bubble->getPositionY();
        if (y == Message_View::kParkY) {
            // the parked row is behind the panel
            EXPECT_LT(r.bubble->getLocalZOrder(), chat_->panel()->getLocalZOrder());
            EXPECT_TRUE(chat_->panel()->getBoundingBox().containsPoint(r.bubble->getPosition()));
        }
    }
    EXPECT_EQ(firstPrince, file(98));
}

TEST_F(Message_ViewTest, EmojiTapsWaitForThePrinceWhileThePageArrowsAlwaysWork) {
    ASSERT_NE(open(), nullptr);
    // closed until 0.3 s after his first message
    tapEmoji(3);
    EXPECT_EQ(chat_->princessCount(), 1);
    EXPECT_FALSE(chat_->inputOpen());
    advance(0.35);
    ASSERT_TRUE(chat_->inputOpen());
    audio().clear();
    tapEmoji(3);
    EXPECT_EQ(chat_->princessCount(), 2);
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"Tap_Sound.mp3"});

    // 0.75 s without answers (0.45 s to his reply, then 0.3 s); the arrows still page
    for (double t = 0; t < 0.7; t += 0.1) {
        tapEmoji(4);
        advance(0.08);
    }
    EXPECT_EQ(chat_->princessCount(), 2);
    tapNext();
    EXPECT_EQ(chat_->page(), 2);
    advance(0.2);
    tapEmoji(9);
    EXPECT_EQ(chat_->princessCount(), 3);
    advance(0.35);
    ASSERT_FALSE(shownRows().empty());
    EXPECT_EQ(chat_->row(shownRows().front()).emoji->getFileName(), file(9));
}

TEST_F(Message_ViewTest, TheKeyboardPagesFromOneToTwelveAndNoFurther) {
    ASSERT_NE(open(), nullptr);
    for (int n = 1; n <= Message_View::kEmoji; ++n)
        EXPECT_FLOAT_EQ(chat_->keyboardEmoji(n)->getScale(), n <= 8 ? 0.8f : 0.0f) << n;
    EXPECT_TRUE(chat_->previousButton()->isFlippedX());
    EXPECT_EQ(chat_->previousButton()->getOpacity(), Message_View::kButtonDim);
    audio().clear();
    tapPrevious();
    EXPECT_EQ(chat_->page(), 1);
    EXPECT_TRUE(audio().calls().empty());

    for (int p = 2; p <= 14; ++p) tapNext();
    EXPECT_EQ(chat_->page(), 12);
    EXPECT_EQ(chat_->nextButton()->getOpacity(), Message_View::kButtonDim);
    for (int n = 1; n <= Message_View::kEmoji; ++n)
        EXPECT_FLOAT_EQ(chat_->keyboardEmoji(n)->getScale(), n >= 89 && n <= 96 ? 0.85f : 0.0f) << n;
    // every page shown has its pictures, all of one size: a regular grid
    for (int n = 1; n <= 96; ++n) {
        EXPECT_EQ(chat_->keyboardEmoji(n)->getFileName(), file(n));
        EXPECT_EQ(chat_->keyboardEmoji(n)->getContentSize(), chat_->keyboardEmoji(1)->getContentSize()) << n;
    }

    for (int p = 11; p >= 0; --p) tapPrevious();
    EXPECT_EQ(chat_->page(), 1);
    EXPECT_FLOAT_EQ(chat_->keyboardEmoji(1)->getScale(), 0.85f);
    EXPECT_EQ(chat_->previousButton()->getOpacity(), Message_View::kButtonDim);
    EXPECT_EQ(chat_->nextButton()->getOpacity(), Message_View::kButtonOn);
    // no emoji's box reaches under an arrow
    for (int n = 1; n <= 8; ++n) {
        for (Sprite* arrow : {chat_->nextButton(), chat_->previousButton()})
            EXPECT_FALSE(chat_->keyboardEmoji(n)->getBoundingBox().intersectsRect(arrow->getBoundingBox())) << n;
    }
}

TEST_F(Message_ViewTest, ALockedEmojiBouncesBackToItsScaleAndEveryMessageSaysItsEmoji) {
    // the prince's first message is emoji 3, his reply emoji 61 (an apple)
    random::setSource(std::make_unique<ListedRandom>(std::vector<std::uint32_t>{0, 0, 2, 60}));
    ASSERT_NE(open(), nullptr);
    advance(0.3);
    EXPECT_TRUE(effectPlayed("Say_happy_face.mp3")) << "his first message says what it is";
    advance(0.1);
    audio().clear();
    tapEmoji(2);
    EXPECT_EQ(effectsNow(), std::vector<std::string>{"Tap_Sound.mp3"});
    advance(0.25);
    EXPECT_EQ(effectsNow(), (std::vector<std::string>{"Tap_Sound.mp3", "Say_hamster.mp3"})) << "then her answer's name";

    // the lock: taps in a row on one key, then a page turned while it bounces
    Sprite* key = chat_->keyboardEmoji(5);
    for (int i = 0; i < 4; ++i) {
        tapEmoji(5);
        EXPECT_TRUE(SoftBounce::isBouncing(key));
    }
    EXPECT_EQ(chat_->princessCount(), 2) << "the bounce answers nothing";
    advance(0.5);
    EXPECT_FALSE(SoftBounce::isBouncing(key));
    EXPECT_FLOAT_EQ(key->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(key->getScaleY(), 0.8f);
    advance(1.0);
    // his reply: an apple, in the alphabet's own word, once her answer's name is over, which plays whole
    double hamsterAt = -1, appleAt = -1;
    std::uint32_t hamster = 0;
    bool hamsterCut = false;
    for (const auto& c : audio().calls()) {
        if (c.call == "playEffect" && c.file == "Say_hamster.mp3") hamsterAt = c.timeSec, hamster = c.id;
        if (c.call == "playEffect" && c.file == "Sound1.mp3") appleAt = c.timeSec;
        if (c.call == "stopEffect" && c.id == hamster && c.timeSec < hamsterAt + Message_View::kLongestNameSec) hamsterCut = true;
        if (c.call == "stopAllEffects" && hamsterAt >= 0 && appleAt < 0) hamsterCut = true;
    }
    ASSERT_GE(appleAt, 0.0);
    EXPECT_GE(appleAt - hamsterAt, Message_View::kLongestNameSec - 0.02);
    EXPECT_FALSE(hamsterCut);

    audio().clear();
    advance(0.3);
    chat_->SetMessage();  // lock it again for a moment
    tapEmoji(5);
    tapNext();
    advance(0.5);
    EXPECT_FLOAT_EQ(key->getScale(), 0.0f) << "its page is gone: the bounce must not bring it back";
    EXPECT_FLOAT_EQ(chat_->keyboardEmoji(13)->getScale(), 0.85f);
}

}  // namespace
