#pragma once

#include <string>
#include <vector>

#include "frame/ActivityLayer.h"
#include "engine/Engine.h"

/// The game shared by the missing-letter, letter-matching and number-to-word boards: two columns
/// of pieces on the toy phone, and the child draws a line with a finger from a piece to its
/// partner in the other column. A right piece belongs to a left piece when its tag minus the left
/// piece's tag is partnerOffset(). Each board builds its own columns; this class owns the probe,
/// the red drag line, the orange pair lines, the search order of a drop and the completion.
class PairMatchingBoard : public ActivityLayer {
public:
    /// One piece of a column: the node that is touched and dropped on (a panel or the label
    /// itself), and the label whose opacity says whether the piece is free (255) or matched (254).
    struct Piece {
        engine::Node* hit = nullptr;
        engine::Label* state = nullptr;
    };

    /// Opens the next set through the tiled fade (each board builds its own new scene).
    virtual void GoNext() = 0;

    /// Left and right pieces, in the order they were built (index 0 is piece 1).
    [[nodiscard]] const std::vector<Piece>& leftPieces() const { return left_; }
    [[nodiscard]] const std::vector<Piece>& rightPieces() const { return right_; }
    /// The board layer holding the phone, the probe, the lines and the pieces.
    [[nodiscard]] engine::Layer* board() const { return board_; }
    /// The invisible sprite whose box, moved with the finger, is the drop area.
    [[nodiscard]] engine::Sprite* probe() const { return probe_; }
    /// The surface the red drag line is drawn on.
    [[nodiscard]] engine::DrawNode* dragLine() const { return dragLine_; }
    /// 0 = none, else the index (1-based) of the piece where the current drag started.
    [[nodiscard]] int selectedPiece() const { return selected_; }
    /// 0 = none, 1 = the drag started in the left column, 2 = in the right column.
    [[nodiscard]] int dragSide() const { return dragSide_; }
    [[nodiscard]] int matchedPairs() const { return matched_; }

    /// Opacity of a free piece's label and of a matched one's.
    static constexpr std::uint8_t kFree = 255;
    static constexpr std::uint8_t kMatched = 254;
    /// A drop within this distance of the starting piece is a plain tap: no buzzer.
    static constexpr float kTapRadius = 40.0f;
    /// Half the thickness of the drag and pair lines.
    static constexpr float kLineRadius = 10.0f;

protected:
    /// The layer part, the overlay, the backdrop, the phone board with `screenImage`, the probe
    /// and the drag line layer. The board then adds its columns with addLeft / addRight.
    bool initMatchingBoard(const std::string& screenImage);
    void addLeft(engine::Node* hit, engine::Label* state) { left_.push_back({hit, state}); }
    void addRight(engine::Node* hit, engine::Label* state) { right_.push_back({hit, state}); }

    /// How a panel's label looks.
    struct PanelText {
        float fontSize = 40;
        engine::Color4B color;
        engine::Color4B outline;
        int outlineWidth = 3;
        float raise = 0;        ///< label centre above the panel's centre
    };
    /// Adds a "Maching_Panel.png" panel at `at` on the board (z 4) with its label (z 4 on the
    /// panel, at the panel's centre raised by `look.raise`); both carry `tag` unless `labelTag`
    /// says otherwise. Returns the new piece (not yet in a column).
    Piece addPanel(engine::Vec2 at, int tag, const std::string& text, const PanelText& look,
                   int labelTag = engine::kInvalidTag);

    /// Tag of a right piece minus the tag of its left partner.
    [[nodiscard]] virtual int partnerOffset() const = 0;
    /// Whether a pressed piece bounces (panels do; bare letters do not). A left panel still
    /// bouncing cannot be picked up again.
    [[nodiscard]] virtual bool piecesBounce() const { return false; }
    /// The voice spoken for a matched pair ("" for none).
    [[nodiscard]] virtual std::string pairVoice(const Piece& /*left*/, const Piece& /*right*/) const { return {}; }
    /// The texture the drop target takes when a pair is made ("" to keep its look).
    [[nodiscard]] virtual std::string selectedTexture() const { return {}; }

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    [[nodiscard]] engine::Vec2 boardPoint() const;
    [[nodiscard]] bool isPartner(const Piece& left, const Piece& right) const;
    void pressPiece(const Piece& piece);
    void drawPairLine(engine::Vec2 from, engine::Vec2 to);
    void playVoice(const Piece& left, const Piece& right);
    void markDropTarget(const Piece& target);
    /// A drop that started on the right: every intersecting left piece is tried.
    bool dropFromRight(const Piece& start);
    /// A drop that started on the left: only the first intersecting right piece counts.
    bool dropFromLeft(const Piece& start);

    engine::Layer* board_ = nullptr;
    engine::Sprite* probe_ = nullptr;
    engine::DrawNode* dragLine_ = nullptr;
    std::vector<Piece> left_, right_;
    int selected_ = 0;
    int dragSide_ = 0;
    int matched_ = 0;
};

/// Places of the panel rows on the phone screen: row 1 at y 750, each next row lowered by the
/// panel picture's height plus 20.
std::vector<float> panelRows(int count, const std::string& panelImage);
