#include "engine/Director.h"

#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "FontRaster.h"
#include "Internal.h"
#include "engine/ActionManager.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Texture.h"

namespace engine {

namespace {
Director* g_director = nullptr;
constexpr Size kDefaultSize{768, 1024};
// after a stall (a debugger, a slow disk) the game does not race to catch up
constexpr int kMaxStepsPerAdvance = 8;

#if defined(__GLIBC__)
// glibc gives every thread that allocates an arena of its own, up to eight per core, and each
// keeps what its thread freed: the picture decoders, the sound thread and the driver's helpers
// would hold a megabyte or more between them. Two arenas are plenty for so few threads. Set
// before main, so that no thread has made one yet.
constexpr int kAllocatorArenas = 2;
[[maybe_unused]] const bool g_arenasLimited = mallopt(M_ARENA_MAX, kAllocatorArenas) == 1;
#endif
}  // namespace

Director* liveDirector() { return g_director; }

std::uint64_t currentStartStamp() { return g_director ? g_director->getTotalFrames() : 0; }

Director& Director::instance() {
    static Director d;
    return d;
}

Director::Director()
    : dispatcher_(std::make_unique<EventDispatcher>()),
      actions_(std::make_unique<ActionManager>()),
      scheduler_(std::make_unique<Scheduler>()),
      renderer_(std::make_unique<NullRenderer>()) {
    g_director = this;
}

Director::~Director() {
    reset();
    g_director = nullptr;
}

void Director::reset() {
    releaseInSteps_ = 0;
    heldBackKey_ = false;
    RefPtr<Scene> old = std::move(running_);
    next_.reset();
    std::vector<RefPtr<Scene>> leaving;
    if (auto* t = dynamic_cast<Transition*>(old.get())) {
        leaving.push_back(t->out_);
        leaving.push_back(t->in_);
        t->out_.reset();
        t->in_.reset();
        t->finished_ = true;
    }
    leaving.push_back(old);
    for (auto& s : leaving) {
        if (!s) continue;
        if (s->isRunning()) s->onExit();
        s->cleanup();
    }
    leaving.clear();
    old.reset();
    actions_->removeAllActions();
    scheduler_->unscheduleAll();
    dispatcher_->removeAllEventListeners();
    dispatcher_->setEnabled(true);
    renderer_ = std::make_unique<NullRenderer>();
    frameHook_ = {};
    interval_ = 1.0 / 60.0;
    totalTime_ = accumulator_ = 0;
    frames_ = 0;
    stopped_ = ended_ = false;
    needsRedraw_ = frameVisible_ = true;
    drewLastStep_ = drawEveryStep_ = false;
    viewSize_ = designSize_ = kDefaultSize;
    frame_ = Rect({}, kDefaultSize);
}

// ---- scenes ------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (running_ || next_) {
        replaceScene(scene);
        return;
    }
    if (!scene) {
        log::error("runWithScene: no scene");
        return;
    }
    next_ = scene;
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log::error("replaceScene: no scene; the running one stays");
        return;
    }
    next_ = scene;
}

Scene* Director::getCurrentOrIncomingScene() const {
    if (auto* t = dynamic_cast<Transition*>(running_.get()); t && !t->finished_) return t->inScene();
    return running_.get();
}

bool Director::isInTransition() const {
    auto* t = dynamic_cast<Transition*>(running_.get());
    return t && !t->finished_;
}

void Director::setNextScene() {
    if (!next_) return;
    RefPtr<Scene> incoming = std::move(next_);
    // a new scene while a transition runs ends that transition first
    if (auto* t = dynamic_cast<Transition*>(running_.get()); t && !t->finished_) finishTransition(t);
    RefPtr<Scene> old = running_;
    if (old == incoming) return;
    if (auto* trans = dynamic_cast<Transition*>(incoming.get())) {
        // both scenes live (and run) until the transition ends; input is off meanwhile
        trans->out_ = old;
        trans->startTime_ = totalTime_;
        trans->finished_ = false;
        running_ = incoming;
        dispatcher_->setEnabled(false);
        trans->onEnter();
        return;
    }
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    running_ = incoming;
    running_->onEnter();
    // `old` is released here, after the new scene has entered; what it alone held goes at the end
    // of the step after the one that draws the new scene's first frame (the first scene's
    // decoding leaves spare heap behind as well)
    releaseInSteps_ = 2;
}

