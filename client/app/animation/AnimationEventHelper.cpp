/*
 * Lets animation clips drive their surroundings: canvases, particles, tweens, triggers, object
 * activation, sound and sibling order. OnAnimationEvent compares the event's function name with
 * the known handlers and passes on the int, float and string arguments each one needs. Most
 * handlers take an index into one of the component's lists. As a rule an index outside the list
 * throws, while an empty entry or a missing component is passed over. Exceptions are logged in
 * OnAnimationEvent, so code that calls a handler directly has to deal with them itself.
 */
#include "client/app/animation/AnimationEventHelper.h"

#include <cmath>
#include <stdexcept>

#include "client/app/audio/MusicPlayer.h"
#include "engine/core/GameEngine.h"
#include "engine/presentation/Presentation.h"
#include "engine/tween/TweenSet.h"
#include "engine/ui/Canvas.h"

using namespace Korvane::Engine;

namespace {

// The entry at the index; throws for an index outside the list.
template <class T>
T* At(const std::vector<Ref<T>>& list, long long index, const char* name) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        throw std::out_of_range(std::string(name) + " has no entry " + std::to_string(index));
    // An index in range can still give null when the entry is empty, so callers test the result as
    // well.
    return list[static_cast<std::size_t>(index)].Get();
}

// Rounds toward zero, so 1.9 selects entry 1 and -0.5 selects entry 0, while -1.0 stays negative
// and is refused by At.
long long Truncated(float index) {
    return static_cast<long long>(std::trunc(index));
}

// The list holds components of any kind; an empty entry or one that is not a particle system gives
// null.
ParticleSystem* Particles(const Ref<Component>& entry) {
    return dynamic_cast<ParticleSystem*>(entry.Get());
}

void StopAndClear(ParticleSystem& system) {
    system.Stop(true);
    system.Clear();
}

}  // namespace

// With no presentation the mixer field is left as it was; PlaySFXAudioOneShot tests it before use.
void AnimationEventHelper::Awake() {
    // The main mixer is the presentation's.
    if (Presentation* presentation = Presentation::Of(GetEngine()))
        _audioMixerAsset = &presentation->Mixer();
}

// The text must equal one of the names in the table exactly, including case. A new message needs a
// row here before clips can send it by name.
void AnimationEventHelper::NotifyEvent_OnAnimEvent(const std::string& message) {
    static const std::pair<const char*, AnimationEventMsg> names[] = {
        {"UIE_UpgradePanel_OnStatPrintStarted", AnimationEventMsg::UIE_UpgradePanel_OnStatPrintStarted},
        {"UIE_UpgradePanel_OnIncreaseUnitLvlFinished",
         AnimationEventMsg::UIE_UpgradePanel_OnIncreaseUnitLvlFinished},
        {"UIE_UpgradePanelXP_OnPlayerLvlIncreased",
         AnimationEventMsg::UIE_UpgradePanelXP_OnPlayerLvlIncreased},
    };
    for (const auto& [name, value] : names) {
        if (message == name) {
            NotifyEvent_OnAnimEventEnum(value);
            return;
        }
    }
    throw std::invalid_argument("\"" + message + "\" is no animation event message");
}

// The listeners also receive this component and the animator on its object, which is looked up
// anew on each call.
void AnimationEventHelper::NotifyEvent_OnAnimEventEnum(AnimationEventMsg message) {
    _eventController.Notify(this, message, GetComponent<Animator>());
}

// The index comes as a float because the event's single int argument already carries the sorting
// order.
void AnimationEventHelper::SetCanvasComponent_OnAnimEvent(float index, const std::string& sortingLayer,
                                                          int sortingOrder) {
    GameObject* target = At(_canvasList, Truncated(index), "_canvasList");
    if (!target)
        return;
    Canvas* canvas = target->GetComponent<Canvas>();
    // A target without a canvas gets one here, whereas the enable and remove handlers leave such a
    // target alone.
    if (!canvas)
        canvas = &target->AddComponent<Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingLayer(sortingLayer);
    canvas->SetSortingOrder(sortingOrder);
}

