#pragma once

#include <string>
#include <vector>

#include "client/app/EventController.h"
#include "engine/animation/Animator.h"
#include "engine/async/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/scene2d/ParticleSystem.h"

namespace Korvane::Engine {
class AudioMixer;
}

// The methods animation clips call by name at chosen moments: canvases, particles, tweens, other
// animators, activation, one-shot sounds and the battle music, and named animation moments
// republished on a bus that panels listen to. An index outside a list throws std::out_of_range
// (a clip's call is then reported in the engine's log); an entry left unset is skipped.
class AnimationEventHelper : public Korvane::Engine::Component,
                             public Korvane::Engine::IAnimationEventReceiver {
public:
    enum class AnimationEventMsg {
        UIE_UpgradePanel_OnStatPrintStarted = 0,
        UIE_UpgradePanel_OnIncreaseUnitLvlFinished = 1,
        UIE_UpgradePanelXP_OnPlayerLvlIncreased = 2,
    };
    using Bus = Korvane::KSystem::Events::EventController<AnimationEventMsg, Korvane::Engine::Animator*>;

    std::vector<Korvane::Engine::Ref<Korvane::Engine::GameObject>> _canvasList;
    // Held as components: ParticleSystem::IsAlive (particles left) hides the object's own, so a
    // handle typed on ParticleSystem would always test empty.
    std::vector<Korvane::Engine::Ref<Korvane::Engine::Component>> _particleList;
    std::vector<Korvane::Engine::Ref<Korvane::Engine::GameObject>> _tweenList;
    std::vector<Korvane::Engine::Ref<Korvane::Engine::Animator>> _animatorList;
    std::vector<Korvane::Engine::Ref<Korvane::Engine::GameObject>> _activationList;
    // Clips that PlaySFXAudioOneShot plays by index, as an animation event carries no clip.
    std::vector<Korvane::Engine::AudioClipPtr> _sfxClipList;
    Korvane::Engine::Ref<Korvane::Engine::AudioSource> Audioplayer;

    void SubscribeEvent(AnimationEventMsg msg, Bus::Action listener, int priority = 0) {
        _eventController.Subscribe(msg, std::move(listener), priority);
    }
    void UnsubscribeEvent(AnimationEventMsg msg, const Bus::Action& listener) {
        _eventController.Unsubscribe(msg, listener);
    }
    // Throws std::invalid_argument for a text that is no member name of AnimationEventMsg.
    void NotifyEvent_OnAnimEvent(const std::string& message);
    void NotifyEvent_OnAnimEventEnum(AnimationEventMsg message);

    void SetCanvasComponent_OnAnimEvent(float index, const std::string& sortingLayer, int sortingOrder);
    void SetCanvasEnabledComponent_OnAnimEvent(float index, int enabled);
    void RemoveCanvasComponent_OnAnimEvent(int index);
    void PlayParticleSystem_OnAnimEvent(int index);
    void ClearParticleSystem_OnAnimEvent(int index);
    void ClearAllParticleSystem_OnAnimEvent();
    void StopParticleSystem_OnAnimEvent(int index);
    void PlayAllTweensOnSceneObject(int index);
    void PlayAllTweensOnSceneObjectByID(int index, const std::string& id);
    void PlayAllTweensOnSceneObjectByID_RESTART(int index, const std::string& id);
    void PlayAllTweensOnSceneObject_BACKWARD(int index);
    void PlayAllTweensOnSceneObject_RESTART(int index);
    void StopAllTweensOnSceneObject_STOP_OnAnimEvent(int index);
    void SetAnimatorTrigger_OnAnimEvent(int index, const std::string& trigger);
    void ActivateSceneObject_OnAnimEvent(int index);
    void ActivateAllSceneObjects_OnAnimEvent();
    void ActivateSceneObjectWithDelay_OnAnimEvent(int index, float seconds);
    void DeactivateSceneObjectWithDelay_OnAnimEvent(int index, float seconds);
    void DeactivateSceneObject_OnAnimEvent(int index);
    void DeactivateAllSceneObjects_OnAnimEvent();
    // Throws std::invalid_argument when no mixer group matches the path.
    void PlaySFXAudioOneShot(const std::string& mixerGroup, float volume,
                             const Korvane::Engine::AudioClipPtr& clip);
    void PlayBattleOSTByMusicPlayer();
    void SetSelfSiblingIndex(int position);

    // Calls the method the event names; a failure is written to the engine's log.
    void OnAnimationEvent(const Korvane::Engine::AnimationEvent& event) override;

protected:
    void Awake() override;

private:
    Korvane::Engine::Routine SetActiveAfter(Korvane::Engine::Ref<Korvane::Engine::GameObject> target,
                                            float seconds, bool active);
    template <class F>
    void WithTweens(int index, F f);

    Bus _eventController;
    Korvane::Engine::AudioMixer* _audioMixerAsset = nullptr;
};
