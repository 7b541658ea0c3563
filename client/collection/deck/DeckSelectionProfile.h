#pragma once
// The deck editor's editable copy of the selected deck. Every change is applied here at once and
// reported to the shared rules as the "UpdateDeck" command; it outlives the deck screen and is
// rebuilt by the next screen's start.

#include <vector>

#include "engine/core/Event.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxShared {
struct GameParam;
}

namespace Korvane::CxClient::DeckSelectionV2 {

class DeckSelectionProfile {
public:
    using WeaponType = CxShared::WeaponType;

    // Entry i is the card in slot i; None marks an empty slot. After SetData it holds at least
    // the deck capacity's entries; a stored deck that is longer is kept whole.
    static std::vector<WeaponType>& Deck();

    // Raised at the end of SetData and PlaceItem.
    inline static Engine::Event<> OnDataChanged;

    // A new list: the selected deck of the cached player record, padded with None up to the
    // deck capacity. A record without a usable selected deck gives an empty, padded deck.
    static void SetData();
    // Slot `slot` becomes `target` (None empties it), then the whole deck goes out as "UpdateDeck"
    // for the record's selected deck. A slot outside the deck changes and sends nothing.
    static void PlaceItem(int slot, WeaponType target);
    // "UpdateDeckIndex" with the index, then SetData.
    static void ChangeSelectedDeck(int index);

    // The deck capacity of the cached configuration (0 when it has none).
    static int DeckCapacity();
};

// The card types the editor shows, in type order: every configured kind that is a card, except
// Base and BaseTower.
std::vector<CxShared::WeaponType> ShownCardTypes(const CxShared::GameParam& gameParam);

}  // namespace Korvane::CxClient::DeckSelectionV2
