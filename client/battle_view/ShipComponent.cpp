/*
 * Turns a ship into its wreck by switching prepared objects on and off; a part that isn't set is
 * skipped.
 */
#include "client/battle_view/ShipComponent.h"

namespace Korvane::CxClient {

void ShipComponent::DesctructShip() {
    if (skinSocket && skinSocket->ChildCount() > 0) {
        if (auto* skin = skinSocket->ChildAt(0).GetComponent<ShipSkin>()) {
            if (skin->shipDesctruction)
                skin->shipDesctruction->SetActive(true);
            if (skin->headQuarter)
                skin->headQuarter->SetActive(false);
            if (skin->bodySkin)
                skin->bodySkin->SetActive(false);
        }
    }
    // Shown even when no skin is in the socket.
    if (explosion)
        explosion->SetActive(true);
}

}  // namespace Korvane::CxClient
