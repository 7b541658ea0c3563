#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"

namespace Korvane::Engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Trigger;
    float defaultValue = 0;
};

struct AnimatorState {
    std::string name;
    AnimationClipPtr clip;  // may be null: a state that shows nothing
    float speed = 1;
};

// A move from one state (empty: any state) to another when its trigger is set, or (with a trigger
// of "") once the state's normalized time reaches exitTime; an optional bool parameter must hold too.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::string trigger;
    float exitTime = -1;
    std::string boolCondition;
    bool boolValue = true;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1;
    std::vector<AnimatorState> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorTransition> transitions;
};

// The editor-made state machine that animators share.
struct AnimatorController {
    std::vector<AnimatorLayer> layers;
    std::vector<AnimatorParameter> parameters;
};
using AnimatorControllerPtr = std::shared_ptr<const AnimatorController>;

struct AnimatorStateInfo {
    int shortNameHash = 0;
    std::string name;
    float normalizedTime = 0;  // grows past 1 as the state keeps playing; a loop's fraction is the position
    float length = 0;
    float speed = 1;
    bool loop = false;
    bool IsName(const std::string& n) const;
};

// Plays a controller's states on layers: states by name or hash, parameters, triggers and the
// transitions they fire, clips sampled each frame after Update, and clip events dispatched by name
// to the components of the object. Looping clips wrap; others hold their last frame.
class Animator : public Component {
public:
    static int StringToHash(const std::string& name);

    void SetController(AnimatorControllerPtr controller);
    const AnimatorControllerPtr& Controller() const { return controller_; }

    // Plays a state from a normalized time. Layer -1: the first layer that has the state. A negative
    // normalized time keeps the current time when the state is already playing, else starts at 0.
    // Unknown states are ignored (false).
    bool Play(const std::string& state, int layer = -1, float normalizedTime = -1);
    bool Play(int stateHash, int layer = -1, float normalizedTime = -1);

    bool HasState(int layer, int stateHash) const;
    bool HasParameter(int hash) const;
    bool HasParameter(const std::string& name) const { return HasParameter(StringToHash(name)); }
    int LayerCount() const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;

    void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool v) { SetValue(StringToHash(name), v ? 1.0f : 0.0f); }
    void SetBool(int hash, bool v) { SetValue(hash, v ? 1.0f : 0.0f); }
    bool GetBool(const std::string& name) const { return GetValue(StringToHash(name)) != 0; }
    void SetInteger(const std::string& name, int v) { SetValue(StringToHash(name), static_cast<float>(v)); }
    void SetInteger(int hash, int v) { SetValue(hash, static_cast<float>(v)); }
    int GetInteger(const std::string& name) const { return static_cast<int>(GetValue(StringToHash(name))); }
    void SetFloat(const std::string& name, float v) { SetValue(StringToHash(name), v); }
    float GetFloat(const std::string& name) const { return GetValue(StringToHash(name)); }

    float Speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // Advances every layer by `seconds` x speed: transitions, sampling, clip events.
    void Advance(float seconds);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct LayerState {
        int state = -1;
        float time = 0;  // seconds into the state, unbounded
        float weight = 1;
        bool fireFromStart = true;
    };
    const AnimatorState* State(int layer) const;
    int FindState(int layer, int hash) const;
    void Enter(int layer, int state, float time);
    void SampleLayer(int layer);
    void FireEvents(const AnimationClip& clip, float from, float to, bool inclusiveFrom);
    void SetValue(int hash, float v);
    float GetValue(int hash) const;

    AnimatorControllerPtr controller_;
    std::vector<LayerState> layers_;
    std::map<int, float> values_;
    std::map<int, AnimatorParameterType> types_;
    float speed_ = 1;
};

}  // namespace Korvane::Engine
