/*
 * Passes a component's requests on to its object and to the engine, where the activation logic and
 * the routine scheduler live. Calls that need the engine check first that the component is alive,
 * so on a destroyed one they do nothing or return an empty result.
 */
#include "engine/scene/Component.h"

#include "engine/async/RoutineScheduler.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/GameObject.h"

namespace Korvane::Engine {

Transform& Component::GetTransform() const {
    return gameObject_->GetTransform();
}

const std::string& Component::Name() const {
    return gameObject_->Name();
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Stored before the sync, because SyncComponent compares this flag with live_ to decide which
    // hook to run.
    enabled_ = enabled;
    if (IsAlive() && !destroying_)
        GetEngine().SyncComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsAlive() || !live_) {
        if (IsAlive()) {
            GetEngine().Log().Error("A routine cannot start on \"" + Name() +
                                    "\": the component is not active and enabled");
        }
        return {};
    }
    return GetEngine().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (IsAlive())
        GetEngine().Routines().Stop(handle);
}

void Component::StopAllRoutines() {
    if (IsAlive() && routineCount_ > 0)
        GetEngine().Routines().StopAllOwnedBy(Id());
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return IsAlive() && GetEngine().Routines().IsRunning(handle);
}

}  // namespace Korvane::Engine
