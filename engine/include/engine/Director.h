#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/Renderer.h"

namespace engine {

class ActionManager;
class Scheduler;
class Transition;

/// How the design area maps onto the frame. Exact fit stretches each axis on its own.
enum class ResolutionPolicy { ExactFit };

/// Runs one scene at a time in fixed 1/60 s steps.
///
/// Timing contract: within one step, timers and actions advance by exactly the frame interval;
/// an action or timer started by a touch handler (or anything outside a step) starts counting at
/// the next step; an action of duration d finishes on the first step at or after d seconds of game
/// time since it started.
class Director {
public:
    /// The process-wide director.
    static Director& instance();
    /// Drops the running scene, all listeners, actions and timers and resets the clock (tests).
    void reset();

    // ---- scenes ---------------------------------------------------------------------------
    void runWithScene(Scene* scene);
    /// Replaces the running scene; the old one is released when the new one has entered (or,
    /// through a transition, when the transition ends). Takes effect at the start of the next step.
    void replaceScene(Scene* scene);
    [[nodiscard]] Scene* getRunningScene() const { return running_.get(); }
    /// The scene being entered during a transition, else the running scene.
    [[nodiscard]] Scene* getCurrentOrIncomingScene() const;
    [[nodiscard]] bool isInTransition() const;

    // ---- time -----------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    [[nodiscard]] double getAnimationInterval() const { return interval_; }
    /// Runs exactly one fixed step: scene switch, timers, actions, then drawing when the frame
    /// changed (see setNeedsRedraw), then the frame hook. Does nothing while the loop is stopped.
    void step();
    /// Runs as many whole steps as `realSeconds` allows (leftover time carries over).
    int advanceRealTime(double realSeconds);
    /// Game time in seconds since the last reset.
    [[nodiscard]] double getTotalTime() const { return totalTime_; }
    [[nodiscard]] std::uint64_t getTotalFrames() const { return frames_; }
    void stopAnimation() { stopped_ = true; }
    void startAnimation() { stopped_ = false; }
    [[nodiscard]] bool isAnimationStopped() const { return stopped_; }
    void setDisplayStats(bool) {}

    // ---- display --------------------------------------------------------------------------
    /// Sets the view (the window, in its own units, origin top left). The game's frame is the
    /// largest 3:4 portrait area centred in it, whatever the view's shape; the rest are bars.
    void setFrameSize(Size viewSize);
    /// The frame's size (always portrait 3:4): what the design size is chosen from.
    [[nodiscard]] Size getFrameSize() const { return frame_.size; }
    /// The view the frame is letterboxed in, and where the frame lies in it (origin top left).
    [[nodiscard]] Size getViewSize() const { return viewSize_; }
    [[nodiscard]] Rect getFrameRectInView() const { return frame_; }
    /// Whether a view point lies on the frame (not in the bars beside or above it).
    [[nodiscard]] bool isInFrame(Vec2 viewPoint) const;
    /// Portrait 3:4, the shape of every phone and tablet the game was drawn for.
    static constexpr Size kFrameShape{3, 4};
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    [[nodiscard]] Size getWinSize() const { return designSize_; }
    [[nodiscard]] Vec2 getVisibleOrigin() const { return {}; }
    [[nodiscard]] Size getVisibleSize() const { return designSize_; }
    /// View units (origin top left) -> design units (origin bottom left), through the frame.
    [[nodiscard]] Vec2 convertToGL(Vec2 viewPixels) const;
    /// Design units -> view units.
    [[nodiscard]] Vec2 convertToUI(Vec2 design) const;

    // ---- services -------------------------------------------------------------------------
    [[nodiscard]] EventDispatcher& getEventDispatcher() { return *dispatcher_; }
    [[nodiscard]] ActionManager& getActionManager() { return *actions_; }
    [[nodiscard]] Scheduler& getScheduler() { return *scheduler_; }
    /// The renderer drawing happens through (a NullRenderer until one is installed).
    [[nodiscard]] Renderer& getRenderer() { return *renderer_; }
    void setRenderer(std::unique_ptr<Renderer> r);
    /// Called at the end of every step (the app presents the frame there when one was drawn).
    void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

