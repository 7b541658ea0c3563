/*
 * Turns elapsed time into eased values. Advance uses up the delay, captures the start values and
 * moves position_; Evaluate maps position_ to a pass and an eased share for the virtual Apply;
 * Finish ends the run. A Sequence is itself such a tween: its Apply turns the share back into a
 * time on its timeline and places its children there with Goto.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"

namespace Korvane::Engine {

Tween& Tween::SetTarget(const void* key, Ref<Object> owner) {
    targetKey_ = key;
    // Remembers that an owner was given, so that an empty owner_ later means it is gone, not that
    // none was set.
    hasOwner_ = static_cast<bool>(owner);
    owner_ = std::move(owner);
    return *this;
}

bool Tween::TargetAlive() const {
    return !hasOwner_ || static_cast<bool>(owner_);
}

float Tween::TotalDuration() const {
    return loops_ < 0 ? std::numeric_limits<float>::infinity() : duration_ * static_cast<float>(loops_);
}

void Tween::Evaluate() {
    float share;
    float total = TotalDuration();
    // A zero duration can't be divided by: the share is 1 at once, or stays 0 when looping
    // forever, as the total is then infinite.
    if (duration_ <= 0) {
        share = position_ >= total ? 1.0f : 0.0f;
    } else {
        float pass = std::floor(position_ / duration_);
        float local = position_ - pass * duration_;
        // With duration 2 and 3 loops, position 6 would give pass 3 at local 0, showing the start
        // again; it is held at pass 2, local 2 instead.
        if (position_ >= total) {
            pass = static_cast<float>(loops_ - 1);
            local = duration_;
        }
        float t = local / duration_;
        // Odd passes run back: with duration 2, position 3.5 is pass 1, t 0.75, flipped to 0.25.
        if (loopType_ == LoopType::Yoyo && static_cast<long long>(pass) % 2 == 1)
            t = 1 - t;
        share = curve_.Empty() ? Engine::Evaluate(ease_, t) : curve_.Evaluate(t);
    }
    Apply(share);
    if (onUpdate_)
        onUpdate_();
}

void Tween::Finish() {
    complete_ = true;
    playing_ = false;
    if (onComplete_)
        onComplete_();
    if (autoKill_)
        Kill();
}

void Tween::Advance(float dt) {
    if (killed_ || !playing_)
        return;
    if (!TargetAlive()) {
        Kill();
        return;
    }
    if (!backwards_) {
        if (delayLeft_ > 0) {
            delayLeft_ -= dt;
            if (delayLeft_ > 0)
                return;
            // The part of the step beyond the delay goes to the tween: 0.1 left and a step of 0.25
            // move it by 0.15.
            dt = -delayLeft_;
            delayLeft_ = 0;
        }
        // Capturing waits for the delay to end, so the start value is the one current at that
        // moment.
        if (!captured_) {
            Capture();
            captured_ = true;
        }
        if (!started_) {
            started_ = true;
            if (onStart_)
                onStart_();
        }
        position_ += dt;
        if (position_ >= TotalDuration()) {
            position_ = TotalDuration();
            Evaluate();
            Finish();
            return;
        }
        Evaluate();
        return;
    }
    if (!captured_)
        return;  // never ran: nothing to play back
    position_ -= dt;
    // Arriving back at the start only stops the tween; onComplete_ and auto-kill belong to the
    // forward end.
    if (position_ <= 0) {
        position_ = 0;
        Evaluate();
        playing_ = false;
        return;
    }
    Evaluate();
}

void Tween::Play() {
    if (!killed_)
        playing_ = true;
}

void Tween::PlayForward() {
    if (killed_)
        return;
    backwards_ = false;
    // A completed tween stays at its end; Restart, Rewind or PlayBackwards must clear complete_
    // first.
    if (!complete_)
        playing_ = true;
}

void Tween::PlayBackwards() {
    if (killed_)
        return;
    backwards_ = true;
    complete_ = false;
    playing_ = true;
}

void Tween::Restart(bool includeDelay) {
    if (killed_)
        return;
    backwards_ = false;
    complete_ = false;
    playing_ = true;
    position_ = 0;
    delayLeft_ = includeDelay ? delay_ : 0;
    if (captured_)
        Evaluate();
}

void Tween::Rewind() {
    if (killed_)
        return;
    backwards_ = false;
    complete_ = false;
    playing_ = false;
    position_ = 0;
    delayLeft_ = delay_;
    if (captured_)
        Evaluate();
}

void Tween::Goto(float position) {
    if (killed_)
        return;
    if (!captured_) {
        Capture();
        captured_ = true;
    }
    // An endless tween has no upper limit; max keeps the upper bound from falling below 0, which
    // std::clamp requires.
    position_ = std::clamp(position, 0.0f, loops_ < 0 ? std::max(position, 0.0f) : TotalDuration());
    Evaluate();
}

void Tween::Complete() {
    if (killed_ || complete_)
        return;
    if (!captured_) {
        Capture();
        captured_ = true;
    }
    delayLeft_ = 0;
    position_ = loops_ < 0 ? duration_ : TotalDuration();
    backwards_ = false;
    Evaluate();
    Finish();
}

void Tween::Kill(bool complete) {
    if (killed_)
        return;
    if (complete)
        Complete();
    if (killed_)
        return;  // completing an auto-kill tween already killed it
    // Set before onKill_, so a Kill from inside the callback returns early and the callback runs
    // once.
    killed_ = true;
    playing_ = false;
    if (onKill_)
        onKill_();
}

// --- Sequence ---

void Sequence::Grow(float end) {
    length_ = std::max(length_, end);
    // The base class times its passes by duration_, so it must follow the timeline's length.
    duration_ = length_;
}

Sequence& Sequence::Append(TweenPtr tween) {
    if (!tween)
        return *this;
    tween->nested_ = true;
    // Kept for Join: after appending 2 seconds at 0 and joining 3, both start at 0 and the next
    // Append starts at 3.
    lastStart_ = length_;
    float span = tween->delay_ + tween->TotalDuration();
    entries_.push_back({lastStart_, std::move(tween), nullptr});
    Grow(lastStart_ + span);
    return *this;
}

Sequence& Sequence::Join(TweenPtr tween) {
    if (!tween)
        return *this;
    tween->nested_ = true;
    float span = tween->delay_ + tween->TotalDuration();
    entries_.push_back({lastStart_, std::move(tween), nullptr});
    Grow(lastStart_ + span);
    return *this;
}

Sequence& Sequence::Insert(float at, TweenPtr tween) {
    if (!tween)
        return *this;
    tween->nested_ = true;
    at = std::max(0.0f, at);
    float span = tween->delay_ + tween->TotalDuration();
    entries_.push_back({at, std::move(tween), nullptr});
    Grow(at + span);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    Grow(length_ + std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    entries_.push_back({length_, nullptr, std::move(callback)});
    return *this;
}

void Sequence::Apply(float share) {
    float time = share * length_;
    for (Entry& e : entries_) {
        if (e.callback) {
            // lastTime_ begins at -1 so that a callback at time 0 can fire; going back before its
            // start arms it again.
            if (!e.fired && time >= e.start && lastTime_ < e.start + 1e-6f) {
                e.fired = true;
                e.callback();
            } else if (e.fired && time < e.start) {
                e.fired = false;
            }
            continue;
        }
        Tween& t = *e.tween;
        float local = time - e.start - t.delay_;
        // A child that has not begun is left alone, so its start value is read when its turn
        // comes; one already captured is put back to its start.
        if (local < 0 && !t.captured_)
            continue;
        float total = t.TotalDuration();
        bool wasDone = t.complete_;
        t.Goto(std::clamp(local, 0.0f, total));
        if (local >= total && !wasDone) {
            // Completes the child without Finish, so auto-kill doesn't end it and a looping or
            // reversed sequence can use it again.
            t.complete_ = true;
            if (t.onComplete_)
                t.onComplete_();
        } else if (local < total) {
            t.complete_ = false;
        }
    }
    lastTime_ = time;
}

}  // namespace Korvane::Engine