void AnimationEventHelper::SetCanvasEnabledComponent_OnAnimEvent(float index, int enabled) {
    if (GameObject* target = At(_canvasList, Truncated(index), "_canvasList")) {
        if (Canvas* canvas = target->GetComponent<Canvas>())
            canvas->SetEnabled(enabled != 0);
    }
}

// Once the canvas is gone, a later SetCanvasComponent_OnAnimEvent on the same entry adds a new
// one.
void AnimationEventHelper::RemoveCanvasComponent_OnAnimEvent(int index) {
    if (GameObject* target = At(_canvasList, index, "_canvasList")) {
        if (Canvas* canvas = target->GetComponent<Canvas>())
            GetEngine().DestroyImmediate(canvas);
    }
}

void AnimationEventHelper::PlayParticleSystem_OnAnimEvent(int index) {
    // Unlike the clear and stop handlers, this one ignores an index outside the list instead of
    // throwing.
    if (index < 0 || static_cast<std::size_t>(index) >= _particleList.size())
        return;
    if (ParticleSystem* system = Particles(_particleList[static_cast<std::size_t>(index)]))
        system->Play();
}

void AnimationEventHelper::ClearParticleSystem_OnAnimEvent(int index) {
    if (ParticleSystem* system = dynamic_cast<ParticleSystem*>(At(_particleList, index, "_particleList"))) {
        // Clearing one entry also reaches the particle systems further down its hierarchy, while
        // ClearAllParticleSystem_OnAnimEvent goes through the listed entries only.
        for (ParticleSystem* below : system->GetGameObject().GetComponentsInChildren<ParticleSystem>(true))
            StopAndClear(*below);
    }
}

void AnimationEventHelper::ClearAllParticleSystem_OnAnimEvent() {
    for (const auto& entry : _particleList) {
        if (ParticleSystem* system = Particles(entry))
            StopAndClear(*system);
    }
}

void AnimationEventHelper::StopParticleSystem_OnAnimEvent(int index) {
    if (ParticleSystem* system = dynamic_cast<ParticleSystem*>(At(_particleList, index, "_particleList")))
        system->Stop();
}

// Shared gate of the tween handlers: a bad index throws, and f runs only if the entry is set and
// its object has a TweenSet.
template <class F>
void AnimationEventHelper::WithTweens(int index, F f) {
    if (GameObject* target = At(_tweenList, index, "_tweenList")) {
        if (TweenSet* tweens = target->GetComponent<TweenSet>())
            f(*tweens);
    }
}

void AnimationEventHelper::PlayAllTweensOnSceneObject(int index) {
    WithTweens(index, [](TweenSet& t) { t.Play(); });
}

void AnimationEventHelper::PlayAllTweensOnSceneObjectByID(int index, const std::string& id) {
    // The indexed object only decides whether the call goes ahead. The id is looked up through the
    // presentation's tweens, not in that object's own set, which is why the lambda leaves its
    // argument unnamed.
    WithTweens(index, [&](TweenSet&) {
        if (Presentation* p = Presentation::Of(GetEngine()))
            p->Tweens().PlayById(id);
    });
}

void AnimationEventHelper::PlayAllTweensOnSceneObjectByID_RESTART(int index, const std::string& id) {
    WithTweens(index, [&](TweenSet&) {
        if (Presentation* p = Presentation::Of(GetEngine()))
            p->Tweens().RestartById(id);
    });
}

void AnimationEventHelper::PlayAllTweensOnSceneObject_BACKWARD(int index) {
    WithTweens(index, [](TweenSet& t) { t.PlayBackwards(); });
}

void AnimationEventHelper::PlayAllTweensOnSceneObject_RESTART(int index) {
    WithTweens(index, [](TweenSet& t) { t.Restart(); });
}

void AnimationEventHelper::StopAllTweensOnSceneObject_STOP_OnAnimEvent(int index) {
    // The tweens are rewound, not halted where they stand.
    WithTweens(index, [](TweenSet& t) { t.Rewind(); });
}

void AnimationEventHelper::SetAnimatorTrigger_OnAnimEvent(int index, const std::string& trigger) {
    if (Animator* animator = At(_animatorList, index, "_animatorList"))
        animator->SetTrigger(trigger);
}

