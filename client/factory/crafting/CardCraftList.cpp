/*
 * Turns the player's owned cards into the entries of the card-craft tab. CardCraftList walks the
 * profile's items, uses the card's type as an index into the configuration, and lets
 * MakeCardCraftItem check the recipe and fill the entry; a card it refuses is left out. Nothing is
 * kept between calls, so changed stock needs a new list.
 */
#include "client/factory/crafting/CardCraftList.h"

#include <algorithm>

#include "shared/rules/FactoryRules.h"

namespace Korvane::CxClient {

using CxShared::WeaponType;

bool MakeCardCraftItem(const CxShared::PlayerProfile& profile, const CxShared::ItemConfig& config,
                       WeaponType type, CxShared::CardCraftItem& item) {
    if (!config.ingradientsAndPieces || config.ingradientsAndPieces->size() < 2)
        return false;
    const CxShared::Part& first = (*config.ingradientsAndPieces)[0];
    const CxShared::Part& second = (*config.ingradientsAndPieces)[1];
    // Refused before item is touched: a zero amount would break the division for numCard below.
    if (first.amount <= 0 || second.amount <= 0)
        return false;
    const std::string name = config.name.value_or("");
    // Drops the first four characters; a missing name, or one of four or fewer, gives an empty
    // string.
    item.name = name.size() > 4 ? name.substr(4) : std::string();
    item.cardType = type;
    item.ingredient1 = first.type;
    item.ingredient2 = second.type;
    item.numIngredient1 = first.amount;
    item.numIngredient2 = second.amount;
    item.availableIngredient1 = CxShared::FactoryRules::PartAmount(profile, first.type);
    item.availableIngredient2 = CxShared::FactoryRules::PartAmount(profile, second.type);
    // The scarcer part decides: 13 owned at 5 per copy allow 2, 9 at 3 allow 3, so numCard is 2.
    item.numCard = std::min(item.availableIngredient1 / item.numIngredient1,
                            item.availableIngredient2 / item.numIngredient2);
    return true;
}

std::vector<CxShared::CardCraftItem> CardCraftList(const CxShared::PlayerProfile& profile,
                                                   const CxShared::GameParam& param) {
    std::vector<CxShared::CardCraftItem> list;
    if (!profile.items || !param.items)
        return list;
    for (const CxShared::Item& card : *profile.items) {
        const int k = static_cast<int>(card.weaponType);
        if (card.weaponType == WeaponType::Base || card.weaponType == WeaponType::BaseTower || k < 0 ||
            k >= static_cast<int>(param.items->size()))
            continue;
        CxShared::CardCraftItem item;
        if (MakeCardCraftItem(profile, (*param.items)[static_cast<std::size_t>(k)], card.weaponType, item))
            list.push_back(item);
    }
    // Stable, so cards with equal counts keep their profile order. Entries with 0 copies stay in
    // the list.
    std::stable_sort(list.begin(), list.end(),
                     [](const CxShared::CardCraftItem& a, const CxShared::CardCraftItem& b) {
                         return a.numCard > b.numCard;
                     });
    return list;
}

}  // namespace Korvane::CxClient
