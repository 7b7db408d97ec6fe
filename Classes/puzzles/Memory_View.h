#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

/// Menu entry 7, memory cards: face-down cards in two columns on the phone; the child turns two
/// at a time, a pair stays up with a hop, a wrong pair turns back. A solved set claps and deals
/// a bigger one: 4 cards, then 6, then 8 (smaller) for every later set.
///
/// Its locks live in opacities: a card at 255 is face down and in play, 254 turned; the
/// backdrop at 255 takes taps, 254 is locked (a touch that begins then is not even claimed).
class Memory_View : public ActivityLayer {
public:
    static engine::RefPtr<engine::Scene> createScene();
    bool init() override;

    /// Judges the two turned cards (0.46 s after the second).
    void Check();
    /// Celebrates a solved set and deals the next one 3 s later.
    void Complet();
    /// Clears the board and deals the next set (two more cards, up to eight).
    void NextSet();

    [[nodiscard]] int cardCount() const { return count_; }
    [[nodiscard]] float cardScale() const { return count_ >= 8 ? 0.8f : 1.0f; }
    [[nodiscard]] int pairsFound() const { return found_; }
    [[nodiscard]] const std::vector<engine::Sprite*>& cards() const { return cards_; }
    [[nodiscard]] engine::Sprite* backdrop() const { return backdrop_; }
    [[nodiscard]] engine::Layer* board() const { return board_; }
    /// The picture a card shows (its tag less 100, or 200 for the second of the pair).
    static int pictureOf(const engine::Node* card);
    /// The card pictures (back and faces), dropped from the texture cache on the way out.
    static std::vector<std::string> pictureFiles();

    static constexpr std::uint8_t kInPlay = 255;
    static constexpr std::uint8_t kTurned = 254;
    static constexpr std::uint8_t kOpen = 255;
    static constexpr std::uint8_t kLocked = 254;
    static constexpr int kFaceTag = 1;

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

private:
    void deal();
    void turn(int index);
    [[nodiscard]] std::vector<engine::Vec2> slots(engine::Size back) const;

    engine::Sprite* backdrop_ = nullptr;
    engine::Layer* board_ = nullptr;
    std::vector<engine::Sprite*> cards_;
    int count_ = 4;
    int found_ = 0;
    int open_ = -1;     // index of the card turned first, -1 when none
    int second_ = -1;   // index of the second card until Check
};
