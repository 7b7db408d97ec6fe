#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Renderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Rect;

namespace engine {

class FrameRecorder;

/// The renderer on SDL2's SDL_Renderer (OpenGL driver). The frame goes to one of two places:
/// - the window (renderers made by create()): drawn straight into the window's pixels, the design
///   area mapped by the projection onto the largest centred area of its shape (black bars round
///   it), so only the pixels shown are drawn;
/// - the design image (createOffscreen(), and screenshots): a target of exactly the design size,
///   read back with readFrame().
class SdlRenderer final : public Renderer {
public:
    enum class FrameDestination { Window, DesignImage };
    /// A renderer for an existing window (not owned). nullptr (one log line) on failure.
    static std::unique_ptr<SdlRenderer> create(SDL_Window* window, int designWidth = 768, int designHeight = 1024);
    /// A headless renderer with a hidden window of its own and a frame of w x h design units.
    /// Sets SDL_VIDEODRIVER=offscreen when it is unset. nullptr (one log line) on failure.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width = 768, int height = 1024);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame() override;
    void endFrame() override;
    void flush() override;
    /// Shows the last frame in the window (a design image is stretched to it).
    void present();
    /// The frame's pixels (rows top-down, premultiplied): the design image at the design size,
    /// or the window's frame area at its pixel size.
    [[nodiscard]] Image readFrame();
    /// The design size (e.g. landscape): the frame's vertex coordinates.
    void setDesignSize(int width, int height);
    /// Where frames go from the next beginFrame() on.
    void setFrameDestination(FrameDestination d);
    [[nodiscard]] FrameDestination frameDestination() const { return destination_; }
    /// The window's pixels the design area maps onto (origin top left); the design image's
    /// whole area for that destination.
    [[nodiscard]] Rect frameRectInPixels() const;
    [[nodiscard]] int frameWidth() const { return frameW_; }
    [[nodiscard]] int frameHeight() const { return frameH_; }
    /// Whether a GPU driver with custom blend modes is in use (false: software fallback).
    [[nodiscard]] bool isAccelerated() const { return accelerated_; }
    /// Whether presents wait for the screen's refresh (asked for on windows; not every driver can).
    [[nodiscard]] bool hasVsync() const { return vsync_; }
    [[nodiscard]] SDL_Renderer* sdlRenderer() const { return renderer_; }
    [[nodiscard]] SDL_Window* window() const { return window_; }
    /// Number of drawTriangles calls that reached the GPU since the last beginFrame.
    [[nodiscard]] long drawCalls() const { return drawCalls_; }
    /// Partial redraw (on by default with the OpenGL driver; TIARA_FULL_REDRAW=1 turns it off):
    /// the frame's draws are recorded and compared with the last finished frame's, and only the
    /// areas where they differ are painted again; the frame keeps its pixels in between.
    void setPartialRedraw(bool on);
    [[nodiscard]] bool partialRedraw() const;
    /// With partial redraw, a draw that only moved, by no more than this many of the target's
    /// pixels since it was last painted, is not painted again: the screen keeps showing it where it
    /// was until its motion adds up. A slow drift or a gentle breathing then repaints a few times a
    /// second instead of every frame, never further from the exact picture than this. Windows use
    /// a quarter of a pixel, far below what an eye can see; 0 (the default elsewhere) paints every
    /// change.
    void setSubPixelTolerance(float pixels);
    [[nodiscard]] float subPixelTolerance() const;
    static constexpr float kWindowSubPixelTolerance = 0.25f;
    /// Where the window's frame keeps its pixels between frames, and how it reaches the screen.
    enum class PresentPath {
        /// In the window's back buffer, never swapped; each present copies only the areas painted
        /// since the last one to the window (Mesa's software rasteriser on X, through
        /// glXCopySubBufferMESA). A present after the window's size changed swaps instead, whole.
        CopyChangedAreas,
        /// In the window's back buffer, which is shown as it is (the offscreen driver shows nothing;
        /// a browser canvas that keeps its drawing buffer shows it whole).
        KeptBackBuffer,
        /// In a canvas of the window's size, copied whole to the back buffer, then swapped.
        CanvasSwap,
    };
    /// Chosen on creation (CopyChangedAreas where the driver offers it); tests may choose.
    /// CopyChangedAreas without the driver's copy is KeptBackBuffer.
    void setPresentPath(PresentPath path);
    [[nodiscard]] PresentPath presentPath() const { return presentPath_; }
    /// The frame kept in the window's back buffer (as chosen on creation, else KeptBackBuffer)
    /// or in a canvas (CanvasSwap).
    void setKeepsFrameInBackBuffer(bool on);
    [[nodiscard]] bool keepsFrameInBackBuffer() const { return presentPath_ != PresentPath::CanvasSwap; }
    /// The next frame is painted whole, whatever it shares with the last one.
    void forgetLastFrame();
    /// Pixels painted (cleared and drawn over) by the last finished frame, and that frame's area.
    [[nodiscard]] long repaintedPixels() const;
    [[nodiscard]] long framePixels() const;

