#pragma once
// The card widget of the menu's screens (rewards, trophy road, battle pass, profile): a CardUI the
// menu reaches through IPrizeCardView, and the dresser that builds it on their card objects. Those
// screens show the card face only, without the player's level and count.

#include "client/collection/card/CardUI.h"
#include "client/menu/rewards/PrizeDisplay.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::UI::Card {

class PrizeCardView final : public CardUI, public IPrizeCardView {
public:
    using CardUI::Set;
    void Set(WeaponType type) override { CardUI::Set(type); }
};

// Adds a PrizeCardView to the card object with its frame, portrait and (on a face tall enough to
// read it) name, placed by shares of the object's rectangle and with the maps of the data assets.
// An object that already carries a card view is left as it is.
void DressPrizeCardView(Engine::GameObject& cardObject);

}  // namespace Korvane::CxClient::UI::Card
