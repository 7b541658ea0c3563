#pragma once
// What the deck screen needs of screens and widgets it does not hold itself, as narrow interfaces:
// the item information panel (a screen opened from the popup; its root carries the implementation)
// and the card face's badges. The null badges show nothing.

#include <functional>

#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::DeckSelectionV2 {

class IItemInfoPanel {
public:
    virtual ~IItemInfoPanel() = default;
    // Shows the card; `onItemUpdated` is called with the card's type after every change the panel
    // makes to it (an upgrade).
    virtual void Init(CxShared::WeaponType target,
                      std::function<void(CxShared::WeaponType)> onItemUpdated) = 0;
};

// The new-card and upgrade badges of a card face.
class IDeckCardBadges {
public:
    virtual ~IDeckCardBadges() = default;
    virtual void InitNewCard(CxShared::WeaponType type) = 0;
    // Given the type, refreshed and marked initialised.
    virtual void InitUpgrade(CxShared::WeaponType type) = 0;
};

class NullDeckCardBadges final : public IDeckCardBadges {
public:
    void InitNewCard(CxShared::WeaponType) override {}
    void InitUpgrade(CxShared::WeaponType) override {}
};

}  // namespace Korvane::CxClient::DeckSelectionV2
