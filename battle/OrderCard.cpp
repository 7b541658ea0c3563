/*
 * Resolves an order's deck index to a card in three steps: the owner's profile, the selected deck
 * in it, and the owned item of the kind found there. Check walks these steps and names the first
 * that fails; Make runs Check first and then repeats the lookups to build the card.
 */
#include "battle/OrderCard.h"

#include "battle/BattleState.h"

namespace Korvane::CxClient {

const CxShared::PlayerProfile& OrderCard::ProfileOf(Owner owner) {
    BattleState& state = State();
    return owner == Owner::theirs ? state.enemyProfile : state.ownProfile;
}

// The result points into the profile, so it must not be kept past a change of that profile's
// decks.
const std::vector<WeaponType>* OrderCard::Deck(const CxShared::PlayerProfile& profile) {
    if (!profile.decks || profile.selectedDeck < 0 ||
        profile.selectedDeck >= static_cast<int>(profile.decks->size())) {
        return nullptr;
    }
    return &(*profile.decks)[static_cast<std::size_t>(profile.selectedDeck)];
}

const CxShared::Item* OrderCard::FindOwned(const CxShared::PlayerProfile& profile, WeaponType kind) {
    if (!profile.items)
        return nullptr;
    for (const auto& item : *profile.items) {
        if (item.weaponType == kind)
            return &item;
    }
    return nullptr;
}

// The order of the tests matters: each index is proved in range before it is used, and the owner
// comes first because ProfileOf answers with our profile for anything but theirs.
const char* OrderCard::Check(const BattleEvent& order) {
    if (order.o != Owner::ours && order.o != Owner::theirs)
        return "owner is neither side";
    const auto& profile = ProfileOf(order.o);
    const auto* deck = Deck(profile);
    if (deck == nullptr)
        return "the owner has no selected deck";
    if (order.gid < 0 || order.gid >= static_cast<int>(deck->size())) {
        return "card index outside the deck";
    }
    const WeaponType kind = (*deck)[static_cast<std::size_t>(order.gid)];
    const auto& items = Param().items;
    const int k = static_cast<int>(kind);
    if (!items || k < 0 || k >= static_cast<int>(items->size()))
        return "unknown card kind";
    if (FindOwned(profile, kind) == nullptr)
        return "the owner does not own the card";
    const ItemClass cls = (*items)[static_cast<std::size_t>(k)].itemClass;
    if (cls != ItemClass::Tower && cls != ItemClass::Weapon && cls != ItemClass::System &&
        cls != ItemClass::TrainingCamp) {
        return "the card cannot be placed";
    }
    if (cls == ItemClass::Tower || (cls == ItemClass::TrainingCamp && order.tid >= 101)) {
        // Hundreds select the socket: 200 to 299 give slot 0, 350 gives slot 1. A target of 150
        // gives -1 and is refused.
        const int slot = order.tid / 100 - 2;
        const auto& map = Param().shipSlotMap;
        if (!map || !map->towers || slot < 0 || slot >= static_cast<int>(map->towers->size())) {
            return "the target is no tower socket";
        }
    }
    return nullptr;
}

std::optional<ItemController> OrderCard::Make(const BattleEvent& order) {
    if (Check(order) != nullptr)
        return std::nullopt;
    // Check has already ruled out a null deck and a null owned item, so both are dereferenced
    // directly here.
    const auto& profile = ProfileOf(order.o);
    const WeaponType kind = (*Deck(profile))[static_cast<std::size_t>(order.gid)];
    std::optional<ItemController> card;
    card.emplace(*FindOwned(profile, kind));
    card->owner = order.o;
    return card;
}

}  // namespace Korvane::CxClient
