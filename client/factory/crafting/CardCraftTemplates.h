#pragma once
// The object tree of a card-craft tile, registered at its address for the factory screen's
// card-craft tab (its storageItemTemplate).

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient {

inline constexpr const char* kCardCraftTileTemplate = "Assets/Prefabs/Factory/FactoryCardsItem.prefab";

void BuildFactoryCardsItem(Engine::GameObject& root);
void RegisterCardCraftTemplates(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient
