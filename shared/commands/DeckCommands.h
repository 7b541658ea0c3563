#pragma once
// The deck commands: replace a deck's cards, select a deck, upgrade an owned card.

#include "shared/commands/CommandArgs.h"
#include "shared/commands/CommandResponse.h"

namespace Korvane::CxShared {

struct DeckCommand {
    // Content UpdateDeckRequest. Invalid for a deck index outside the decks, a missing card list,
    // a list longer than both the deck capacity and the deck it replaces, or a card that is not None
    // and not an owned card.
    static CommandResponse UpdateDeck(const CommandArgs& args);
    // Content int: the deck to select; Invalid outside the decks.
    static CommandResponse UpdateDeckIndex(const CommandArgs& args);
    // Content WeaponType. Invalid for a kind that is no card, not owned, or beyond the upgrade
    // tables; HaveNotEnoughResources when cards or coins are short.
    static CommandResponse UpgradeCard(const CommandArgs& args);
};

}  // namespace Korvane::CxShared