    void drawTriangles(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                       BlendFunc blend) override;
    void drawSampledTriangles(Texture* texture, const std::vector<Vertex>& vertices, const std::vector<int>& indices,
                              BlendFunc blend, Sampling sampling) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void beginTarget(Texture* target) override;
    void clearTarget(Color4F color) override;
    void endTarget() override;
    [[nodiscard]] Rect currentTargetRect() const override;
    [[nodiscard]] Image readTarget(Texture* target) override;
    void upload(Texture* texture) override;
    [[nodiscard]] bool supportsCustomBlends() const override { return accelerated_; }

private:
    class Painter;
    SdlRenderer();
    bool setUp(SDL_Window* window, bool ownsWindow, int w, int h);
    SDL_Texture* gpuTexture(Texture* t);
    void applyClip();
    void bindCurrent();
    void ensureBound();
    void setClipNow();
    void setSdlTarget(SDL_Texture* t);
    Image readSdlTarget(SDL_Texture* tex, const SDL_Rect& area);
    void updateProjection();
    [[nodiscard]] SDL_Texture* frameTexture() const;
    [[nodiscard]] Vec2 toTarget(Vec2 p) const;
    bool pixelClip(SDL_Rect& out) const;
    void finishFrame();
    void beforeContentChange(Texture::GpuHandle* h);
    bool ensureCanvas();
    bool ensureWindowTarget();
    int windowPixels(int* w, int* h) const;
    void chooseFrameKeeping();
    void presentChangedAreas();
    void renewBackBuffer(int w, int h);

    struct Level {
        Texture* target = nullptr;  // nullptr: the frame
        RefPtr<Texture> hold;
        int width = 0, height = 0;
        std::vector<Rect> clips;
        bool sink = false;  // a target that could not be had: draws go nowhere
    };
    // what `level` draws into is about to change: a new content stamp (and the frame so far painted
    // first if it showed the old content)
    void targetContentChanges(const Level& level);
    // the frame level's vertex units -> the bound target's pixels (origin top left)
    struct Projection {
        float sx = 1, sy = 1, ox = 0, oy = 0;
        int x = 0, y = 0, w = 0, h = 0;  // the pixels the frame covers
    };

    SDL_Window* window_ = nullptr;
    bool ownsWindow_ = false;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* frame_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    FrameDestination destination_ = FrameDestination::DesignImage;
    Projection projection_;
    static SDL_Rect areaOf(const Projection& p);
    bool accelerated_ = false;
    bool vsync_ = false;
    bool warnedBlend_ = false;
    long drawCalls_ = 0;
    std::vector<Level> levels_;
    SDL_Texture* bound_ = nullptr;  // the SDL target bound right now
    bool needBind_ = true;          // the current level's target or clip is not bound yet
    bool frameStale_ = false;       // the frame was presented; clear it before drawing anew
    std::shared_ptr<int> alive_;

    // partial redraw: the recording and comparing of frames, painted through `painter_`
    std::unique_ptr<FrameRecorder> recorder_;
    std::unique_ptr<Painter> painter_;
    SDL_Texture* canvas_ = nullptr;  // the window's pixels between frames (CanvasSwap)
    int canvasW_ = 0, canvasH_ = 0;  // the window target's size (canvas or back buffer)
    PresentPath presentPath_ = PresentPath::CanvasSwap;
    // presenting only what changed: glXCopySubBufferMESA and the GLX calls that find its drawable
    void* copySubBuffer_ = nullptr;
    void* currentDisplay_ = nullptr;
    void* currentDrawable_ = nullptr;
    int backBufferW_ = 0, backBufferH_ = 0;  // the window's pixels when its back buffer was last swapped
    // a copy of the frame's first draws (unchanged for a while: the backdrop, still buttons)
    SDL_Texture* base_ = nullptr;
    int baseW_ = 0, baseH_ = 0;
};

}  // namespace engine
