/*
 * Implements the concrete actions: tweens of node properties, instant actions, frame animation,
 * easing, and containers that run other actions. A tween reads its start values in startWithTarget
 * and writes start plus change times progress in update, so rounding does not pile up from step to
 * step. Containers call startWithTarget, step, isDone and stop on their children, and those that
 * run rounds or a series hand the unused time of a finished child onward. A child may run code
 * that stops its container, so the step loops test target_ again after calling one. clone and
 * reverse build fresh actions from the settings, not from the state of a run.
 */
#include "engine/Actions.h"

#include <algorithm>
#include <cmath>

#include "Internal.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

namespace {

// Time of a step that a finished child did not use (instant actions use none).
float leftover(FiniteTimeAction* a, float given) {
    // An interval knows how far it ran past its end; for anything else the whole step is still
    // unused, so 0.1 s given to a CallFunc leaves 0.1 s for the next child.
    if (auto* i = dynamic_cast<ActionInterval*>(a)) return i->overshoot();
    return given;
}

// Gives null when the duration is refused, so the create functions test the pointer before filling
// in fields and hand the null on to their caller.
template <class T>
RefPtr<T> withDuration(RefPtr<T> a, float d) {
    if (!a->initWithDuration(d)) {
        log::warn(std::string("an action was given an unusable duration: ") + std::to_string(d));
        return nullptr;
    }
    return a;
}

// Rounds to the nearest value and clamps, because an easing such as backOut can push t above 1:
// from 200 to 255 at t = 1.1 gives 260.5, which would wrap in a byte but ends as 255.
std::uint8_t lerpByte(std::uint8_t a, std::uint8_t b, float t) {
    float v = float(a) + (float(b) - float(a)) * t;
    return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
}

// the shortest turn from one angle to another, and the start folded into one turn
void shortestTurn(float from, float to, float& start, float& diff) {
    // From 350 to 10 the raw difference is -340, which becomes +20, so the turn goes forward
    // across zero. fmod keeps the difference within one turn either way, which is why a single
    // correction is enough. A difference of exactly 180 keeps its sign.
    start = std::fmod(from, 360.f);
    diff = std::fmod(to - start, 360.f);
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
}

// Drops null entries, so the containers can call their children without testing them.
std::vector<RefPtr<FiniteTimeAction>> usable(std::vector<RefPtr<FiniteTimeAction>> actions) {
    std::size_t before = actions.size();
    actions.erase(std::remove_if(actions.begin(), actions.end(), [](const auto& a) { return !a; }), actions.end());
    if (actions.size() != before) log::warn("a sequence or spawn was given a missing action; it is left out");
    return actions;
}

}  // namespace

// ---- move --------------------------------------------------------------------------------

RefPtr<MoveTo> MoveTo::create(float d, Vec2 to) {
    auto a = withDuration(make<MoveTo>(), d);
    if (a) a->end_ = to;
    return a;
}
// The start is read here and not in create, because earlier actions in a sequence may move the
// node before this one has its turn.
void MoveTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
    delta_ = end_ - start_;
}
void MoveTo::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}
RefPtr<Action> MoveTo::clone() const { return MoveTo::create(duration_, end_); }
// An absolute goal has no opposite, as the start is unknown until the action runs; reverse is
// therefore the same move again. The other actions with an absolute goal do likewise.
RefPtr<Action> MoveTo::reverse() const { return clone(); }

RefPtr<MoveBy> MoveBy::create(float d, Vec2 by) {
    auto a = withDuration(make<MoveBy>(), d);
    if (a) a->delta_ = by;
    return a;
}
// Here delta_ is the setting and end_ follows from it, the other way round from MoveTo. Each new
// run starts from where the node then stands, so repeated runs add up.
void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
    end_ = start_ + delta_;
}
RefPtr<Action> MoveBy::clone() const { return MoveBy::create(duration_, delta_); }
RefPtr<Action> MoveBy::reverse() const { return MoveBy::create(duration_, -delta_); }