void Director::finishTransition(Transition* t) {
    if (!t || t->finished_) return;
    RefPtr<Transition> keep(t);
    t->finished_ = true;
    RefPtr<Scene> out = std::move(t->out_);
    RefPtr<Scene> in = std::move(t->in_);
    if (out) {
        if (out->isRunning()) out->onExit();
        out->cleanup();
    }
    if (running_.get() == t) running_ = in;
    if (t->isRunning()) t->onExit();
    t->cleanup();
    if (in && !in->isRunning()) in->onEnter();
    dispatcher_->setEnabled(true);
    releaseInSteps_ = 2;
}

// ---- time --------------------------------------------------------------------------------

void Director::step() {
    if (stopped_) return;
    // Timing contract: within one step, timers and actions advance by exactly the frame interval.
    // Whatever starts an action or a timer outside a step (a touch handler, a test), or during a
    // step, gets it counted from the next step; what a scene's onEnter starts (the switch comes
    // first in a step) counts in this one. An action of duration d finishes on the first step at
    // or after d seconds of game time since it started (kTimeEpsilon absorbs float error).
    // Order: (1) switch to a pending scene, (2) timers, (3) actions, (4) the end of a transition,
    // (5) drawing and the frame hook.
    bool changed = next_ != nullptr;
    setNextScene();
    // a scene that replaced a transition before its end is the one the held key led to
    deliverHeldBackKey();
    ++frames_;
    totalTime_ += interval_;
    auto dt = static_cast<float>(interval_);
    changed = scheduler_->update(dt, frames_) > 0 || changed;
    changed = actions_->update(dt, frames_) > 0 || changed;
    if (auto* t = dynamic_cast<Transition*>(running_.get()); t && !t->finished_) {
        changed = true;
        if (totalTime_ - t->startTime_ + kTimeEpsilon >= t->duration_) finishTransition(t);
    }
    deliverHeldBackKey();
    if (changed) needsRedraw_ = true;
    drewLastStep_ = false;
    if (frameVisible_ && (needsRedraw_ || drawEveryStep_)) {
        renderer_->beginFrame();
        drawScene(*renderer_);
        renderer_->endFrame();
        drewLastStep_ = true;
        // what the drawing itself marks (a picture painted while drawn) is part of this frame
        needsRedraw_ = false;
    }
    // pictures decoded ahead for a screen about to open go to the GPU while the game waits for
    // the next frame, not in that screen's first one
    TextureCache::instance().uploadFinishedBackgroundWork(*renderer_);
    // after the drawing, which uploads the new scene's pictures and drops their CPU copies
    if (releaseInSteps_ > 0 && --releaseInSteps_ == 0) releaseWhatScenesLeft();
    if (frameHook_) frameHook_();
}

void Director::releaseWhatScenesLeft() {
    // the pictures only a scene that has gone used (and, with a software renderer, their GPU
    // copies, which live in this process) are freed now; a later scene that needs one reads
    // it again. What was freed goes back to the system rather than waiting in the heap.
    TextureCache::instance().removeUnusedTextures();
    // and the fonts only its labels were written in
    font::closeIdleFonts();
#if defined(__GLIBC__)
    malloc_trim(0);
    // pictures, their driver copies and decoded sounds come and go with the scenes in blocks of
    // hundreds of kilobytes to megabytes. glibc would raise its mapping threshold after the
    // first such block is freed and carve the next ones out of the heap, where freed space
    // stays with the process; a fixed threshold maps each on its own, and freeing it gives it
    // back to the system at once. Set once the first scene is up, so start-up is as it was.
    static const bool fixedThreshold = mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1;
    (void)fixedThreshold;
#endif
}

