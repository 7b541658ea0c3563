#pragma once

#include <stdexcept>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/GameEngine.h"
#include "engine/core/Ref.h"
#include "shared/serialization/Record.h"

namespace Korvane::Engine::Animation {

class AnimatorExtensionMethod {
public:
    // Completes once the named state of the layer has played to its end (normalized time 1),
    // checking every 100 ms from 100 ms after the call. No time limit: the caller sets the trigger
    // that leads there first. Fails with MissingObjectError when the animator is destroyed.
    static Task<void> WaitUntilStateEnd(Ref<Animator> animator, int layerIdx, std::string stateName) {
        GameEngine& engine = animator->GetEngine();
        do {
            co_await engine.Delay(0.1);
        } while (animator->GetCurrentAnimatorStateInfo(layerIdx).name != stateName);
        while (animator->GetCurrentAnimatorStateInfo(layerIdx).normalizedTime < 1.0f)
            co_await engine.Delay(0.1);
    }

    // The same as a cooperative wait checked once per frame, from the end of the current frame.
    static Routine WaitUntilStateEndPerFrame(Ref<Animator> animator, int layerIdx, std::string stateName) {
        co_await EndOfFrame{};
        while (animator && animator->GetCurrentAnimatorStateInfo(layerIdx).name != stateName)
            co_await NextFrame{};
        while (animator && animator->GetCurrentAnimatorStateInfo(layerIdx).normalizedTime < 1.0f)
            co_await NextFrame{};
    }

    // The member of the enum named like the current state of layer 0, members taken in ascending
    // order of their values. Throws std::logic_error when no member has the state's name.
    template <class TStateEnum>
    static TStateEnum GetCurrenyState(const Animator& animator) {
        const std::string state = animator.GetCurrentAnimatorStateInfo(0).name;
        auto members = CxShared::Serialization::EnumMembers<TStateEnum>();
        std::sort(members.begin(), members.end(),
                  [](const auto& a, const auto& b) { return a.value < b.value; });
        for (const auto& member : members) {
            if (member.name == state)
                return member.value;
        }
        throw std::logic_error("No member of the state enum matches the state \"" + state + "\"");
    }
};

}  // namespace Korvane::Engine::Animation
