#pragma once
// The UI's hit test, shared by the event system and the UI driver's snapshot.

#include <vector>

#include "engine/core/Math.h"
#include "engine/presentation/UiTree.h"

namespace Korvane::Engine {

class GameObject;

// The object of the front-most raycast target of `items` (in draw order) under a point in output
// pixels, inside its clip; null when there is none.
GameObject* TopRaycastTarget(const std::vector<UiItem>& items, Vec2 screen);

}  // namespace Korvane::Engine