// ---- scale -------------------------------------------------------------------------------

RefPtr<ScaleTo> ScaleTo::create(float d, float s) { return create(d, s, s); }
RefPtr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    auto a = withDuration(make<ScaleTo>(), d);
    if (a) {
        a->endX_ = sx;
        a->endY_ = sy;
    }
    return a;
}
// The changes are worked out anew on each start, so one action object can run again from a
// different scale.
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(startX_ + deltaX_ * t);
    target_->setScaleY(startY_ + deltaY_ * t);
}
RefPtr<Action> ScaleTo::clone() const { return ScaleTo::create(duration_, endX_, endY_); }
RefPtr<Action> ScaleTo::reverse() const { return clone(); }

RefPtr<ScaleBy> ScaleBy::create(float d, float s) { return create(d, s, s); }
RefPtr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    auto a = withDuration(make<ScaleBy>(), d);
    if (a) {
        a->endX_ = sx;  // the factors
        a->endY_ = sy;
    }
    return a;
}
// endX_ and endY_ hold factors, not final scales. A node at scale 2 with factor 3 gets a change of
// 2 * 3 - 2 = 4 and ends at 6.
void ScaleBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
    deltaX_ = startX_ * endX_ - startX_;
    deltaY_ = startY_ * endY_ - startY_;
}
RefPtr<Action> ScaleBy::clone() const { return ScaleBy::create(duration_, endX_, endY_); }
// The opposite of a factor is its reciprocal, so 2 becomes 0.5. Zero has no reciprocal, and the
// division is avoided by returning a plain copy.
RefPtr<Action> ScaleBy::reverse() const {
    if (endX_ == 0 || endY_ == 0) return clone();
    return ScaleBy::create(duration_, 1 / endX_, 1 / endY_);
}

// ---- rotate ------------------------------------------------------------------------------

RefPtr<RotateTo> RotateTo::create(float d, float deg) { return create(d, deg, deg); }
RefPtr<RotateTo> RotateTo::create(float d, float degX, float degY) {
    auto a = withDuration(make<RotateTo>(), d);
    if (a) {
        a->dstX_ = degX;
        a->dstY_ = degY;
    }
    return a;
}
// The two axes are handled separately, so each takes its own shorter way round and they may turn
// in opposite directions.
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    shortestTurn(t->getRotationSkewX(), dstX_, startX_, diffX_);
    shortestTurn(t->getRotationSkewY(), dstY_, startY_, diffY_);
}
// Counts from the folded start: a node at 370 degrees goes on from 10, which looks the same.
void RotateTo::update(float t) {
    if (!target_) return;
    target_->setRotationSkewX(startX_ + diffX_ * t);
    target_->setRotationSkewY(startY_ + diffY_ * t);
}
RefPtr<Action> RotateTo::clone() const { return RotateTo::create(duration_, dstX_, dstY_); }
RefPtr<Action> RotateTo::reverse() const { return clone(); }

RefPtr<RotateBy> RotateBy::create(float d, float deg) { return create(d, deg, deg); }
RefPtr<RotateBy> RotateBy::create(float d, float degX, float degY) {
    auto a = withDuration(make<RotateBy>(), d);
    if (a) {
        a->deltaX_ = degX;
        a->deltaY_ = degY;
    }
    return a;
}
// The angles are not folded, so 720 makes two whole turns, where RotateTo would see no difference
// from 0.
void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getRotationSkewX();
    startY_ = t->getRotationSkewY();
}
void RotateBy::update(float t) {
    if (!target_) return;
    target_->setRotationSkewX(startX_ + deltaX_ * t);
    target_->setRotationSkewY(startY_ + deltaY_ * t);
}
RefPtr<Action> RotateBy::clone() const { return RotateBy::create(duration_, deltaX_, deltaY_); }
RefPtr<Action> RotateBy::reverse() const { return RotateBy::create(duration_, -deltaX_, -deltaY_); }

