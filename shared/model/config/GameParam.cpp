#include "shared/model/config/GameParam.h"
#include "shared/serialization/JsonMapping.h"

#include <stdexcept>
#include <string>

namespace Korvane::CxShared {

namespace {

// Entry `index` of a positional list; a missing list or an index outside it is an error.
template <class List>
const auto& EntryAt(const std::optional<List>& list, int index, const char* listName) {
    if (!list)
        throw std::out_of_range(std::string("GameParam.") + listName + " is null");
    if (index < 0 || static_cast<std::size_t>(index) >= list->size()) {
        throw std::out_of_range(std::string("GameParam.") + listName + " has no entry " +
                                std::to_string(index));
    }
    return (*list)[static_cast<std::size_t>(index)];
}

}  // namespace

const ItemConfig& GameParam::GetItemConfig(WeaponType type) const {
    return EntryAt(items, static_cast<int>(type), "items");
}

const PirateConfig& GameParam::GetPirateConfig(PirateType type) const {
    return EntryAt(pirates, static_cast<int>(type), "pirates");
}

const CrewConfig& GameParam::GetCrewConfig(CrewType type) const {
    return EntryAt(crews, static_cast<int>(type), "crews");
}

const RequiredForUpgrade& GameParam::GetRequiredForUpgrade(RarityType rarity) const {
    // Rarity None (0) maps to -1 and is outside the list like any other missing entry.
    return EntryAt(requiredForUpgrade, static_cast<int>(rarity) - 1, "requiredForUpgrade");
}

bool GameParam::MatchClass(WeaponType type, ItemClass targetClass) const {
    if (type == WeaponType::Base || type == WeaponType::BaseTower)
        return false;
    if (targetClass == ItemClass::All)
        return true;
    return GetItemConfig(type).itemClass == targetClass;
}

CX_DEFINE_COMPILED_MAPPING(GameParam)

}  // namespace Korvane::CxShared
