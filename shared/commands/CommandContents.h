#pragma once
// The record contents of the commands (the others take a number, a text, an enum value, or a
// record of the model).

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/model/config/ConfigEnums.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

// Content of UpdateDeck: the new card list of one deck.
struct UpdateDeckRequest {
    int deckIndex = 0;
    std::optional<std::vector<WeaponType>> deck;

    UpdateDeckRequest() = default;
    UpdateDeckRequest(int deckIndex, std::vector<WeaponType> deck)
        : deckIndex(deckIndex), deck(std::move(deck)) {}

    CX_RECORD(UpdateDeckRequest, deckIndex, deck)
};

// Content of AddRewardToProfile and PurchaseByInGameCurrencyAndAddReward: a shop package.
struct PackageTypeDTO {
    std::optional<std::string> PackageType;

    CX_RECORD(PackageTypeDTO, CX_KEY(PackageType, "packageType"))
};

// Content of ConsumeReward: the kind of unconsumed reward to consume.
struct RewardDTO {
    ::Korvane::CxShared::RewardType RewardType{};

    CX_RECORD(RewardDTO, RewardType)
};

}  // namespace Korvane::CxShared