// ---- skew --------------------------------------------------------------------------------

RefPtr<SkewTo> SkewTo::create(float d, float sx, float sy) {
    auto a = withDuration(make<SkewTo>(), d);
    if (a) {
        a->endX_ = sx;
        a->endY_ = sy;
    }
    return a;
}
// Takes the plain difference, without the shortest way used for rotation.
void SkewTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getSkewX();
    startY_ = t->getSkewY();
    deltaX_ = endX_ - startX_;
    deltaY_ = endY_ - startY_;
}
void SkewTo::update(float t) {
    if (!target_) return;
    target_->setSkewX(startX_ + deltaX_ * t);
    target_->setSkewY(startY_ + deltaY_ * t);
}
RefPtr<Action> SkewTo::clone() const { return SkewTo::create(duration_, endX_, endY_); }
RefPtr<Action> SkewTo::reverse() const { return clone(); }

RefPtr<SkewBy> SkewBy::create(float d, float dx, float dy) {
    auto a = withDuration(make<SkewBy>(), d);
    if (a) {
        a->deltaX_ = dx;
        a->deltaY_ = dy;
    }
    return a;
}
// The deltas are the settings and must survive a run, since clone and reverse read them; the end
// values are derived.
void SkewBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getSkewX();
    startY_ = t->getSkewY();
    endX_ = startX_ + deltaX_;
    endY_ = startY_ + deltaY_;
}
RefPtr<Action> SkewBy::clone() const { return SkewBy::create(duration_, deltaX_, deltaY_); }
RefPtr<Action> SkewBy::reverse() const { return SkewBy::create(duration_, -deltaX_, -deltaY_); }

// ---- jump --------------------------------------------------------------------------------

RefPtr<JumpBy> JumpBy::create(float d, Vec2 by, float height, int jumps) {
    auto a = withDuration(make<JumpBy>(), d);
    if (a) {
        a->delta_ = by;
        a->height_ = height;
        // At least one jump, because with zero the arc in update would vanish and the node would
        // slide along a straight line.
        a->jumps_ = std::max(1, jumps);
    }
    return a;
}
void JumpBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
}
void JumpBy::update(float t) {
    if (!target_) return;
    // each jump is a parabola over its share of the time, peaking at `height`
    float frac = t >= 1 ? 0.f : std::fmod(t * float(jumps_), 1.f);
    // The factor 4 * frac * (1 - frac) is 0 at both ends of a jump and 1 in its middle. With two
    // jumps of height 50, t = 0.25 gives frac 0.5 and y 50, while t = 0.5 gives frac 0 and the
    // node is back on the line.
    float y = height_ * 4 * frac * (1 - frac);
    target_->setPosition(start_ + Vec2{delta_.x * t, delta_.y * t + y});
}
RefPtr<Action> JumpBy::clone() const { return JumpBy::create(duration_, delta_, height_, jumps_); }
// Only the distance is negated; the height keeps its sign, so the way back also arcs to the same
// side.
RefPtr<Action> JumpBy::reverse() const { return JumpBy::create(duration_, -delta_, height_, jumps_); }

RefPtr<JumpTo> JumpTo::create(float d, Vec2 to, float height, int jumps) {
    auto a = withDuration(make<JumpTo>(), d);
    if (a) {
        a->end_ = to;
        a->height_ = height;
        a->jumps_ = std::max(1, jumps);
    }
    return a;
}
// JumpBy has to run first, since it reads start_. delta_ is then recomputed from end_ for this
// run, which lets the same arc code land on a fixed point.
void JumpTo::startWithTarget(Node* t) {
    JumpBy::startWithTarget(t);
    delta_ = end_ - start_;
}
RefPtr<Action> JumpTo::clone() const { return JumpTo::create(duration_, end_, height_, jumps_); }
RefPtr<Action> JumpTo::reverse() const { return clone(); }

// ---- fade and tint -----------------------------------------------------------------------