void AnimationEventHelper::ActivateSceneObject_OnAnimEvent(int index) {
    if (GameObject* target = At(_activationList, index, "_activationList"))
        target->SetActive(true);
}

void AnimationEventHelper::ActivateAllSceneObjects_OnAnimEvent() {
    for (const auto& entry : _activationList) {
        if (GameObject* target = entry.Get())
            target->SetActive(true);
    }
}

// The arguments are taken by value because they must live in the routine through the wait. The
// target is resolved only afterwards, so a reference that has become empty by then is skipped.
Routine AnimationEventHelper::SetActiveAfter(Ref<GameObject> target, float seconds, bool active) {
    co_await WaitForSeconds{seconds};
    if (GameObject* o = target.Get())
        o->SetActive(active);
}

// Each call starts its own routine and nothing cancels an earlier one, so the longest delay
// decides. If activation after 2 seconds and deactivation after 1 second are requested together,
// the object is switched off first and ends up active.
void AnimationEventHelper::ActivateSceneObjectWithDelay_OnAnimEvent(int index, float seconds) {
    if (GameObject* target = At(_activationList, index, "_activationList"))
        StartRoutine(SetActiveAfter(target, seconds, true));
}

void AnimationEventHelper::DeactivateSceneObjectWithDelay_OnAnimEvent(int index, float seconds) {
    if (GameObject* target = At(_activationList, index, "_activationList"))
        StartRoutine(SetActiveAfter(target, seconds, false));
}

void AnimationEventHelper::DeactivateSceneObject_OnAnimEvent(int index) {
    if (GameObject* target = At(_activationList, index, "_activationList"))
        target->SetActive(false);
}

void AnimationEventHelper::DeactivateAllSceneObjects_OnAnimEvent() {
    for (const auto& entry : _activationList) {
        if (GameObject* target = entry.Get())
            target->SetActive(false);
    }
}

void AnimationEventHelper::PlaySFXAudioOneShot(const std::string& mixerGroup, float volume,
                                               const AudioClipPtr& clip) {
    // The audio source is created on first need and then reused, so the group and volume have to
    // be set again on every call.
    if (!Audioplayer)
        Audioplayer = &GetGameObject().AddComponent<AudioSource>();
    // Both the mixer and the group are checked before the group is dereferenced below. A failed
    // check throws before anything is played, though a source added just above remains.
    if (!_audioMixerAsset || !_audioMixerAsset->FindGroup(mixerGroup))
        throw std::invalid_argument("No mixer group matches \"" + mixerGroup + "\"");
    Audioplayer->SetMixerGroup(*_audioMixerAsset->FindGroup(mixerGroup));
    Audioplayer->SetVolume(volume);
    Audioplayer->PlayOneShot(clip);
}

void AnimationEventHelper::PlayBattleOSTByMusicPlayer() {
    MusicPlayer* player = MusicPlayer::instance();
    if (!player) {
        GetEngine().Log().Warning("There is no music player for the battle music");
        return;
    }
    // Stopping has to come first: it silences whatever is playing, and in the opposite order it
    // would hit the battle music too.
    player->StopAllTracks();
    player->playBattleMusic();
}

// Negative positions count from the end. Among 5 siblings, -1 moves the object last, -2 gives
// index 3 and -5 gives index 0, while -6 and 5 are out of range and change nothing. An object
// without a parent is counted as the only one, so just 0 and -1 have an effect.
void AnimationEventHelper::SetSelfSiblingIndex(int position) {
    Transform& self = GetTransform();
    Transform* parent = self.Parent();
    const int count = static_cast<int>(parent ? parent->ChildCount() : 1);
    if (position == -1) {
        self.SetAsLastSibling();
    } else if (position < -1) {
        if (-position <= count)
            self.SetSiblingIndex(count + position);
    } else if (position < count) {
        self.SetSiblingIndex(position);
    }
}

