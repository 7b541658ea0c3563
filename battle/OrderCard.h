#pragma once
// The card an OrderAction plays: the entry at the order's deck index of its owner's selected
// deck, as the owner's owned card. Orders come from the other client through the server, so they
// are checked before anything is placed.

#include <optional>
#include <vector>

#include "battle/ItemController.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxClient {

class OrderCard {
public:
    // Why the order cannot be placed, or null when it can.
    static const char* Check(const BattleEvent& order);
    // The card of a well-formed order, with the order's owner; nullopt otherwise.
    static std::optional<ItemController> Make(const BattleEvent& order);

    // The cached profile of a side: the enemy's for theirs, our own for ours.
    static const CxShared::PlayerProfile& ProfileOf(Owner owner);
    // The selected deck of a profile, or null when it has none.
    static const std::vector<WeaponType>* Deck(const CxShared::PlayerProfile& profile);
    // The owned card of a kind, or null.
    static const CxShared::Item* FindOwned(const CxShared::PlayerProfile& profile, WeaponType kind);
};

}  // namespace Korvane::CxClient