RefPtr<FadeTo> FadeTo::create(float d, std::uint8_t opacity) {
    auto a = withDuration(make<FadeTo>(), d);
    if (a) a->to_ = opacity;
    return a;
}
// The fade begins at the opacity the node has now, so a fade that interrupts another does not
// jump.
void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}
RefPtr<Action> FadeTo::clone() const { return FadeTo::create(duration_, to_); }
RefPtr<Action> FadeTo::reverse() const { return clone(); }

RefPtr<FadeIn> FadeIn::create(float d) {
    auto a = withDuration(make<FadeIn>(), d);
    // Only the goal is set. Nothing here makes the node transparent first, so on a node that is
    // already opaque the fade shows no change.
    if (a) a->to_ = 255;
    return a;
}
RefPtr<Action> FadeIn::clone() const { return FadeIn::create(duration_); }
RefPtr<Action> FadeIn::reverse() const { return FadeOut::create(duration_); }

RefPtr<FadeOut> FadeOut::create(float d) {
    auto a = withDuration(make<FadeOut>(), d);
    if (a) a->to_ = 0;
    return a;
}
RefPtr<Action> FadeOut::clone() const { return FadeOut::create(duration_); }
RefPtr<Action> FadeOut::reverse() const { return FadeIn::create(duration_); }

RefPtr<TintTo> TintTo::create(float d, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    auto a = withDuration(make<TintTo>(), d);
    if (a) a->to_ = {r, g, b};
    return a;
}
void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    from_ = t->getColor();
}
void TintTo::update(float t) {
    // Each channel is blended and rounded on its own.
    if (target_) target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t), lerpByte(from_.b, to_.b, t)});
}
RefPtr<Action> TintTo::clone() const { return TintTo::create(duration_, to_.r, to_.g, to_.b); }
RefPtr<Action> TintTo::reverse() const { return clone(); }

// ---- delay -------------------------------------------------------------------------------

RefPtr<DelayTime> DelayTime::create(float d) { return withDuration(make<DelayTime>(), d); }
RefPtr<Action> DelayTime::clone() const { return DelayTime::create(duration_); }
RefPtr<Action> DelayTime::reverse() const { return clone(); }

// ---- sequence ----------------------------------------------------------------------------

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    auto s = make<Sequence>();
    s->actions_ = usable(std::move(actions));
    float total = 0;
    for (auto& a : s->actions_) total += a->getDuration();
    // This total serves getDuration and easing. The run itself ends when the last child is done,
    // not when the total has passed.
    s->initWithDuration(total);
    return s;
}
// Only the first child starts here. The others start when their turn comes, so they read the
// values left behind by those before them.
void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    current_ = 0;
    started_ = false;
    if (!actions_.empty()) {
        // Set before the call, so that a stop coming from inside the child's start reaches the
        // child too.
        started_ = true;
        actions_[0]->startWithTarget(t);
    }
}
// At most the current child is running, since step stops each one before moving on. It goes first
// because the base stop clears target_.
void Sequence::stop() {
    if (current_ < actions_.size() && started_ && actions_[current_]->isRunningOnTarget()) actions_[current_]->stop();
    ActionInterval::stop();
}
void Sequence::step(float dt) {
    elapsed_ += dt;
    float remaining = dt;
    while (current_ < actions_.size() && target_) {
        RefPtr<FiniteTimeAction> a = actions_[current_];
        if (!started_) {
            started_ = true;
            a->startWithTarget(target_);
            if (!target_) return;  // the start itself stopped us
        }
        a->step(remaining);
        if (!target_) return;  // stopped from inside (the node left, or stopAllActions)
        if (!a->isDone()) return;
        // Read while the child still holds this run's elapsed time.
        remaining = leftover(a.get(), remaining);
        a->stop();
        ++current_;
        started_ = false;
    }
}
// Goes by the children and not by elapsed_, so an empty sequence is done from the outset.
bool Sequence::isDone() const { return current_ >= actions_.size(); }
RefPtr<Action> Sequence::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (auto& a : actions_) copies.push_back(a->cloneFinite());
    return Sequence::create(std::move(copies));
}
// Both the order and the children are reversed: A then B becomes B reversed, then A reversed. A
// child whose reverse is not a finite action turns into null here and is left out by create.
RefPtr<Action> Sequence::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> rev;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        RefPtr<Action> r = (*it)->reverse();
        rev.emplace_back(dynamic_cast<FiniteTimeAction*>(r.get()));
    }
    return Sequence::create(std::move(rev));
}

