#pragma once
// The built-in templates of the trophy road, as object trees: the screen (the road list with its
// bars, the prize handler with its floating message and effects, the entrance animation whose end
// event starts the scroll to the target) and its two list items.

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::TrophyRoadTemplates {

inline constexpr const char* kScreen = "Prefabs/TrophyRoad/TrophyRoad";
inline constexpr const char* kArena = "Prefabs/TrophyRoad/TrophyRoadArena";
inline constexpr const char* kPrize = "Prefabs/TrophyRoad/TrophyRoadPrize";
inline constexpr float kEntranceSeconds = 0.6f;

void BuildScreen(Engine::GameObject& root);
void BuildArena(Engine::GameObject& root);
void BuildPrize(Engine::GameObject& root);

// Registers the three at their addresses.
void Register(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::TrophyRoadTemplates
