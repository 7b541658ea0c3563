#pragma once
// The built-in templates of the battle pass, as object trees: the screen (the step list with its
// limit marker, the claim handler with its floating message and effects, the crown counter, the
// season timer and the track markers) and the step item with its Free and Gold cells.

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::BattlePassTemplates {

inline constexpr const char* kScreen = "Prefabs/BattlePass/BattlePass";
inline constexpr const char* kStep = "Prefabs/BattlePass/BattlePassStep";
inline constexpr float kListScale = 12.0f;  // 120 pixels a step

void BuildScreen(Engine::GameObject& root);
void BuildStep(Engine::GameObject& root);

// Registers the two at their addresses.
void Register(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::BattlePassTemplates
