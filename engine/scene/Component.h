#pragma once

#include <string>

#include "engine/async/Future.h"
#include "engine/async/Routine.h"
#include "engine/async/Task.h"
#include "engine/core/Object.h"

namespace Korvane::Engine {

class GameObject;
class Transform;

// The base of every behaviour on a scene object. The engine calls the hooks in this order:
//
//   Awake        once, when the object is first active (even if this component is disabled)
//   OnEnable     each time the component becomes enabled on an active object
//   Start        once, before the first Update of the component
//   Update       every frame while enabled, in UpdateOrder() order, then by creation
//   LateUpdate   every frame after every Update (and after the routines' resumptions)
//   OnDisable    when disabled, deactivated or destroyed after OnEnable
//   OnDestroy    once, when destroyed after Awake
//
// plus OnApplicationFocus and OnApplicationPause. Objects and components may be created,
// enabled, disabled and destroyed from any of these hooks.
class Component : public Object {
public:
    GameObject& GetGameObject() const { return *gameObject_; }
    Transform& GetTransform() const;
    const std::string& Name() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy, with OnEnable called.
    bool IsActiveAndEnabled() const { return live_; }

    // Order of this component's Update and LateUpdate among all components (lower first). Read
    // once, when the component is added.
    virtual int UpdateOrder() const { return 0; }

    // Routines owned by this component; refused (with an error in the log) while it is not
    // active and enabled.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // A task owned by this component: it is stopped, and its future fails as canceled, when the
    // component is destroyed. Disabling does not stop it.
    template <class T>
    Future<T> StartTask(Task<T> task);

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base versions tell the engine that this component has no per-frame step, so it is
    // dropped from the frame's pass after one call.
    virtual void Update() { wantsUpdate_ = false; }
    virtual void LateUpdate() { wantsLateUpdate_ = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}

private:
    friend class GameEngine;
    friend class GameObject;
    friend class RoutineScheduler;

    GameObject* gameObject_ = nullptr;
    std::uint64_t sequence_ = 0;
    int updateOrder_ = 0;
    int routineCount_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroying_ = false;
    bool wantsUpdate_ = true;
    bool wantsLateUpdate_ = true;
    bool ownsTasks_ = false;
};

}  // namespace Korvane::Engine
