#pragma once
// The enemy deck preview: one icon per card of the opponent's selected deck, white with the card's
// picture; icons past the deck's end (or of an empty entry) stay as they are, in black.

#include <functional>
#include <vector>

#include "client/app/data/SOMaps.h"
#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::CxClient::Battle {

class BattleEnemyInfo final : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::UiImage>> itemImage;
    const SOMapSpriteWeaponType* itemsMap = nullptr;
    // Turns the map's picture reference into a picture (none: the icon keeps its picture).
    std::function<Engine::SpritePtr(const SpriteReference&)> sprites;

protected:
    void Start() override;
};

}  // namespace Korvane::CxClient::Battle
