#pragma once
// A boost card place of the harbor screens (equip screen, report): it holds the card type put on
// it (None while empty) and shows its card face object only while it holds one. It stands where
// the deck editor's card setter goes once that exists (`SetHarborBoost` / `GetHarborBoost`).

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient {

class HarborBoostSlot : public Engine::Component {
public:
    Engine::Ref<Engine::GameObject> cardFace;  // shown while a card sits here
    Engine::Ref<Engine::LocalizedLabel> cardName;

    void SetHarborBoost(CxShared::WeaponType type);
    CxShared::WeaponType GetHarborBoost() const { return type_; }

private:
    CxShared::WeaponType type_ = CxShared::WeaponType::None;
};

}  // namespace Korvane::CxClient
