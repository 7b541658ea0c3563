#pragma once

#include "engine/scene/Component.h"

// Marker components without behaviour: objects are found or grouped by them in the editor.
class TaskField : public Korvane::Engine::Component {};
class EmptyComponent : public Korvane::Engine::Component {};
