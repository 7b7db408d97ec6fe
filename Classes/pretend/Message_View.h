#pragma once

#include <array>

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

/// The message chat (menu entry 8): the prince sends a random emoji, the child answers as the
/// princess from a paged emoji keyboard, and a moment later the prince answers again. Four row
/// slots (two per speaker) take turns, so at most three messages show; the oldest one slides
/// under the keyboard panel. The input lock is the backdrop's opacity: 254 open, 255 closed.
class Message_View : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    static constexpr int kEmoji = 98;
    static constexpr int kPerPage = 8;
    /// The keyboard's last page (emoji 89 to 96); 97 and 98 only ever come from the prince.
    static constexpr int kLastPage = 12;
    static constexpr std::uint8_t kOpen = 254;
    static constexpr std::uint8_t kClosed = 255;
    static constexpr std::uint8_t kButtonOn = 255;
    static constexpr std::uint8_t kButtonDim = 150;
    static constexpr float kParkY = 290;
    static constexpr float kRowY[3] = {470, 610, 750};  // newest, middle, oldest
    /// The prince answers this long after the child.
    static constexpr float kReplySec = 0.45f;
    /// An emoji's name is said this long after its message's chime or tap; the longest name
    /// lasts kLongestNameSec, so a reply's name waits kNameAfterAnswerSec after its chime for the
    /// answer's name to end.
    static constexpr float kNameDelaySec = 0.25f;
    static constexpr float kLongestNameSec = 1.5f;
    static constexpr float kNameAfterAnswerSec = kNameDelaySec + kLongestNameSec - kReplySec;

    /// One message row: an avatar and a bubble that always move together, the emoji in the bubble.
    struct Row {
        engine::Sprite* avatar = nullptr;
        engine::Sprite* bubble = nullptr;
        engine::Sprite* emoji = nullptr;
    };
    enum Slot { A, B, C, D };

    /// The prince posts a message.
    void SetMessage();

    // ---- for tests -------------------------------------------------------------------------
    [[nodiscard]] engine::Sprite* backdrop() const { return backdrop_; }
    [[nodiscard]] engine::Layer* board() const { return board_; }
    [[nodiscard]] engine::Sprite* keyboardEmoji(int n) const { return keys_[std::size_t(n - 1)]; }
    [[nodiscard]] engine::Sprite* nextButton() const { return next_; }
    [[nodiscard]] engine::Sprite* previousButton() const { return previous_; }
    [[nodiscard]] engine::Sprite* panel() const { return panel_; }
    [[nodiscard]] const Row& row(Slot s) const { return rows_[s]; }
    [[nodiscard]] int page() const { return page_; }
    [[nodiscard]] int princeCount() const { return princeCount_; }
    [[nodiscard]] int princessCount() const { return princessCount_; }
    /// Carry the spoken emoji names of the child's and of the prince's messages.
    [[nodiscard]] engine::Node* voice() const { return voice_; }
    [[nodiscard]] engine::Node* princeVoice() const { return princeVoice_; }
    [[nodiscard]] bool inputOpen() const { return backdrop_->getOpacity() == kOpen; }
    /// Where emoji n sits on the keyboard (its page's slot).
    [[nodiscard]] engine::Vec2 keyPosition(int n) const;

protected:
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    void answer(int n);
    void showPage(int page, float scale);
    void park(Slot s);
    void raise(Slot s, float y);
    void setEmoji(Slot s, int n);
    void sayEmoji(int n);
    void sayPrinceEmoji(int n);
    static bool buttonOn(const engine::Sprite* b) { return b->getOpacity() >= 151; }

    engine::Sprite* backdrop_ = nullptr;
    engine::Layer* board_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    engine::Sprite* next_ = nullptr;
    engine::Sprite* previous_ = nullptr;
    engine::Node* voice_ = nullptr;
    engine::Node* princeVoice_ = nullptr;
    std::array<engine::Sprite*, kEmoji> keys_{};
    std::array<Row, 4> rows_{};
    engine::Size emojiSize_;
    int page_ = 1;
    int princeCount_ = 1;
    int princessCount_ = 1;
};