    // ---- drawing only what changed --------------------------------------------------------
    // A step draws when anything ran in it: a scene switch, a running transition, any action
    // stepped, any per-step update or timer that fired (particles and other updates included),
    // or anything that marked the frame since the last drawing: input, a resize, painting into
    // a render texture, setNeedsRedraw(). A step where nothing ran draws nothing, so a still
    // screen costs no drawing; screens never have to say that they changed.
    /// Marks the frame as changed: the next step draws it.
    void setNeedsRedraw() { needsRedraw_ = true; }
    /// Whether the last step drew a frame (the frame hook presents only then).
    [[nodiscard]] bool didDrawLastStep() const { return drewLastStep_; }
    /// False while nobody can see the frame (a hidden or minimised window): steps draw nothing,
    /// and the changes wait until it is true again, when the next step draws.
    void setFrameVisible(bool visible);
    /// Draws on every step, changed or not (for figures that measure a drawn frame).
    void setDrawEveryStep(bool on) { drawEveryStep_ = on; }
    /// Draws the current frame (running scene, or the transition) into the current target.
    void drawScene(Renderer& r);
    /// Called when the loop should end (the desktop host's exit).
    void end() { ended_ = true; }
    [[nodiscard]] bool hasEnded() const { return ended_; }

    /// Touch input from the window in view units. A touch that begins in the bars beside the
    /// frame is ignored.
    void handleTouchBegan(int id, Vec2 viewPixels);
    void handleTouchMoved(int id, Vec2 viewPixels);
    void handleTouchEnded(int id, Vec2 viewPixels);
    /// A key from the window. During a transition nothing is delivered, but a back key is never
    /// lost: it is held and the scene being entered hears it as soon as it runs on its own.
    void handleKeyReleased(KeyCode key);
    void handleKeyPressed(KeyCode key);

    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;
    ~Director();

private:
    friend class Transition;
    Director();
    void setNextScene();
    /// Ends a transition: the old scene leaves, the incoming one becomes the running scene.
    void finishTransition(Transition* t);
    /// Frees what only a scene that has gone held (its cached pictures) and returns spare heap.
    void releaseWhatScenesLeft();
    /// Hands a back key held through a transition to the running scene, once no transition runs.
    void deliverHeldBackKey();

    RefPtr<Scene> running_, next_;
    std::unique_ptr<EventDispatcher> dispatcher_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<Renderer> renderer_;
    std::function<void()> frameHook_;
    double interval_ = 1.0 / 60.0;
    double totalTime_ = 0, accumulator_ = 0;
    std::uint64_t frames_ = 0;
    bool stopped_ = false, ended_ = false;
    // a back key pressed while a transition ran, for the scene it leads to (several presses in
    // one transition are one: the child meant "back")
    bool heldBackKey_ = false;
    bool needsRedraw_ = true, drewLastStep_ = false, frameVisible_ = true, drawEveryStep_ = false;
    // steps until what scenes left is freed (0: nothing due): a step after the new scene's
    // first frame, so the frame the child waits for does not free the old scene's memory
    int releaseInSteps_ = 0;
    Size viewSize_{768, 1024};
    Rect frame_{0, 0, 768, 1024};
    Size designSize_{768, 1024};
};

/// A scene that swaps two scenes over a duration. Both scenes live during it; input is off.
class Transition : public Scene {
public:
    [[nodiscard]] Scene* inScene() const { return in_.get(); }
    [[nodiscard]] Scene* outScene() const { return out_.get(); }
    [[nodiscard]] float duration() const { return duration_; }
    /// Progress 0..1.
    [[nodiscard]] float progress() const;
    void onEnter() override;
    void onExit() override;
    void visit(Renderer& r, const AffineTransform& parentToWorld, std::uint8_t parentOpacity) override;
    [[nodiscard]] const char* typeName() const override { return "Transition"; }

protected:
    bool initTransition(float durationSec, Scene* in);
    /// Draws the transition at progress t.
    virtual void drawTransition(Renderer& r, float t) = 0;
    void finish();
    friend class Director;
    RefPtr<Scene> in_, out_;
    float duration_ = 0;
    double startTime_ = 0;
    bool finished_ = false;
};

/// Fades the old scene out to a colour (black by default), then the new scene in.
class TransitionFade : public Transition {
public:
    static RefPtr<TransitionFade> create(float durationSec, Scene* scene, Color3B color = Color3B::BLACK);
    [[nodiscard]] const char* typeName() const override { return "TransitionFade"; }
protected:
    void drawTransition(Renderer& r, float t) override;
    Color3B color_;
};

/// Fades tiles of the old scene away from the bottom-left to the top-right, showing the new one.
class TransitionFadeTR : public Transition {
public:
    static RefPtr<TransitionFadeTR> create(float durationSec, Scene* scene);
    [[nodiscard]] const char* typeName() const override { return "TransitionFadeTR"; }
protected:
    void drawTransition(Renderer& r, float t) override;
};

}  // namespace engine