int Director::advanceRealTime(double realSeconds) {
    if (stopped_) {
        accumulator_ = 0;
        return 0;
    }
    if (!(realSeconds > 0)) return 0;
    accumulator_ += realSeconds;
    int steps = 0;
    while (accumulator_ + 1e-9 >= interval_ && !stopped_) {
        if (steps == kMaxStepsPerAdvance) {
            accumulator_ = 0;
            break;
        }
        accumulator_ -= interval_;
        step();
        ++steps;
    }
    if (accumulator_ < 0) accumulator_ = 0;
    return steps;
}

// ---- display -----------------------------------------------------------------------------

void Director::setFrameSize(Size view) {
    if (view.width <= 0 || view.height <= 0) {
        log::warn("setFrameSize: ignoring an empty frame");
        return;
    }
    viewSize_ = view;
    frame_ = fitCentred(view, kFrameShape);
    needsRedraw_ = true;
}

void Director::setFrameVisible(bool visible) {
    if (visible && !frameVisible_) needsRedraw_ = true;
    frameVisible_ = visible;
}

bool Director::isInFrame(Vec2 v) const {
    return v.x >= frame_.minX() && v.x <= frame_.maxX() && v.y >= frame_.minY() && v.y <= frame_.maxY();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy) {
    if (width <= 0 || height <= 0) {
        log::warn("setDesignResolutionSize: ignoring an empty design size");
        return;
    }
    designSize_ = {width, height};
    needsRedraw_ = true;
}

Vec2 Director::convertToGL(Vec2 v) const {
    // exact fit of the design area onto the frame: each axis stretched on its own
    const float sx = designSize_.width / frame_.size.width, sy = designSize_.height / frame_.size.height;
    return {(v.x - frame_.minX()) * sx, designSize_.height - (v.y - frame_.minY()) * sy};
}

Vec2 Director::convertToUI(Vec2 d) const {
    const float sx = frame_.size.width / designSize_.width, sy = frame_.size.height / designSize_.height;
    return {frame_.minX() + d.x * sx, frame_.minY() + (designSize_.height - d.y) * sy};
}

// ---- services ----------------------------------------------------------------------------

void Director::setRenderer(std::unique_ptr<Renderer> r) {
    renderer_ = r ? std::move(r) : std::make_unique<NullRenderer>();
}

void Director::drawScene(Renderer& r) {
    if (running_) running_->visit(r, AffineTransform::identity(), 255);
}

void Director::handleTouchBegan(int id, Vec2 v) {
    needsRedraw_ = true;
    if (!isInTransition() && isInFrame(v)) dispatcher_->dispatchTouchBegan(id, convertToGL(v), v);
}
void Director::handleTouchMoved(int id, Vec2 v) {
    needsRedraw_ = true;
    if (!isInTransition()) dispatcher_->dispatchTouchMoved(id, convertToGL(v), v);
}
void Director::handleTouchEnded(int id, Vec2 v) {
    // during a transition the dispatcher is off: the end is heard by nobody but closes the touch
    needsRedraw_ = true;
    dispatcher_->dispatchTouchEnded(id, convertToGL(v), v);
}
void Director::handleKeyReleased(KeyCode key) {
    needsRedraw_ = true;
    if (!isInTransition()) {
        dispatcher_->dispatchKeyReleased(key);
    } else if (key == KeyCode::Back) {
        // the child pressed back while the screens fade: the screen coming in acts on it
        heldBackKey_ = true;
    }
}

void Director::deliverHeldBackKey() {
    if (!heldBackKey_ || isInTransition()) return;
    heldBackKey_ = false;
    dispatcher_->dispatchKeyReleased(KeyCode::Back);
}
void Director::handleKeyPressed(KeyCode key) {
    needsRedraw_ = true;
    if (!isInTransition()) dispatcher_->dispatchKeyPressed(key);
}

}  // namespace engine
