#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Math.h"

namespace engine {

// Every action comes from a static create() that returns a RefPtr holding it (nullptr when the
// arguments are unusable, e.g. a negative duration). "To" actions read the start value when they
// start; "By" actions are relative to it.

/// Moves to a point.
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float durationSec, Vec2 to);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "MoveTo"; }
protected:
    Vec2 start_, end_, delta_;
};

/// Moves by an offset.
class MoveBy : public MoveTo {
public:
    static RefPtr<MoveBy> create(float durationSec, Vec2 by);
    void startWithTarget(Node* t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "MoveBy"; }
};

/// Scales to a uniform or an x/y scale.
class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float durationSec, float s);
    static RefPtr<ScaleTo> create(float durationSec, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "ScaleTo"; }
protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1, deltaX_ = 0, deltaY_ = 0;
};

/// Scales by a factor (multiplies the start scale).
class ScaleBy : public ScaleTo {
public:
    static RefPtr<ScaleBy> create(float durationSec, float s);
    static RefPtr<ScaleBy> create(float durationSec, float sx, float sy);
    void startWithTarget(Node* t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "ScaleBy"; }
};

/// Rotates to an angle (degrees), or to a separate x and y rotation angle pair.
class RotateTo : public ActionInterval {
public:
    static RefPtr<RotateTo> create(float durationSec, float deg);
    static RefPtr<RotateTo> create(float durationSec, float degX, float degY);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "RotateTo"; }
protected:
    float dstX_ = 0, dstY_ = 0, startX_ = 0, startY_ = 0, diffX_ = 0, diffY_ = 0;
};

/// Rotates by an angle (degrees), or by an x/y pair.
class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float durationSec, float deg);
    static RefPtr<RotateBy> create(float durationSec, float degX, float degY);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "RotateBy"; }
protected:
    float deltaX_ = 0, deltaY_ = 0, startX_ = 0, startY_ = 0;
};

/// Skews to angles (degrees).
class SkewTo : public ActionInterval {
public:
    static RefPtr<SkewTo> create(float durationSec, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "SkewTo"; }
protected:
    float startX_ = 0, startY_ = 0, endX_ = 0, endY_ = 0, deltaX_ = 0, deltaY_ = 0;
};

/// Skews by angles (degrees).
class SkewBy : public SkewTo {
public:
    static RefPtr<SkewBy> create(float durationSec, float dx, float dy);
    void startWithTarget(Node* t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "SkewBy"; }
};

/// Jumps by an offset in `jumps` arcs of `height` (negative height: arcs below the line).
class JumpBy : public ActionInterval {
public:
    static RefPtr<JumpBy> create(float durationSec, Vec2 by, float height, int jumps);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "JumpBy"; }
protected:
    Vec2 start_, delta_;
    float height_ = 0;
    int jumps_ = 1;
};

/// Jumps to a point.
class JumpTo : public JumpBy {
public:
    static RefPtr<JumpTo> create(float durationSec, Vec2 to, float height, int jumps);
    void startWithTarget(Node* t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "JumpTo"; }
protected:
    Vec2 end_;
};

/// Fades the opacity to a value.
class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float durationSec, std::uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "FadeTo"; }
protected:
    std::uint8_t from_ = 255, to_ = 255;
};

/// Fades to 255.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float durationSec);
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "FadeIn"; }
};

/// Fades to 0.
class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float durationSec);
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "FadeOut"; }
};

/// Tints to a colour.
class TintTo : public ActionInterval {
public:
    static RefPtr<TintTo> create(float durationSec, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "TintTo"; }
protected:
    Color3B from_, to_;
};

/// Does nothing for a while (a busy lock, or a pause in a sequence).
class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float durationSec);
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "DelayTime"; }
};

/// Runs actions one after another; leftover time of one step passes to the next action.
class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
        return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
    }
    void startWithTarget(Node* t) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "Sequence"; }
    [[nodiscard]] const std::vector<RefPtr<FiniteTimeAction>>& actions() const { return actions_; }
protected:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::size_t current_ = 0;
    bool started_ = false;
};

/// Runs actions at the same time; lasts as long as the longest.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions) {
        return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
    }
    void startWithTarget(Node* t) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "Spawn"; }
protected:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

/// Runs an action `times` times; each time the inner action is stopped and started again.
class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(RefPtr<FiniteTimeAction> inner, unsigned times);
    void startWithTarget(Node* t) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "Repeat"; }
protected:
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1, done_ = 0;
    bool innerRunning_ = false;
};

/// Runs an action again and again, forever (never done).
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(RefPtr<FiniteTimeAction> inner);
    void startWithTarget(Node* t) override;
    void stop() override;
    void step(float dt) override;
    [[nodiscard]] bool isDone() const override { return false; }
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "RepeatForever"; }
protected:
    RefPtr<FiniteTimeAction> inner_;
    bool innerRunning_ = false;
};

/// Shows the node.
class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
};

/// Hides the node.
class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
};

/// Removes the node from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create();
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
};

/// Places the node at a point.
class Place : public ActionInstant {
public:
    static RefPtr<Place> create(Vec2 p);
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
private:
    Vec2 pos_;
};

/// Calls a function (the target's lifetime covers the call).
class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> fn);
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
private:
    std::function<void()> fn_;
};

/// Shows a list of image files one after another, `delayPerFrameSec` each, `loops` times.
/// With `restoreOriginal` the sprite gets back the image it had before (the first frame if it had
/// none) when the animation ends or is stopped.
class Animate : public ActionInterval {
public:
    static RefPtr<Animate> create(std::vector<std::string> frames, float delayPerFrameSec,
                                  unsigned loops = 1, bool restoreOriginal = false);
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "Animate"; }
private:
    std::vector<std::string> frames_;
    float delay_ = 0;
    unsigned loops_ = 1;
    bool restore_ = false;
    int shown_ = -1;
    std::string original_;
};

/// Wraps an action and reshapes its progress by an easing curve.
class EaseAction : public ActionInterval {
public:
    using Curve = float (*)(float t, float rate);
    static RefPtr<EaseAction> create(RefPtr<ActionInterval> inner, Curve curve, float rate = 0);
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] RefPtr<Action> clone() const override;
    [[nodiscard]] RefPtr<Action> reverse() const override;
    [[nodiscard]] const char* typeName() const override { return "EaseAction"; }
    [[nodiscard]] ActionInterval* inner() const { return inner_.get(); }
private:
    RefPtr<ActionInterval> inner_;
    Curve curve_ = nullptr;
    float rate_ = 0;
};

/// Easing curves: plain functions of progress.
namespace ease {
float linear(float t, float rate = 0);
float backOut(float t, float rate = 0);
float bounceOut(float t, float rate = 0);
/// t^rate.
float in(float t, float rate);
/// t^(1/rate).
float out(float t, float rate);
/// The scroll view's own slowing at the end of a timed scroll.
float scrollOut(float t, float rate = 0);
}  // namespace ease

inline RefPtr<EaseAction> EaseBackOut(RefPtr<ActionInterval> a) { return EaseAction::create(std::move(a), ease::backOut); }
inline RefPtr<EaseAction> EaseBounceOut(RefPtr<ActionInterval> a) { return EaseAction::create(std::move(a), ease::bounceOut); }
inline RefPtr<EaseAction> EaseIn(RefPtr<ActionInterval> a, float rate) { return EaseAction::create(std::move(a), ease::in, rate); }
inline RefPtr<EaseAction> EaseOut(RefPtr<ActionInterval> a, float rate) { return EaseAction::create(std::move(a), ease::out, rate); }

}  // namespace engine
