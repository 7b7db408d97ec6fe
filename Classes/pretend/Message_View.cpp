/*
 * Builds a phone chat screen and runs its turns. init lays out the keyboard, the parked rows and
 * the voice nodes, then posts the first message through SetMessage. From there a tapped key leads
 * to answer, which closes the input and schedules the next SetMessage, which opens it again. The
 * two counters choose the slots by parity and must advance in step: they are equal when SetMessage
 * starts, and princeCount_ is one ahead when answer starts. Paging changes the keys and arrows but
 * not the rows.
 */
#include "pretend/Message_View.h"

#include "common/BoardWord.h"
#include "common/CommonBackdrop.h"
#include "common/SoftBounce.h"
#include "common/SpokenNames.h"

using namespace engine;
using board::numberedFile;

namespace {

constexpr Vec2 kPanelAt{382.5f, 275};
constexpr Vec2 kNextAt{600, 290};
constexpr Vec2 kPreviousAt{170, 290};
constexpr float kFirstPageScale = 0.8f;
constexpr float kPageScale = 0.85f;
constexpr float kMoveSec = 0.3f;
// rows under the keyboard panel, which is under the keys and arrows
constexpr int kRowZ = 2;
constexpr int kPanelZ = 3;
constexpr int kKeyZ = 5;

constexpr float kPrinceAvatarX = 210, kPrinceBubbleX = 450;
constexpr float kPrincessAvatarX = 550, kPrincessBubbleX = 320;

int randomEmoji() { return int(random::next() % std::uint32_t(Message_View::kEmoji)) + 1; }

std::string emojiFile(int n) { return numberedFile("Message_Emagi_%d.png", n); }

}  // namespace

RefPtr<Scene> Message_View::createScene() { return makeScreenScene<Message_View>(); }

// Needs emojiSize_, which init takes from the first key, because the grid step is that size less
// 10. Pages share places: emoji 14 gives slot (14 - 1) % 8 = 5, so column 1 of row 1, the same as
// emoji 6.
Vec2 Message_View::keyPosition(int n) const {
    const int slot = (n - 1) % kPerPage;
    const float col = float(slot % 4), row = float(slot / 4);
    return {240 + col * (emojiSize_.width - 10), 320 - row * (emojiSize_.height - 10)};
}

