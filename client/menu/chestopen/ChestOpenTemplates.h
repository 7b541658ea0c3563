#pragma once
// The built-in templates of the chest-opening screen, as object trees: the screen, a chest model
// (one for every chest type) and one reward page per rarity.

#include <string>

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::ChestOpenTemplates {

inline constexpr const char* kScreen = "Prefabs/ChestOpen/PanelChestOpen";
inline constexpr const char* kChestModel = "Prefabs/ChestOpen/Chest";
// The page of a rarity: kPage + "Common", "Rare", "Epic" or "Legendary".
inline constexpr const char* kPage = "Prefabs/ChestOpen/RewardPage_";

void BuildScreen(Engine::GameObject& root);
void BuildChestModel(Engine::GameObject& root);
void BuildPage(Engine::GameObject& root);

// Registers the six at their addresses.
void Register(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::ChestOpenTemplates
