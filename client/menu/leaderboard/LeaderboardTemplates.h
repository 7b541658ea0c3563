#pragma once
// The built-in templates of the leaderboard screen and its rows (one per reading direction), as
// object trees. A row's tap opens the other-player profile screen when its template is registered.

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::LeaderboardTemplates {

inline constexpr const char* kPanel = "Prefabs/Leaderboard/PanelLeaderboard";
inline constexpr const char* kRow = "Prefabs/Leaderboard/LeaderboardRow";
inline constexpr const char* kRowRightToLeft = "Prefabs/Leaderboard/LeaderboardRowRtl";
inline constexpr const char* kDataName = "Main";
inline constexpr const char* kTitleTerm = "Leaderboard/Title";
inline constexpr const char* kMyPositionTerm = "Leaderboard/MyPosition";

void BuildPanel(Engine::GameObject& root);
// A row; mirrored for right-to-left languages; with the prize picture for the tournament's rows.
void BuildRow(Engine::GameObject& root, bool rightToLeft, bool withPrize);

// Registers the screen and both rows.
void Register(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::LeaderboardTemplates
