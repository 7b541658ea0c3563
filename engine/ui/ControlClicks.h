#pragma once
// Each click an interactable button or toggle takes, announced before the control's own handlers
// run (which may close its screen): the game's click sound hangs off this.

#include "engine/core/Event.h"

namespace Korvane::Engine {

class GameObject;
class Presentation;

Event<GameObject&>& ControlClicked(Presentation& presentation);
// The presentation is going away: its listeners are dropped.
void ForgetControlClicks(const Presentation& presentation);

}  // namespace Korvane::Engine
