#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Utility {

// Sets one trigger on an animator when it starts; the animator defaults to the one on its object.
class AnimatorTriggerer : public Engine::Component {
public:
    Engine::Ref<Engine::Animator> animator;
    std::string trigger;

protected:
    void Awake() override {
        if (!animator)
            animator = GetComponent<Engine::Animator>();
    }
    void Start() override {
        if (animator)
            animator->SetTrigger(trigger);
    }
};

}  // namespace Korvane::Utility
