#pragma once
// The built-in templates of the reward screens, as object trees: the unconsumed-rewards screen with
// its group and item, and the consumed-rewards summary with its item.

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::RewardTemplates {

inline constexpr const char* kUnconsumedView = "Prefabs/Rewards/UnconsumedRewardsView";
inline constexpr const char* kUnconsumedGroup = "Prefabs/Rewards/UnconsumedRewardsGroup";
inline constexpr const char* kUnconsumedItem = "Prefabs/Rewards/UnconsumedRewardItem";
inline constexpr const char* kConsumedView = "Prefabs/Rewards/ConsumedRewardView";
inline constexpr const char* kConsumedItem = "Prefabs/Rewards/ConsumedRewardItem";

void BuildUnconsumedView(Engine::GameObject& root);
void BuildUnconsumedGroup(Engine::GameObject& root);
void BuildUnconsumedItem(Engine::GameObject& root);
void BuildConsumedView(Engine::GameObject& root);
void BuildConsumedItem(Engine::GameObject& root);

// Registers the five at their addresses.
void Register(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::RewardTemplates
