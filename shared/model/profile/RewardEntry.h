#pragma once

#include <optional>
#include <string>

#include "shared/model/config/ConfigEnums.h"
#include "shared/model/profile/RewardReason.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// A reward granted to the player. A fresh entry holds the zero values (reason Chest, card
// Shutgun, chest Bronze); readers look at RewardType first.
struct RewardEntry {
    ::Korvane::CxShared::RewardReason Reason{};
    ::Korvane::CxShared::RewardType RewardType{};
    ::Korvane::CxShared::WeaponType CardType{};
    ::Korvane::CxShared::ChestType ChestType{};
    int GivenArena = 0;
    int Amount = 0;
    int Duration = 0;
    DateTime ClaimedTime{};
    DateTime GivenTime{};
    std::optional<std::string> RawData;

    // Coins and gems; written to JSON, ignored when read.
    bool IsCurrency() const {
        return RewardType == ::Korvane::CxShared::RewardType::Coin ||
               RewardType == ::Korvane::CxShared::RewardType::Gem;
    }

    CX_RECORD(RewardEntry, Reason, RewardType, CardType, ChestType, GivenArena, Amount, Duration, ClaimedTime,
              GivenTime, RawData, CX_GETTER(IsCurrency))
};

}  // namespace Korvane::CxShared
