#pragma once

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// The side of a battle an item or unit belongs to. Ours is always the local player.
enum class Owner : int { ours = 0, theirs = 1, none = 2 };
CX_ENUM(Owner, ours, theirs, none)

}  // namespace Korvane::CxShared
