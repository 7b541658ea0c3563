#pragma once
// What the trophy road needs of screens and widgets built elsewhere, found as components on the
// objects it is given: the arena information block and the item information screen.

#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::UI::TrophyRoad {

// The arena's name, picture and rewards block of an arena item.
class IArenaInfoView {
public:
    virtual ~IArenaInfoView() = default;
    virtual void Set(int arenaIndex) = 0;
};

// The item information screen, on the screen opened from its template.
class IItemInfoScreen {
public:
    virtual ~IItemInfoScreen() = default;
    virtual void Init(CxShared::WeaponType type) = 0;
};

}  // namespace Korvane::CxClient::UI::TrophyRoad