// The names compared here are the ones clips must carry, so renaming a handler means changing its
// text here and in the clips. A name that matches none of them is ignored without a message.
void AnimationEventHelper::OnAnimationEvent(const AnimationEvent& e) {
    const std::string& f = e.functionName;
    try {
        if (f == "NotifyEvent_OnAnimEvent")
            NotifyEvent_OnAnimEvent(e.stringParameter);
        else if (f == "SetCanvasComponent_OnAnimEvent")
            SetCanvasComponent_OnAnimEvent(e.floatParameter, e.stringParameter, e.intParameter);
        else if (f == "SetCanvasEnabledComponent_OnAnimEvent")
            SetCanvasEnabledComponent_OnAnimEvent(e.floatParameter, e.intParameter);
        else if (f == "RemoveCanvasComponent_OnAnimEvent")
            RemoveCanvasComponent_OnAnimEvent(e.intParameter);
        else if (f == "PlayParticleSystem_OnAnimEvent")
            PlayParticleSystem_OnAnimEvent(e.intParameter);
        else if (f == "ClearParticleSystem_OnAnimEvent")
            ClearParticleSystem_OnAnimEvent(e.intParameter);
        else if (f == "ClearAllParticleSystem_OnAnimEvent")
            ClearAllParticleSystem_OnAnimEvent();
        else if (f == "StopParticleSystem_OnAnimEvent")
            StopParticleSystem_OnAnimEvent(e.intParameter);
        else if (f == "PlayAllTweensOnSceneObject")
            PlayAllTweensOnSceneObject(e.intParameter);
        else if (f == "PlayAllTweensOnSceneObjectByID")
            PlayAllTweensOnSceneObjectByID(e.intParameter, e.stringParameter);
        else if (f == "PlayAllTweensOnSceneObjectByID_RESTART")
            PlayAllTweensOnSceneObjectByID_RESTART(e.intParameter, e.stringParameter);
        else if (f == "PlayAllTweensOnSceneObject_BACKWARD")
            PlayAllTweensOnSceneObject_BACKWARD(e.intParameter);
        else if (f == "PlayAllTweensOnSceneObject_RESTART")
            PlayAllTweensOnSceneObject_RESTART(e.intParameter);
        else if (f == "StopAllTweensOnSceneObject_STOP_OnAnimEvent")
            StopAllTweensOnSceneObject_STOP_OnAnimEvent(e.intParameter);
        else if (f == "SetAnimatorTrigger_OnAnimEvent")
            SetAnimatorTrigger_OnAnimEvent(e.intParameter, e.stringParameter);
        else if (f == "ActivateSceneObject_OnAnimEvent")
            ActivateSceneObject_OnAnimEvent(e.intParameter);
        else if (f == "ActivateAllSceneObjects_OnAnimEvent")
            ActivateAllSceneObjects_OnAnimEvent();
        else if (f == "ActivateSceneObjectWithDelay_OnAnimEvent")
            ActivateSceneObjectWithDelay_OnAnimEvent(e.intParameter, e.floatParameter);
        else if (f == "DeactivateSceneObjectWithDelay_OnAnimEvent")
            DeactivateSceneObjectWithDelay_OnAnimEvent(e.intParameter, e.floatParameter);
        else if (f == "DeactivateSceneObject_OnAnimEvent")
            DeactivateSceneObject_OnAnimEvent(e.intParameter);
        else if (f == "DeactivateAllSceneObjects_OnAnimEvent")
            DeactivateAllSceneObjects_OnAnimEvent();
        else if (f == "PlaySFXAudioOneShot") {
            // The clip comes from the helper's own list, by the event's int argument.
            const int clip = e.intParameter;
            if (clip < 0 || static_cast<std::size_t>(clip) >= _sfxClipList.size())
                throw std::out_of_range("_sfxClipList has no entry " + std::to_string(clip));
            // One event carries all three settings: string "SFX", float 0.8 and int 2 play the
            // third clip of the list at volume 0.8 through the group "SFX".
            PlaySFXAudioOneShot(e.stringParameter, e.floatParameter,
                                _sfxClipList[static_cast<std::size_t>(clip)]);
        } else if (f == "PlayBattleOSTByMusicPlayer")
            PlayBattleOSTByMusicPlayer();
        else if (f == "SetSelfSiblingIndex")
            SetSelfSiblingIndex(e.intParameter);
    } catch (const std::exception& error) {
        // Logging here keeps a wrong index or name in a clip from throwing into the code that
        // delivers the event.
        GetEngine().Log().Exception(error);
    }
}
