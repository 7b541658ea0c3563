#pragma once
// What a card face reads of the cached configuration: the card kind's configuration and the cards
// an owned item needs for its next level.

#include <optional>

#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxShared {
struct ItemConfig;
struct Item;
}  // namespace Korvane::CxShared

namespace Korvane::CxClient::UI::Card {

// The configuration of the kind in the cached tree; null when the tree has none for it.
const CxShared::ItemConfig* ConfigOf(CxShared::WeaponType type);
// The cards the item needs for its next level; none when the tables have no entry for it (a card
// at the last level, or a configuration without the table), which is logged in `section`.
std::optional<int> RequiredCards(const CxShared::Item& item, const char* section);

}  // namespace Korvane::CxClient::UI::Card
