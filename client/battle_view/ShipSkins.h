#pragma once
// The ships' hulls and the arenas' backdrops of the battle scene: templates at the addresses the
// board forms (the enemy skins "Assets/Prefabs/Skins/<name>", the arena backdrops of mapArenaEnv)
// and the two ships the scene starts with. A hull is the art set's picture from the client's
// default sprite source, drawn in code when the source has none; the arenas' seas are drawn here
// (the art set's arena pictures are the menu's landscape previews).

#include <string>

#include "client/battle/BoardScene.h"
#include "engine/Engine.h"

namespace Korvane::CxClient::ShipSkins {

// The art set's name of a skin's hull: the player's ship is "Player", the empty name the common
// enemy, "Tutorial_Enemy_<n>" is "TutorialEnemy_<n>"; any other skin keeps its name.
std::string ShipArtName(const std::string& skin);
// The sprite address of a skin's hull picture.
std::string ShipSprite(const std::string& skin);  // "Assets/Sprites/Ships/<art name>.png"

// The skin names the scene uses besides the tutorial's: the player's ship and the enemy's.
inline constexpr const char* kAllySkin = "Ally";
inline constexpr const char* kEnemySkin = "Enemy";

// Registers, at the addresses the board scene forms, the enemy skins (the three tutorial enemies
// and the empty name) and every arena's backdrop, and puts the two ships the battle starts with
// under the scene's skin sockets.
void Dress(Engine::GameEngine& engine, const BoardScene& scene);

}  // namespace Korvane::CxClient::ShipSkins