// ---- spawn -------------------------------------------------------------------------------

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<FiniteTimeAction>> actions) {
    auto s = make<Spawn>();
    s->actions_ = usable(std::move(actions));
    float longest = 0;
    for (auto& a : s->actions_) longest = std::max(longest, a->getDuration());
    // The children run side by side, so the longest one sets the length: 1 s and 3 s give 3 s.
    s->initWithDuration(longest);
    return s;
}
void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // Filled before the children start, because a stop from inside one of those starts reads it.
    // It also clears the flags of an earlier run.
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) {
        a->startWithTarget(t);
        if (!target_) return;
    }
}
// Finished children were stopped in step and are skipped. The size test covers a spawn that was
// never started, whose finished_ is still empty.
void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i] && actions_[i]->isRunningOnTarget()) actions_[i]->stop();
    ActionInterval::stop();
}
// Every unfinished child gets the full step, as none of them uses up the time of another.
void Spawn::step(float dt) {
    elapsed_ += dt;
    for (std::size_t i = 0; i < actions_.size() && target_; ++i) {
        if (finished_[i]) continue;
        RefPtr<FiniteTimeAction> a = actions_[i];
        a->step(dt);
        if (!target_) return;
        if (a->isDone()) {
            // Marked before its stop, so a stop of the whole spawn from inside that call does not
            // reach this child again. A short child is stopped at its own end and does not wait
            // for the longest.
            finished_[i] = true;
            a->stop();
        }
    }
}
// An empty list counts as done, so a spawn without children finishes at once.
bool Spawn::isDone() const { return std::all_of(finished_.begin(), finished_.end(), [](bool f) { return f; }); }
RefPtr<Action> Spawn::clone() const {
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (auto& a : actions_) copies.push_back(a->cloneFinite());
    return Spawn::create(std::move(copies));
}
// The children keep their order here, since they run together; each one is merely reversed.
RefPtr<Action> Spawn::reverse() const {
    std::vector<RefPtr<FiniteTimeAction>> rev;
    for (auto& a : actions_) {
        RefPtr<Action> r = a->reverse();
        rev.emplace_back(dynamic_cast<FiniteTimeAction*>(r.get()));
    }
    return Spawn::create(std::move(rev));
}

// ---- repeat ------------------------------------------------------------------------------

RefPtr<Repeat> Repeat::create(RefPtr<FiniteTimeAction> inner, unsigned times) {
    if (!inner) {
        log::warn("Repeat: no action to repeat");
        return nullptr;
    }
    auto r = make<Repeat>();
    r->inner_ = std::move(inner);
    r->times_ = times;
    // Zero times gives a zero duration, and isDone then holds from the start.
    r->initWithDuration(r->inner_->getDuration() * float(times));
    return r;
}
void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    done_ = 0;
    innerRunning_ = false;
    // With no rounds to run the inner action must not be started, because step would never finish
    // or stop it.
    if (times_ > 0) {
        innerRunning_ = true;
        inner_->startWithTarget(t);
    }
}
void Repeat::stop() {
    if (innerRunning_ && inner_->isRunningOnTarget()) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}