bool Message_View::init() {
    if (!initActivity()) return false;

    backdrop_ = addCommonBackdrop(this);
    board_ = addPhoneBoard(this, "Message_bg.png");

    auto panel = Sprite::create("Message_bg1.png");
    panel->setPosition(kPanelAt);
    board_->addChild(panel.get(), kPanelZ);
    panel_ = panel.get();

    auto next = Sprite::create("Message_next.png");
    next->setPosition(kNextAt);
    board_->addChild(next.get(), kKeyZ);
    next_ = next.get();
    auto previous = Sprite::create("Message_next.png");
    previous->setFlippedX(true);
    previous->setPosition(kPreviousAt);
    board_->addChild(previous.get(), kKeyZ);
    previous_ = previous.get();

    // only the first page's pictures are decoded now (the others wait, at scale 0, for their
    // page), so the switch to the chat fits in a frame
    for (int n = 1; n <= kEmoji; ++n) {
        auto key = n <= kPerPage ? Sprite::create(emojiFile(n)) : Sprite::create();
        if (n == 1) emojiSize_ = key->getContentSize();
        board_->addChild(key.get(), kKeyZ);
        keys_[std::size_t(n - 1)] = key.get();
    }
    for (int n = 1; n <= kEmoji; ++n) {
        Sprite* key = keys_[std::size_t(n - 1)];
        key->setPosition(keyPosition(n));
        key->setScale(n <= kPerPage ? kFirstPageScale : 0.0f);
    }

    // The emoji is a child of the bubble, centred in the bubble's own space, so it follows the
    // bubble; avatar and bubble are separate children of the board and have to be moved as a pair.
    auto makeRow = [this](Slot s, const char* avatar, float avatarX, const char* bubble, float bubbleX, int emoji) {
        Row& r = rows_[s];
        auto a = Sprite::create(avatar);
        a->setPosition(avatarX, kParkY);
        board_->addChild(a.get(), kRowZ);
        r.avatar = a.get();
        auto b = Sprite::create(bubble);
        b->setPosition(bubbleX, kParkY);
        board_->addChild(b.get(), kRowZ);
        r.bubble = b.get();
        auto e = Sprite::create(emojiFile(emoji));
        const Size bs = r.bubble->getContentSize();
        e->setPosition(bs.width / 2, bs.height / 2);
        r.bubble->addChild(e.get(), 0);
        r.emoji = e.get();
    };
    // These first pictures are replaced by setEmoji before their row rises.
    makeRow(A, "Message_prince.png", kPrinceAvatarX, "Message_princePopup.png", kPrinceBubbleX, randomEmoji());
    makeRow(B, "Message_prince.png", kPrinceAvatarX, "Message_princePopup.png", kPrinceBubbleX, randomEmoji());
    makeRow(C, "Message_princess.png", kPrincessAvatarX, "Message_princessPupup.png", kPrincessBubbleX, 1);
    makeRow(D, "Message_princess.png", kPrincessAvatarX, "Message_princessPupup.png", kPrincessBubbleX, 1);

    auto voice = Node::create();
    addChild(voice.get(), 0);
    voice_ = voice.get();
    auto princeVoice = Node::create();
    addChild(princeVoice.get(), 0);
    princeVoice_ = princeVoice.get();

    previous_->setOpacity(kButtonDim);
    princeCount_ = 1;
    princessCount_ = 1;
    page_ = 1;
    SetMessage();

    registerListeners();
    return true;
}

// Puts a row straight back at its starting height behind the panel, so that its next raise slides
// up from there and not from its old place.
void Message_View::park(Slot s) {
    for (Sprite* part : {rows_[s].avatar, rows_[s].bubble}) {
        // a row still on its way up stops where it is taken
        part->stopAllActions();
        part->setVisible(false);
        part->setPositionY(kParkY);
        part->setVisible(true);
    }
}

// Slides both parts from where they are now, each keeping its own x. An unfinished slide is
// stopped first, or two moves would set the same position.
void Message_View::raise(Slot s, float y) {
    for (Sprite* part : {rows_[s].avatar, rows_[s].bubble}) {
        part->stopAllActions();
        part->runAction(MoveTo::create(kMoveSec, {part->getPositionX(), y}).get());
    }
}

void Message_View::setEmoji(Slot s, int n) { rows_[s].emoji->setTexture(emojiFile(n)); }

void Message_View::sayEmoji(int n) {
    // the name follows the tap, so both are heard; the child's own word cuts the prince's
    princeVoice_->stopAllActions();
    spoken::say(voice_, spoken::emoji(n), kNameDelaySec);
}

void Message_View::sayPrinceEmoji(int n) {
    // his reply comes while her answer is still being said: his name waits until hers is over
    const bool answerSpoken = voice_->getNumberOfRunningActions() > 0;
    spoken::say(princeVoice_, spoken::emoji(n), answerSpoken ? kNameAfterAnswerSec : kNameDelaySec);
}

