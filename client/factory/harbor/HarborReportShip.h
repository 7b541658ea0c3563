#pragma once
// The ship picture of the harbor report: on fire, travelling or idle, each look played after a
// short random wait (below 0.1 s) so that ships never move in step.

#include <string>

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/random/Random.h"

namespace Korvane::CxClient {

class HarborReportShip : public Engine::Component {
public:
    enum class State : int { None = -1, OnFire = 0, Traveling = 1, Idle = 2 };

    Engine::Ref<Engine::Animator> animator;
    Engine::Ref<Engine::AudioSource> audio;

    void SetOnFire() { StartRoutine(Play(State::OnFire, "Death", true)); }
    void SetTraveling() { StartRoutine(Play(State::Traveling, "Traveling", false)); }
    void SetIdle() { StartRoutine(Play(State::Idle, "Ready", false)); }
    State CurrentState() const { return state; }

private:
    Engine::Routine Play(State next, std::string clip, bool sound);

    State state = State::None;
    CxShared::Random rnd;  // seeded from the clock: visual only
};

}  // namespace Korvane::CxClient
