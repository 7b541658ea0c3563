#pragma once
// The object tree of a card-craft tile, registered at its address for the factory screen's
// card-craft tab (its storageItemTemplate).

#include "engine/core/Math.h"

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient {

inline constexpr const char* kCardCraftTileTemplate = "Assets/Prefabs/Factory/FactoryCardsItem.prefab";
// The tile's size, which is also the cell of its grid.
inline constexpr Engine::Vec2 kCardCraftTileSize{200, 320};

void BuildFactoryCardsItem(Engine::GameObject& root);
void RegisterCardCraftTemplates(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient
