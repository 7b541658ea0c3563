#pragma once

#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient {

// The chest-opening screen as the chest panel starts it; a component of the opened screen.
class IChestOpenScreen {
public:
    virtual ~IChestOpenScreen() = default;
    virtual void Init(CxShared::ChestType chestType) = 0;
};

}  // namespace Korvane::CxClient
