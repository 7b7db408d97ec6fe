#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"

/// The sliding strip of tiles under the alphabet and number boards: a horizontal scroll view with
/// a 479 x 150 window, one "Empty_Letter.png" push button per caption (tile number k = 1.. has
/// tag 100 + k and sits at (60 + 110 (k - 1), 75) in the content), each carrying its caption in
/// "VogueBold.ttf". The current tile is tinted grey. The strip is added to its parent by the
/// caller; the scroll view owns the tiles.
///
/// A board hands the strip its press lock, a sprite (the backdrop) that does not belong to the
/// strip: while the lock runs any action, tile presses are ignored, and the strip starts plain
/// delays on it to hold the lock through the intro and just after a press.
class LetterStrip : public engine::ScrollView {
public:
    /// A strip of `captions.size()` tiles in a content `contentWidth` wide; each caption is
    /// centred on its tile and moved by `captionOffset`. `pressLock` is the board's lock sprite
    /// (it must outlive the strip's use of it). `onTile` hears every tile's touches.
    static engine::RefPtr<LetterStrip> create(const std::vector<std::string>& captions, float contentWidth,
                                              engine::Vec2 captionOffset, engine::Sprite* pressLock,
                                              engine::Button::Callback onTile);

    static constexpr int kTileTagBase = 100;
    static constexpr float kWindowWidth = 479;
    static constexpr float kWindowHeight = 150;
    /// Where the strip's lower-left corner sits on the board.
    static constexpr engine::Vec2 kBoardCorner{142, 195};
    /// Tint of the tile whose letter or number is shown.
    static constexpr engine::Color3B kCurrentTint{166, 166, 166};

    /// Tile number `k` (1 to tileCount()), or nullptr.
    [[nodiscard]] engine::Button* tile(int k) const;
    [[nodiscard]] int tileCount() const { return int(tiles_.size()); }
    /// The caption label riding on tile `k`, or nullptr.
    [[nodiscard]] engine::Label* caption(int k) const;
    /// Tints tile `k` grey (current) or back to white.
    void markTile(int k, bool current);
    /// The little squeeze of a pressed tile: to 0.8 in 0.15 s, back to 1 in 0.15 s.
    void squeezeTile(int k);

    /// Whether the press lock is held (its sprite runs an action).
    [[nodiscard]] bool isLocked() const;

    /// The strip's part of opening a board on tile 1: locks presses for 0.73 s, says `voice`,
    /// greys tile 1, shows the far end at once with dragging off (the tiles stay tappable) and
    /// locks for another 0.23 s.
    void startIntro(const std::string& voice);
    /// The end of the intro: slides back to the first tile in `seconds`, at an even speed, and
    /// holds the press lock as long.
    void slideBack(float seconds);
    /// From now on the child may drag the strip.
    void allowDrag() { setTouchEnabled(true); }

    /// The tile number that a tile's touch asks to show, or 0 when the press does not count: not
    /// the end of the touch, the lock is held, or the tile is the `current` one already.
    [[nodiscard]] int acceptedPress(const engine::Node* sender, engine::TouchEventType type, int current) const;
    /// What an accepted press does to the strip once the board shows tile `k`: greys it, locks
    /// presses for 0.3 s and squeezes it.
    void showPressed(int k);

private:
    /// Shows the far end at once, with dragging off.
    void showEndForIntro();
    void hold(float seconds);

    std::vector<engine::Button*> tiles_;
    std::vector<engine::Label*> captions_;
    engine::Sprite* lock_ = nullptr;
};