// With an inner action of 0.2 s, a step of 0.5 s completes two rounds and puts the last 0.1 s into
// the third. An instant inner action uses no time, so all its rounds run in a single step.
void Repeat::step(float dt) {
    elapsed_ += dt;
    float remaining = dt;
    while (done_ < times_ && target_) {
        if (!innerRunning_) {
            // every round starts afresh (a sound cue plays its sound again)
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            if (!target_) return;
        }
        inner_->step(remaining);
        if (!target_) return;
        if (!inner_->isDone()) return;
        // Has to be read before the next round starts, because that start sets the inner elapsed
        // time back to zero.
        remaining = leftover(inner_.get(), remaining);
        // Cleared before the inner stop, so that a stop of this action from inside that call does
        // not stop the inner one twice.
        innerRunning_ = false;
        inner_->stop();
        ++done_;
    }
}
bool Repeat::isDone() const { return done_ >= times_; }
RefPtr<Action> Repeat::clone() const { return Repeat::create(inner_->cloneFinite(), times_); }
// A reverse that is not a finite action becomes null, and create answers that with a warning and
// null.
RefPtr<Action> Repeat::reverse() const {
    RefPtr<Action> r = inner_->reverse();
    return Repeat::create(RefPtr<FiniteTimeAction>(dynamic_cast<FiniteTimeAction*>(r.get())), times_);
}

RefPtr<RepeatForever> RepeatForever::create(RefPtr<FiniteTimeAction> inner) {
    if (!inner) {
        log::warn("RepeatForever: no action to repeat");
        return nullptr;
    }
    auto r = make<RepeatForever>();
    r->inner_ = std::move(inner);
    return r;
}
void RepeatForever::startWithTarget(Node* t) {
    // No total time is tracked, so the plain base start is enough.
    Action::startWithTarget(t);
    innerRunning_ = true;
    inner_->startWithTarget(t);
}
void RepeatForever::stop() {
    if (innerRunning_ && inner_->isRunningOnTarget()) inner_->stop();
    innerRunning_ = false;
    Action::stop();
}
// Unused time flows into further rounds as in Repeat, but at most 1000 rounds run per step and
// time left after them is dropped. This bounds the work when a step is far longer than a round.
void RepeatForever::step(float dt) {
    float remaining = dt;
    // a round that takes no time runs once per step, never in a tight loop
    for (int rounds = 0; target_ && rounds < 1000; ++rounds) {
        if (!innerRunning_) {
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            if (!target_) return;
        }
        inner_->step(remaining);
        if (!target_) return;
        if (!inner_->isDone()) return;
        remaining = leftover(inner_.get(), remaining);
        innerRunning_ = false;
        inner_->stop();
        // A round without duration hands the whole step back each time, so remaining would not
        // shrink and the loop would run up to its limit; it ends here after one round instead.
        if (inner_->getDuration() <= 0 || remaining <= 0) {
            // start the next round now so it reads its start values at the right moment
            if (!target_) return;
            innerRunning_ = true;
            inner_->startWithTarget(target_);
            return;
        }
    }
}
RefPtr<Action> RepeatForever::clone() const { return RepeatForever::create(inner_->cloneFinite()); }
RefPtr<Action> RepeatForever::reverse() const {
    RefPtr<Action> r = inner_->reverse();
    return RepeatForever::create(RefPtr<FiniteTimeAction>(dynamic_cast<FiniteTimeAction*>(r.get())));
}

// ---- instant actions ---------------------------------------------------------------------

