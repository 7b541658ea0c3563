#pragma once
// A configured prize: what kind of reward and its value text.

#include <optional>
#include <string>

#include "shared/model/config/ConfigEnums.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// Value by Type: Coin, Gem, Key, Part: the decimal amount; Card: the WeaponType number and the
// amount joined by "_" (36_4), anything from the first "/" on ignored; Chest: the ChestType
// number; BattlePass: empty.
struct Prize {
    RewardType Type{};
    std::optional<std::string> Value;

    Prize Clone() const { return *this; }

    CX_RECORD(Prize, Type, Value)
};

}  // namespace Korvane::CxShared
