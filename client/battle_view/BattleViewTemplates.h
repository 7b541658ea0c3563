#pragma once
// The battle's item, unit, HUD and effect templates: every address the views and the board load
// gets a builder here, with the view component and the nodes the views expect ("Bar", "Canvas",
// "Fill", "Weapon", ...). Units show the art set's pictures; the rest is drawn in code.

#include <string>

#include "engine/Engine.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient {

// Registers every template under its address (an address already registered is replaced).
void RegisterBattleViewTemplates(Engine::GameEngine& engine);

// The item template of a kind on a side, as the battle scene names them:
// "Assets/Prefabs/Battle/Ally/Ally_Item_<kind value>.prefab" (Enemy for the enemy's table).
std::string ItemTemplate(bool enemyTable, int weaponType);

// The sprite address of a unit kind's picture in the art set: "Assets/Sprites/Units/<kind
// name>.png" ("" for a value that is no kind).
std::string UnitSprite(CxShared::PirateType type);

// Dresses a scene object of the battle scene as a ship's hull bar (a ShipHealthBar with its
// fill, trailing fill and number).
void BuildShipHealthBar(Engine::GameObject& root, bool enemy);

}  // namespace Korvane::CxClient
