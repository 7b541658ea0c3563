#pragma once
// The ships' hulls and the arenas' backdrops of the battle scene: templates at the addresses the
// board forms (the enemy skins "Assets/Prefabs/Skins/<name>", the arena backdrops of mapArenaEnv)
// and the two ships the scene starts with. Each picture is asked of the client's default sprite
// source at its sprite address first, and drawn in code when the source has none.

#include <string>

#include "client/battle/BoardScene.h"
#include "engine/Engine.h"

namespace Korvane::CxClient::ShipSkins {

// The sprite addresses of the pictures.
std::string ShipSprite(const std::string& skin);    // "Assets/Sprites/Ships/<picture>.png"
std::string ArenaSprite(const std::string& arena);  // "Assets/Sprites/Arenas/<arena>.png"

// The skin names the scene uses besides the tutorial's: the player's ship and the enemy's.
inline constexpr const char* kAllySkin = "Ally";
inline constexpr const char* kEnemySkin = "Enemy";

// Registers, at the addresses the board scene forms, the enemy skins (the three tutorial enemies
// and the empty name) and every arena's backdrop, and puts the two ships the battle starts with
// under the scene's skin sockets.
void Dress(Engine::GameEngine& engine, const BoardScene& scene);

}  // namespace Korvane::CxClient::ShipSkins