RefPtr<Show> Show::create() { return make<Show>(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}
RefPtr<Action> Show::clone() const { return Show::create(); }
RefPtr<Action> Show::reverse() const { return Hide::create(); }

RefPtr<Hide> Hide::create() { return make<Hide>(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}
RefPtr<Action> Hide::clone() const { return Hide::create(); }
RefPtr<Action> Hide::reverse() const { return Show::create(); }

RefPtr<RemoveSelf> RemoveSelf::create() { return make<RemoveSelf>(); }
void RemoveSelf::update(float) {
    // Leaving the parent may stop this very action and clear target_, so nothing that uses the
    // node may follow this call.
    if (target_) target_->removeFromParent(true);
}
RefPtr<Action> RemoveSelf::clone() const { return RemoveSelf::create(); }
// A removal cannot be undone, so the reverse removes the node as well.
RefPtr<Action> RemoveSelf::reverse() const { return RemoveSelf::create(); }

RefPtr<Place> Place::create(Vec2 p) {
    auto a = make<Place>();
    a->pos_ = p;
    return a;
}
void Place::update(float) {
    if (target_) target_->setPosition(pos_);
}
RefPtr<Action> Place::clone() const { return Place::create(pos_); }
RefPtr<Action> Place::reverse() const { return clone(); }

RefPtr<CallFunc> CallFunc::create(std::function<void()> fn) {
    auto a = make<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}
void CallFunc::update(float) {
    if (!fn_) return;
    // The function may release the node or this action. Both are held until it returns, so fn_ is
    // not destroyed while it is still running.
    KeepAlive hold(target_);
    KeepAlive self(this);
    fn_();
}
// The function object is copied, so values it captured by copy are separate in the clone, while
// captured references and pointers lead to the same objects.
RefPtr<Action> CallFunc::clone() const { return CallFunc::create(fn_); }
RefPtr<Action> CallFunc::reverse() const { return clone(); }

// ---- frame animation ---------------------------------------------------------------------

RefPtr<Animate> Animate::create(std::vector<std::string> frames, float delayPerFrameSec, unsigned loops,
                                bool restoreOriginal) {
    if (frames.empty()) {
        log::warn("Animate: no frames");
        return nullptr;
    }
    // Four frames of 0.1 s with two loops last 0.8 s. With zero loops the duration is zero and
    // update shows nothing.
    float d = delayPerFrameSec * float(frames.size()) * float(loops);
    auto a = withDuration(make<Animate>(), d);
    if (!a) return nullptr;
    a->frames_ = std::move(frames);
    a->delay_ = delayPerFrameSec;
    a->loops_ = loops;
    a->restore_ = restoreOriginal;
    return a;
}
void Animate::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    // No frame has index -1, so the first update of a run sets its texture even if the last run
    // ended on the same frame.
    shown_ = -1;
    auto* s = dynamic_cast<Sprite*>(t);
    original_ = s ? s->getFileName() : std::string{};
    if (!s) log::warn("Animate runs on a node that is not a sprite; it shows nothing");
}
// Also runs when the animation is cut short, so the old picture returns in that case too. This
// must happen before the base stop, which clears target_.
void Animate::stop() {
    if (restore_ && target_) {
        if (auto* s = dynamic_cast<Sprite*>(target_)) {
            // A sprite that had no file name at the start has nothing to go back to and gets the
            // first frame.
            const std::string& back = original_.empty() ? frames_.front() : original_;
            if (s->getFileName() != back) s->setTexture(back);
        }
    }
    ActionInterval::stop();
}
void Animate::update(float t) {
    auto* s = dynamic_cast<Sprite*>(target_);
    if (!s || loops_ == 0) return;
    auto n = static_cast<long>(frames_.size());
    // Counts frames over all loops. With 4 frames and 2 loops total is 8: t = 0.6 gives k = 4, the
    // first frame of the second loop, and t = 1 gives 8, which is held at 7 so that the last frame
    // stays instead of wrapping to the first.
    long total = n * long(loops_);
    // frame k shows from k * delay on; the small slack keeps float error from holding a frame
    long k = std::min(total - 1, static_cast<long>(std::floor(t * float(total) + 1e-3f)));
    int index = static_cast<int>(k % n);
    // The texture is touched only when the frame changes, not on each step.
    if (index != shown_) {
        shown_ = index;
        s->setTexture(frames_[std::size_t(index)]);
    }
}
RefPtr<Action> Animate::clone() const { return Animate::create(frames_, delay_, loops_, restore_); }
RefPtr<Action> Animate::reverse() const {
    std::vector<std::string> rev(frames_.rbegin(), frames_.rend());
    return Animate::create(std::move(rev), delay_, loops_, restore_);
}

// ---- easing ------------------------------------------------------------------------------

RefPtr<EaseAction> EaseAction::create(RefPtr<ActionInterval> inner, Curve curve, float rate) {
    if (!inner) {
        log::warn("an easing was given no action");
        return nullptr;
    }
    auto e = make<EaseAction>();
    // Must come before the move below, which leaves inner empty.
    e->initWithDuration(inner->getDuration());
    e->inner_ = std::move(inner);
    // A null curve falls back to linear, so update can call curve_ without a test.
    e->curve_ = curve ? curve : ease::linear;
    e->rate_ = rate;
    return e;
}
// The inner action is started so that it reads its start values, but a plain tween inside is then
// driven through update alone and its own elapsed time stays at zero.
void EaseAction::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    inner_->startWithTarget(t);
}
void EaseAction::stop() {
    if (inner_->isRunningOnTarget()) inner_->stop();
    ActionInterval::stop();
}
void EaseAction::update(float t) {
    float eased = curve_(t, rate_);
    ActionInterval* in = inner_.get();
    if (dynamic_cast<Sequence*>(in) || dynamic_cast<Spawn*>(in) || dynamic_cast<Repeat*>(in)) {
        // actions made of steps are driven by time, not by progress
        float target = std::clamp(eased, 0.f, 1.f) * in->getDuration();
        // The small extra time makes up for rounding in the many small steps, so that the last
        // child reaches its end.
        if (t >= 1) target = in->getDuration() + kTimeEpsilon;
        float dt = target - in->getElapsed();
        // Time cannot run backwards, so where a curve falls back, as bounceOut does, the inner
        // action waits until the curve has passed its earlier high point.
        if (dt > 0) in->step(dt);
        return;
    }
    // The value is not clamped, so a tween can go beyond its goal and come back with backOut.
    in->update(eased);
}
RefPtr<Action> EaseAction::clone() const {
    RefPtr<Action> c = inner_->clone();
    return EaseAction::create(RefPtr<ActionInterval>(dynamic_cast<ActionInterval*>(c.get())), curve_, rate_);
}
// The curve is kept as it is and not mirrored, so an action that starts fast also starts fast on
// its way back.
RefPtr<Action> EaseAction::reverse() const {
    RefPtr<Action> r = inner_->reverse();
    return EaseAction::create(RefPtr<ActionInterval>(dynamic_cast<ActionInterval*>(r.get())), curve_, rate_);
}

