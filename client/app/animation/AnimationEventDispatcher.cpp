/*
 * Awake writes two events into each distinct clip, with the handler's name as the function and the
 * clip's name as the string argument. When such an event arrives at OnAnimationEvent, it is
 * matched by that name, and the handler logs it and then invokes the public event.
 */
#include "client/app/animation/AnimationEventDispatcher.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameEngine.h"

namespace Korvane::Engine::Animation {

void AnimationEventDispatcher::Awake() {
    animator = GetComponent<Animator>();
    if (!animator) {
        GetEngine().Log().Error("AnimationEventDispatcher on \"" + GetGameObject().Name() +
                                "\" has no animator");
        return;
    }
    const AnimatorControllerPtr& controller = animator->Controller();
    if (!controller)
        return;
    std::vector<AnimationClip*> clips;
    for (const AnimatorLayer& layer : controller->layers) {
        for (const AnimatorState& state : layer.states) {
            // States may share a clip, within a layer or across layers. Without this test the clip
            // would get one pair per state and listeners would hear each start and end several
            // times.
            if (state.clip && std::find(clips.begin(), clips.end(), state.clip.get()) == clips.end())
                clips.push_back(state.clip.get());
        }
    }
    for (AnimationClip* clip : clips) {
        // These function names must match the texts compared in OnAnimationEvent, which ignores
        // any other name.
        clip->AddEvent({0.0f, "AnimationStartHandler", 0, 0.0f, clip->Name()});
        clip->AddEvent({clip->Length(), "AnimationCompleteHandler", 0, 0.0f, clip->Name()});
    }
}

void AnimationEventDispatcher::AnimationStartHandler(const std::string& name) {
    GetEngine().Log().Log(name + " animation start.");
    OnAnimationStart.Invoke(name);
}

void AnimationEventDispatcher::AnimationCompleteHandler(const std::string& name) {
    GetEngine().Log().Log(name + " animation complete.");
    OnAnimationComplete.Invoke(name);
}

void AnimationEventDispatcher::OnAnimationEvent(const AnimationEvent& event) {
    if (event.functionName == "AnimationStartHandler")
        AnimationStartHandler(event.stringParameter);
    else if (event.functionName == "AnimationCompleteHandler")
        AnimationCompleteHandler(event.stringParameter);
}

}  // namespace Korvane::Engine::Animation
