/*
 * Hangs a bar over an item view and leaves the view as it was when the template is not registered.
 */
#include "client/battle_view/BatteryBar.h"

#include "client/battle_view/ItemComponent.h"
#include "client/battle_view/ViewAssets.h"

namespace Korvane::CxClient {

void HangBatteryBar(ItemComponent& view) {
    Engine::GameEngine& engine = view.GetEngine();
    if (!engine.Templates().Contains(ViewAssets::Battery))
        return;
    const Engine::Vec3 at = view.GetTransform().Position();
    view._barInstance =
        engine.Instantiate(ViewAssets::Battery, {at.x, at.y + 0.25f, 0}, view.GetTransform().Rotation());
    // The true keeps the world position chosen above when the parent changes.
    if (view._barInstance)
        view._barInstance->GetTransform().SetParent(&view.GetTransform(), true);
}

}  // namespace Korvane::CxClient