namespace ease {

// The rate is unused; it is there because all curves share one signature.
float linear(float t, float) { return t; }

// Rises past the goal and settles back on it: 0 at the start, about 1.088 at t = 0.5 and 1 at the
// end. Users of the curve must cope with values above 1.
float backOut(float t, float) {
    constexpr float s = 1.70158f;
    t -= 1;
    return t * t * ((s + 1) * t + s) + 1;
}

// Four pieces of one parabola, each shifted so that t is zero at its lowest point. They meet at 1:
// t = 1 / 2.75 gives 1 from the first piece, and the second starts at 0.25 + 0.75. The low points
// 0.75, 0.9375 and 0.984375 make each bounce smaller than the last.
float bounceOut(float t, float) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// A rate above 1 starts slowly: with rate 2, t = 0.5 gives 0.25.
float in(float t, float rate) { return std::pow(t, rate); }

// The inverse of in for the same rate, so rate 2 turns 0.25 into 0.5. A zero rate would divide by
// zero and gives linear progress instead.
float out(float t, float rate) { return rate == 0 ? t : std::pow(t, 1 / rate); }

float scrollOut(float t, float) {
    // fast at first, settling gently on the target
    if (t >= 1) return 1;
    // Halfway through the time the way is 1 - 0.125 = 0.875 done.
    return 1 - std::pow(1 - t, 3.f);
}

}  // namespace ease
}  // namespace engine
