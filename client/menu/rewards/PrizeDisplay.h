#pragma once
// What the reward items show of a prize: the card widget for a card, else the prize's picture, and
// the amount. A prize value the decoding cannot read is shown (amount 1, no card kind) rather than
// taken down with the screen.

#include <optional>
#include <string_view>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "client/menu/PrizeClaimingState.h"
#include "engine/animation/Animator.h"
#include "engine/core/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/Prize.h"

namespace Korvane::CxClient {

// The card widget as the reward items use it; the collection's card widget implements it.
class IPrizeCardView {
public:
    virtual ~IPrizeCardView() = default;
    virtual void Set(CxShared::WeaponType card) = 0;
};

namespace PrizeDisplay {

// GameParamEx::GetAmount, or 1 (logged) for a value it cannot read.
int Amount(const CxShared::Prize& prize);
// The chest type of a chest prize; nothing for another prize or an unreadable value.
std::optional<CxShared::ChestType> ChestOf(const CxShared::Prize& prize);

// Gives a card object of the menu's screens its card widget. The widget lives in the collection
// module, which builds on this one, so the composition root installs the collection's dresser
// (the start-up check names it when it does not); with none a card object stays empty.
using CardViewDresser = void (*)(Engine::GameObject&);
void SetCardViewDresser(CardViewDresser dresser);
void DressCardView(Engine::GameObject& cardObject);

// Shows the card object (set to the card's kind) or the picture, and remembers the picture's
// address in `sprite` (empty when the map has none for the prize).
void Show(const CxShared::Prize& prize, Engine::GameObject* cardUI, Engine::UiImage* prizeImage,
          const SOMapSpritePrize* map, SpriteReference& sprite);

// A prize cell of the trophy road or the battle pass: a coin or gem prize shows its picture and its
// value, a card prize its card object and count, a chest prize its picture; the amount text shows
// only while `showAmount`. Remembers the picture's address in `sprite`. An unreadable card prize
// shows nothing and is logged under `section`.
void ShowCell(const CxShared::Prize& prize, Engine::GameObject* cardUI, Engine::UiImage* prizeImage,
              Engine::UiText* amountText, const SOMapSpritePrize* map, SpriteReference& sprite,
              bool showAmount, std::string_view section);

// A cell's answer to a tap on its prize, on its animator: "Claim", "Error" or "Shake" (when the
// animator has that trigger).
void AnimateTap(Engine::Animator* animator, Utility::PrizeClaimingState answer);

}  // namespace PrizeDisplay
}  // namespace Korvane::CxClient
