/*
 * Runs a shared controller's state machine and poses the object from it. SetController builds the
 * per-layer state and the parameter table; Play and the transitions in Advance both change state
 * through Enter. For each layer, Advance picks a transition, moves the time, samples the clip and
 * then fires the events passed on the way. Parameters are keyed by name hash and shared by all
 * layers, so a trigger consumed by one layer is gone for the layers after it. Event handlers may
 * call back into the animator, which is why several steps copy or reread state.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"

namespace Korvane::Engine {

// The unsigned char loop variable keeps bytes above 127 from being sign-extended, which would
// change the hash between platforms. The result may be negative, so a negative hash is no sign of
// failure.
int Animator::StringToHash(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a: stable across runs and builds
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

bool AnimatorStateInfo::IsName(const std::string& n) const {
    return Animator::StringToHash(n) == shortNameHash;
}

// Starts over: the current states, layer weights and parameter values are dropped, even when the
// same controller is passed again. Triggers begin unset whatever their default, and layer 0 begins
// at full weight whatever its own.
void Animator::SetController(AnimatorControllerPtr controller) {
    controller_ = std::move(controller);
    layers_.clear();
    values_.clear();
    types_.clear();
    if (!controller_)
        return;
    for (const AnimatorParameter& p : controller_->parameters) {
        int h = StringToHash(p.name);
        types_[h] = p.type;
        values_[h] = p.type == AnimatorParameterType::Trigger ? 0.0f : p.defaultValue;
    }
    for (size_t l = 0; l < controller_->layers.size(); ++l) {
        const AnimatorLayer& layer = controller_->layers[l];
        LayerState s;
        s.weight = l == 0 ? 1.0f : layer.defaultWeight;
        layers_.push_back(s);
        // An empty default name means state 0. A layer without states, or with a name that matches
        // none, stays at state -1 and shows nothing until a Play or a transition enters a state.
        int def = layer.defaultState.empty()
                      ? (layer.states.empty() ? -1 : 0)
                      : FindState(static_cast<int>(l), StringToHash(layer.defaultState));
        if (def >= 0)
            Enter(static_cast<int>(l), def, 0);
    }
}

void Animator::Awake() {
    if (controller_ && layers_.empty())
        SetController(controller_);
}

void Animator::OnEnable() {
    if (Presentation* p = Presentation::Of(GetEngine()))
        p->Register(this);
}

void Animator::OnDisable() {
    if (Presentation* p = Presentation::Of(GetEngine()))
        p->Unregister(this);
}

int Animator::LayerCount() const {
    return static_cast<int>(layers_.size());
}

int Animator::FindState(int layer, int hash) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size()))
        return -1;
    const auto& states = controller_->layers[static_cast<size_t>(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (StringToHash(states[i].name) == hash)
            return static_cast<int>(i);
    return -1;
}

const AnimatorState* Animator::State(int layer) const {
    if (!controller_ || layer < 0 || layer >= LayerCount())
        return nullptr;
    int s = layers_[static_cast<size_t>(layer)].state;
    if (s < 0)
        return nullptr;
    return &controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(s)];
}

bool Animator::HasState(int layer, int hash) const {
    return FindState(layer, hash) >= 0;
}

bool Animator::HasParameter(int hash) const {
    return types_.count(hash) != 0;
}

// Hashes the controller does not declare are dropped, so values_ gains no entry for a misspelt
// name and GetValue keeps returning 0 for it.
void Animator::SetValue(int hash, float v) {
    if (types_.count(hash))
        values_[hash] = v;
}

float Animator::GetValue(int hash) const {
    auto it = values_.find(hash);
    return it == values_.end() ? 0.0f : it->second;
}

void Animator::SetTrigger(int hash) {
    auto t = types_.find(hash);
    if (t != types_.end() && t->second == AnimatorParameterType::Trigger)
        values_[hash] = 1;
}

void Animator::ResetTrigger(const std::string& name) {
    int h = StringToHash(name);
    if (types_.count(h))
        values_[h] = 0;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && layer < LayerCount() ? layers_[static_cast<size_t>(layer)].weight : 0.0f;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < LayerCount())
        layers_[static_cast<size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

bool Animator::Play(const std::string& state, int layer, float normalizedTime) {
    return Play(StringToHash(state), layer, normalizedTime);
}

// Builds the layers first if needed, so it works before Awake. It also samples at once, so the new
// pose shows without waiting for the next Advance; events wait for that Advance.
bool Animator::Play(int hash, int layer, float normalizedTime) {
    if (!controller_)
        return false;
    if (layers_.empty())
        SetController(controller_);
    int found = -1;
    if (layer < 0) {
        for (int l = 0; l < LayerCount() && found < 0; ++l)
            if ((found = FindState(l, hash)) >= 0)
                layer = l;
    } else {
        found = FindState(layer, hash);
    }
    if (found < 0)
        return false;
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    const AnimatorState& st =
        controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(found)];
    float length = st.clip ? st.clip->Length() : 1.0f;
    // For a 2-second clip, 0.5 starts at 1 second. A negative value keeps ls.time if this state is
    // already current, else gives 0. A state without a clip counts as 1 second long.
    float time = normalizedTime < 0 ? (ls.state == found ? ls.time : 0.0f) : normalizedTime * length;
    Enter(layer, found, time);
    SampleLayer(layer);
    return true;
}

void Animator::Enter(int layer, int state, float time) {
    LayerState& ls = layers_[static_cast<size_t>(layer)];
    ls.state = state;
    // A NaN or infinite time would spread through all later additions and comparisons, so it
    // becomes 0.
    ls.time = std::isfinite(time) ? time : 0.0f;
    // Lets the next Advance include an event lying exactly on the entry time; without it an event
    // at time 0 would not fire on entry.
    ls.fireFromStart = true;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const AnimatorState* st = State(layer);
    if (!st)
        return info;
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    info.name = st->name;
    info.shortNameHash = StringToHash(st->name);
    info.length = st->clip ? st->clip->Length() : 0;
    info.loop = st->clip && st->clip->Loop();
    info.speed = st->speed;
    // Without a clip the value is 1, so an exit time of 1 or less is met at once.
    info.normalizedTime = info.length > 0 ? ls.time / info.length : 1.0f;
    return info;
}

void Animator::SampleLayer(int layer) {
    const AnimatorState* st = State(layer);
    const LayerState& ls = layers_[static_cast<size_t>(layer)];
    if (!st || !st->clip || ls.weight <= 0)
        return;
    const AnimationClip& clip = *st->clip;
    float t = ls.time;
    if (clip.Loop()) {
        // In a 1-second loop, 2.3 maps to 0.3. Backward playback can give -0.25, which the
        // correction below turns into 0.75.
        t = std::fmod(t, clip.Length());
        if (t < 0)
            t += clip.Length();
    } else {
        t = std::clamp(t, 0.0f, clip.Length());
    }
    // Layer 0 is the base pose and ignores partial weights; higher layers blend over what the
    // lower ones just wrote.
    clip.Sample(GetGameObject(), t, layer == 0 ? 1.0f : ls.weight);
}

// Fires events in the span from (exclusive unless inclusiveFrom) to to (inclusive), so adjoining
// steps neither repeat nor lose one. Backward steps fire nothing.
void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveFrom) {
    if (clip.Events().empty() || to < from)
        return;
    const float len = clip.Length();
    // Events are copied before any handler runs, because a handler may replace the controller and
    // so release the clip.
    std::vector<AnimationEvent> due;
    int firstPass = clip.Loop() ? static_cast<int>(std::floor(from / len)) : 0;
    int lastPass = clip.Loop() ? static_cast<int>(std::floor(to / len)) : 0;
    // Covers each loop pass the step touches. With length 1, a step from 0.9 to 2.1 checks an
    // event at 0.5 as 0.5, 1.5 and 2.5 and fires it once, for 1.5.
    for (int pass = std::max(firstPass, 0); pass <= lastPass; ++pass) {
        for (const AnimationEvent& e : clip.Events()) {
            float at = pass * len + e.time;
            bool after = inclusiveFrom ? at >= from : at > from;
            if (after && at <= to)
                due.push_back(e);
        }
    }
    for (const AnimationEvent& e : due) {
        if (!IsActiveAndEnabled())
            return;  // a handler switched this animator off
        GameObject& o = GetGameObject();
        // The count is reread each round because a handler may add or remove components.
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            Component& c = o.ComponentAt(i);
            if (!c.IsActiveAndEnabled())
                continue;
            if (auto* r = dynamic_cast<IAnimationEventReceiver*>(&c))
                r->OnAnimationEvent(e);
        }
    }
}

void Animator::Advance(float seconds) {
    if (!controller_)
        return;
    if (layers_.empty())
        SetController(controller_);
    for (int l = 0; l < LayerCount(); ++l) {
        const AnimatorLayer& def = controller_->layers[static_cast<size_t>(l)];
        // Transitions: the first that applies, triggers consumed.
        const AnimatorState* st = State(l);
        // List order is priority: the first transition that fires ends the search, so a layer
        // changes state at most once per call. Its trigger is spent even if the target state is
        // not found.
        for (const AnimatorTransition& tr : def.transitions) {
            if (!tr.from.empty() && (!st || st->name != tr.from))
                continue;
            if (!tr.boolCondition.empty() && (GetValue(StringToHash(tr.boolCondition)) != 0) != tr.boolValue)
                continue;
            bool fire = false;
            if (!tr.trigger.empty()) {
                int h = StringToHash(tr.trigger);
                fire = GetValue(h) != 0;
                if (fire)
                    values_[h] = 0;
            } else if (tr.exitTime >= 0 && st) {
                // Tests the time before this step is added, so a state that reaches its exit time
                // now leaves on the next call.
                fire = GetCurrentAnimatorStateInfo(l).normalizedTime >= tr.exitTime;
            }
            if (!fire)
                continue;
            int target = FindState(l, StringToHash(tr.to));
            if (target >= 0)
                Enter(l, target, 0);
            break;
        }
        // Reread because a transition may just have entered another state.
        st = State(l);
        if (!st)
            continue;
        LayerState& ls = layers_[static_cast<size_t>(l)];
        float before = ls.time;
        ls.time += seconds * speed_ * st->speed;
        bool fromStart = ls.fireFromStart;
        // Cleared before the events go out, so that a handler calling Play can set it again for
        // the next step.
        ls.fireFromStart = false;
        SampleLayer(l);
        if (st->clip)
            FireEvents(*st->clip, before, ls.time, fromStart);
        // An event handler or an active track of the clip may have switched the object off; the
        // remaining layers then stay where they are.
        if (!IsActiveAndEnabled())
            return;
    }
    // Triggers no transition used are kept for the next frame, as the controllers expect.
}

}  // namespace Korvane::Engine
