/*
 * Stores the card type and brings the slot's card face and name label in line with it.
 */
#include "client/factory/harbor/HarborBoostSlot.h"

#include "shared/serialization/JsonMapping.h"

namespace Korvane::CxClient {

void HarborBoostSlot::SetHarborBoost(CxShared::WeaponType type) {
    type_ = type;
    if (cardFace)
        cardFace->SetActive(type != CxShared::WeaponType::None);
    // An emptied slot leaves the last term on the label.
    if (cardName && type != CxShared::WeaponType::None)
        cardName->SetTerm("Item/Item_Name_" + std::string(CxShared::Serialization::Detail::EnumName(type)));
}

}  // namespace Korvane::CxClient
