/*
 * Holds one shared working copy of the selected deck and turns edits into commands. SetData
 * rebuilds the copy from the cached player record, PlaceItem changes one entry and sends the whole
 * list, and both then raise the change event so that listeners read the new state. The list starts
 * empty, so SetData has to run before PlaceItem can accept a slot. Switching decks sends its
 * command first and reloads afterwards, because the reload reads the record's selected deck.
 */
#include "client/collection/deck/DeckSelectionProfile.h"

#include <algorithm>
#include <string>

#include "client/app/Command.h"
#include "client/app/Logging.h"
#include "client/app/cache/KCache.h"
#include "shared/commands/CommandContents.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/rules/PlayerProfileEx.h"
#include "shared/rules/RuleError.h"

namespace Korvane::CxClient::DeckSelectionV2 {

using CxShared::WeaponType;
using Utility::Cache::KCache;

namespace {
constexpr const char* kSection = "DeckSelectionProfile";
}

std::vector<WeaponType>& DeckSelectionProfile::Deck() {
    static std::vector<WeaponType> deck;
    return deck;
}

int DeckSelectionProfile::DeckCapacity() {
    const auto& gameParam = KCache::GameParam().Value();
    if (!gameParam || !gameParam->deckConfig)
        return 0;
    // The lower bound keeps SetData's cast to an unsigned size in range: a configured -1 gives 0
    // instead of a huge count.
    return std::max(0, gameParam->deckConfig->deckCapacity);
}

void DeckSelectionProfile::SetData() {
    std::vector<WeaponType> deck;
    const auto& profile = KCache::OurProfile().Value();
    // A record from the server whose selected deck does not exist opens as an empty deck rather
    // than failing the screen; the first change is then refused by the rules.
    try {
        if (profile)
            deck = CxShared::PlayerProfileEx::GetDeck(*profile);
    } catch (const CxShared::RuleError& error) {
        Utility::Log::Error(std::string("The player record has no deck to edit: ") + error.what(), kSection);
    }
    const std::size_t capacity = static_cast<std::size_t>(DeckCapacity());
    // Only ever grows the list: with a capacity of 8, a stored deck of 6 gets two None entries and
    // one of 10 keeps its 10.
    if (deck.size() < capacity)
        deck.resize(capacity, WeaponType::None);
    Deck() = std::move(deck);
    OnDataChanged.Invoke();
}

void DeckSelectionProfile::PlaceItem(int slot, WeaponType target) {
    auto& deck = Deck();
    if (slot < 0 || static_cast<std::size_t>(slot) >= deck.size()) {
        Utility::Log::Error("There is no deck slot " + std::to_string(slot), kSection);
        return;
    }
    // The copy changes before the request is built, because the request takes the whole list. A
    // type that another slot already holds stays there as well; clearing it takes a separate call.
    deck[static_cast<std::size_t>(slot)] = target;
    const auto& profile = KCache::OurProfile().Value();
    const int deckIndex = profile ? profile->selectedDeck : 0;
    Command::Execute("UpdateDeck", CxShared::UpdateDeckRequest(deckIndex, deck));
    OnDataChanged.Invoke();
}

void DeckSelectionProfile::ChangeSelectedDeck(int index) {
    Command::Execute("UpdateDeckIndex", index);
    SetData();
}

std::vector<WeaponType> ShownCardTypes(const CxShared::GameParam& gameParam) {
    std::vector<WeaponType> cards;
    if (!gameParam.items)
        return cards;
    for (std::size_t t = 0; t < gameParam.items->size(); ++t) {
        // The position in items is the type's numeric value, so entry 5 describes type 5.
        const auto type = static_cast<WeaponType>(t);
        if ((*gameParam.items)[t].itemClass == CxShared::ItemClass::Unavailable || type == WeaponType::Base ||
            type == WeaponType::BaseTower)
            continue;
        cards.push_back(type);
    }
    return cards;
}

}  // namespace Korvane::CxClient::DeckSelectionV2
