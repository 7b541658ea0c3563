#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

namespace Korvane::Engine::Animation {

// An editor-bindable event with the clip's name.
using EngineAnimationEvent = Event<const std::string&>;

// Announces the start and the end of every clip of its object's animator. At creation it adds a
// start event (time 0) and an end event (the clip's length) to each clip of the controller. The
// events go into the clips themselves, which every animator using them shares: a second
// dispatcher over the same clips adds a second pair. Without an animator on its object it writes
// an error to the engine's log and announces nothing.
class AnimationEventDispatcher : public Component, public IAnimationEventReceiver {
public:
    EngineAnimationEvent OnAnimationStart;
    EngineAnimationEvent OnAnimationComplete;
    Ref<Animator> animator;

    void AnimationStartHandler(const std::string& name);
    void AnimationCompleteHandler(const std::string& name);
    void OnAnimationEvent(const AnimationEvent& event) override;

protected:
    void Awake() override;
};

}  // namespace Korvane::Engine::Animation
