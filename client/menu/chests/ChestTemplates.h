#pragma once
// The built-in templates of the chest slots, as object trees: a slot chest per chest type, the
// chest's model shown by the chest panel, the key tiles, the chest panel screen, and the slot row
// with the key widgets of the main menu.

#include <string>

#include "engine/render/Sprite.h"

#include "client/menu/chests/KeyTiles.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::ChestTemplates {

// The chest panel, opened over the menu when a filled slot is tapped.
inline constexpr const char* kInfoScreen = "Prefabs/Chests/ChestPanel";
// The chest of a slot: kSlotChest + the chest type's name ("Bronze", "Giant", ...).
inline constexpr const char* kSlotChest = "Prefabs/Chests/SlotChest_";
// The panel's chest model, at the addresses the authored chest map (SOMapChestTypeSprite "Main")
// names: kChestModel + the chest type's name + ".prefab".
inline constexpr const char* kChestModel = "Assets/Prefabs/Chests/";
inline constexpr const char* kChestMapName = "Main";
// A key tile: kKeyTile + the tile kind's name ("SquareOrange", ...); the kinds' table is the data
// asset SOMapTemplateKeyBarType of this name, made by Register.
inline constexpr const char* kKeyTile = "Prefabs/Chests/KeyTile_";
inline constexpr const char* kKeyTileMapName = "Chests";
// The slot chest types: Bronze .. BattlePassChest_1.
inline constexpr int kChestTypes = 8;

std::string SlotChestAddress(CxShared::ChestType type);
std::string ChestModelAddress(CxShared::ChestType type);
std::string KeyTileAddress(KeyBarType kind);

void BuildSlotChest(Engine::GameObject& root, CxShared::ChestType type);
void BuildChestModel(Engine::GameObject& root, CxShared::ChestType type);
void BuildKeyTile(Engine::GameObject& root, KeyBarType kind);
// The chest panel: contents, keys, the gems for missing keys, and the open buttons; it opens the
// chest-opening screen (ChestOpenTemplates::kScreen), which must be registered too.
void BuildInfoScreen(Engine::GameObject& root);

// Under `parent`: "Chests", the row of slots (one per slot of the default record) with its
// MainMenuChests, and "Keys", the menu's key bar, key count and time to the next key. The slots
// open the chest panel; Register must have run.
void BuildChestSlots(Engine::GameObject& parent);

// Registers the templates above at their addresses and the key tiles' table.
void Register(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::ChestTemplates
