#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/PagerButtons.h"
#include "engine/Engine.h"
#include "frame/ActivityLayer.h"
#include "painting/BrushPath.h"
#include "painting/CanvasHistory.h"
#include "painting/HoleClipNode.h"

/// Menu entry 4, the colouring book: ten line-art pages painted with a finger. A strip of 22
/// pencils picks the colour; side buttons erase, undo the last stroke, wipe the page and turn
/// the page. Paint lies in one render texture over the white paper and under the page's frame
/// and outlines, so the outlines always show. The magic fill paints a whole shape of the page,
/// up to its outlines, in one tap.
class Color_book : public ActivityLayer {
public:
    enum class Tool { Draw, Erase, Fill };

    static engine::RefPtr<engine::Scene> createScene();
    /// The pictures the book's first frame shows (its settings panel's last), the largest first.
    static std::vector<std::string> firstFrameArt();
    bool init() override;

    /// Shows the current page (its three pictures are loaded the first time it is shown).
    void setImg();
    /// The pencils' touch callback: acts on the end of a press only.
    void Select(engine::Node* sender, engine::TouchEventType type);

    // ---- state, for tests and the dump --------------------------------------------------
    [[nodiscard]] int pageNumber() const { return page_; }
    [[nodiscard]] int colourNumber() const { return colour_; }
    [[nodiscard]] Tool tool() const { return tool_; }
    [[nodiscard]] const CanvasHistory& history() const { return history_; }
    [[nodiscard]] engine::RenderTexture* canvas() const { return canvas_; }
    [[nodiscard]] engine::ScrollView* strip() const { return strip_; }
    [[nodiscard]] engine::Sprite* nextButton() const { return pager_.next(); }
    [[nodiscard]] engine::Sprite* previousButton() const { return pager_.previous(); }
    [[nodiscard]] engine::Sprite* deleteButton() const { return delete_; }
    [[nodiscard]] engine::Sprite* eraserButton() const { return eraser_; }
    [[nodiscard]] engine::Sprite* undoButton() const { return undo_; }
    [[nodiscard]] engine::Sprite* fillButton() const { return fill_; }
    /// The strip's arrows: a pencil page back and on.
    [[nodiscard]] engine::Sprite* stripBackButton() const { return stripBack_; }
    [[nodiscard]] engine::Sprite* stripOnButton() const { return stripOn_; }
    /// The three sprites of page p (1..10): line art, frame, paper.
    [[nodiscard]] engine::Sprite* lineArt(int p) const { return pages_[std::size_t(p - 1)].lineArt; }
    [[nodiscard]] engine::Sprite* frame(int p) const { return pages_[std::size_t(p - 1)].frame; }
    [[nodiscard]] engine::Sprite* paper(int p) const { return pages_[std::size_t(p - 1)].paper; }
    /// The glow behind the chosen pencil and the ring around the eraser (the lasting marks of
    /// the current colour and tool).
    [[nodiscard]] engine::Sprite* pencilMark() const { return pencilMark_.get(); }
    [[nodiscard]] engine::Sprite* eraserMark() const { return eraserMark_; }
    [[nodiscard]] engine::Sprite* fillMark() const { return fillMark_; }
    /// What lies under the page (backdrop, phone), drawn around the page's paper.
    [[nodiscard]] HoleClipNode* underPage() const { return underPage_; }

    /// The colour table, entry k - 1 for colour number k.
    static const std::array<engine::Color3B, 22> kColours;
    /// Where paint is accepted (inclusive bounds, layer space): the paper. Below it the colour
    /// panel covers the page, and a stroke there would show nothing yet take an undo step.
    static constexpr float kAreaLeft = 159.37f, kAreaRight = 607.66f, kAreaBottom = 362.36f, kAreaTop = 830.44f;
    /// The page's paper and line art: their lower-left corner and size (layer space).
    static constexpr float kPaperLeft = 158.0f, kPaperBottom = 362.36f, kPaperWidth = 449, kPaperHeight = 468;
    /// The canvas part an undo state keeps: the area plus the brush's radius all round.
    static const engine::Rect kSnapshotRegion;
    static constexpr std::size_t kUndoLimit = 20;
    static constexpr int kPencilTagBase = 100;
    static constexpr int kStartColour = 3;
    /// Opacity looks of the buttons.
    static constexpr std::uint8_t kStartDim = 150, kTurnedDim = 100;
    static constexpr std::uint8_t kUndoReady = 255, kUndoAfterTurn = 150, kUndoSpent = 100;
    /// The strip's arrow at an end of the strip.
    static constexpr std::uint8_t kArrowSpent = 110;
    /// Pencils one arrow tap moves the strip by: the strip's window shows five whole pencils.
    static constexpr int kPencilsPerPage = 5;

    [[nodiscard]] static bool insideArea(engine::Vec2 p) {
        return p.x >= kAreaLeft && p.x <= kAreaRight && p.y >= kAreaBottom && p.y <= kAreaTop;
    }

protected:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

private:
    struct Page {
        engine::Sprite* lineArt = nullptr;
        engine::Sprite* frame = nullptr;
        engine::Sprite* paper = nullptr;
        bool loaded = false;
    };

    void buildPages();
    void buildStrip();
    void turnPage(int by);
    void hidePage();
    void wipe();
    void setTool(Tool t);
    void markCurrentPencil();
    void pulse(engine::Node* button, float scale) const;
    void takeSnapshot();
    /// The magic fill at p: the shape of the page under p, in the current colour.
    void fillAt(engine::Vec2 p);
    [[nodiscard]] float pencilWidth() const;
    void pageStrip(int by);
    void updateStripArrows();

    engine::Sprite* backdrop_ = nullptr;
    HoleClipNode* underPage_ = nullptr;
    bool panelCovers_ = false;
    PagerButtons pager_;
    engine::Sprite* delete_ = nullptr;
    engine::Sprite* eraser_ = nullptr;
    engine::Sprite* undo_ = nullptr;
    engine::Sprite* fill_ = nullptr;
    engine::Sprite* fillMark_ = nullptr;
    engine::Sprite* stripBack_ = nullptr;
    engine::Sprite* stripOn_ = nullptr;
    engine::ScrollView* strip_ = nullptr;
    std::vector<engine::Button*> pencils_;
    // held here too: it moves from pencil to pencil
    engine::RefPtr<engine::Sprite> pencilMark_;
    engine::Sprite* eraserMark_ = nullptr;
    std::array<Page, 10> pages_{};
    engine::RenderTexture* canvas_ = nullptr;
    engine::RefPtr<engine::Sprite> paintBrush_;
    engine::RefPtr<engine::Sprite> eraseBrush_;
    BrushPath path_;
    CanvasHistory history_{kSnapshotRegion, kUndoLimit};
    int page_ = 1;
    int colour_ = kStartColour;
    Tool tool_ = Tool::Draw;
    bool painted_ = false;
};