void Message_View::SetMessage() {
    // the child may answer 0.3 s after the prince's message starts
    backdrop_->runAction(Sequence::create({DelayTime::create(0.3f), FadeTo::create(0, kOpen)}));
    audio().playEffect("Message_arrived.mp3", false, 1.0f, 0.0f, 1.0f);
    // On an even count A holds his previous message and C the answer to it: both move up and B
    // brings the new one. From count 4 on, D is the oldest row and leaves the top.
    if (princeCount_ % 2 == 0) {
        park(D);
        raise(A, kRowY[2]);
        raise(C, kRowY[1]);
        const int emoji = randomEmoji();
        setEmoji(B, emoji);
        sayPrinceEmoji(emoji);
        raise(B, kRowY[0]);
    } else {
        // At count 1 nothing has been answered, so A rises alone. From count 3 on, B and D are the
        // last exchange and move up, while C leaves the top.
        if (princessCount_ >= 2) {
            park(A);
            park(C);
            raise(B, kRowY[2]);
            raise(D, kRowY[1]);
        }
        const int emoji = randomEmoji();
        setEmoji(A, emoji);
        sayPrinceEmoji(emoji);
        raise(A, kRowY[0]);
    }
    ++princeCount_;
}

// Closing the input blocks a second answer until SetMessage reopens it, about 0.45 + 0.3 = 0.75 s
// later. Answers alternate between C (odd counts) and D (even counts).
void Message_View::answer(int n) {
    audio().playEffect("Tap_Sound.mp3", false, 1.0f, 0.0f, 1.0f);
    backdrop_->setOpacity(kClosed);
    if (princessCount_ % 2 == 0) {
        park(A);
        raise(C, kRowY[2]);
        raise(B, kRowY[1]);
        setEmoji(D, n);
        raise(D, kRowY[0]);
    } else {
        // At the first answer princeCount_ is 2 and neither B nor D has been used; at the third it
        // is 4, so B leaves the top and D takes its place.
        if (princeCount_ >= 3) {
            park(B);
            raise(D, kRowY[2]);
        }
        raise(A, kRowY[1]);
        setEmoji(C, n);
        raise(C, kRowY[0]);
    }
    sayEmoji(n);
    scheduleOnce([this](float) { SetMessage(); }, kReplySec, "SetMessage");
    ++princessCount_;
}

// Scale 0 hides a page, a positive scale shows it; page 2 covers keys 9 to 16. A picture is loaded
// when its page is first shown, and the file name then set on the key prevents a reload later.
void Message_View::showPage(int page, float scale) {
    for (int n = kPerPage * (page - 1) + 1; n <= kPerPage * page && n <= kEmoji; ++n) {
        Sprite* key = keys_[std::size_t(n - 1)];
        if (scale > 0 && key->getFileName().empty()) key->setTexture(emojiFile(n));
        // a key still bouncing from a refused tap would otherwise take its old scale back
        SoftBounce::settle(key);
        key->setScale(scale);
    }
}

void Message_View::onTouchEnded(Touch* touch, Event*) {
    recordTouch(touch);
    const Vec2 p = board_->convertToNodeSpace(touch->getLocation());

    for (int n = 1; n <= kEmoji; ++n) {
        Sprite* key = keys_[std::size_t(n - 1)];
        if (!key->getBoundingBox().containsPoint(p)) continue;
        if (backdrop_->getOpacity() == kOpen) {
            answer(n);
        } else {
            // the prince is still answering: the key shows it felt the tap
            SoftBounce::play(key);
        }
        break;
    }
    // the arrows work whether or not the child may answer
    if (next_->getBoundingBox().containsPoint(p) && buttonOn(next_)) {
        audio().playEffect("Tap_Sound.mp3", false, 1.0f, 0.0f, 1.0f);
        showPage(page_, 0);
        showPage(page_ + 1, kPageScale);
        ++page_;
        previous_->setOpacity(kButtonOn);
        if (page_ >= kLastPage) next_->setOpacity(kButtonDim);
    }
    if (previous_->getBoundingBox().containsPoint(p) && buttonOn(previous_)) {
        audio().playEffect("Tap_Sound.mp3", false, 1.0f, 0.0f, 1.0f);
        showPage(page_, 0);
        showPage(page_ - 1, kPageScale);
        --page_;
        next_->setOpacity(kButtonOn);
        if (page_ <= 1) previous_->setOpacity(kButtonDim);
    }
}
