#pragma once

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/GameEngine.h"

// Destroys the animator's object once the named state of its first layer has been entered, after
// that state's length in seconds. (The engine's animator has no per-state behaviours, so the
// component watches the state from the animator's object.)
class DestroyAfter : public Korvane::Engine::Component {
public:
    std::string stateName;

protected:
    void LateUpdate() override {
        if (scheduled_)
            return;
        Korvane::Engine::Animator* animator = GetComponent<Korvane::Engine::Animator>();
        if (!animator || !animator->Controller())
            return;
        const Korvane::Engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
        if (info.name == stateName) {
            scheduled_ = true;
            GetEngine().Destroy(&GetGameObject(), info.length);
        }
    }

private:
    bool scheduled_ = false;
};
