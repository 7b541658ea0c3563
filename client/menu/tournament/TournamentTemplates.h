#pragma once
// The built-in templates of the tournament panel and its leaderboard row, as object trees. The
// main menu's `tournamentPanel` is the panel's screen template
// (UIComponent::LoadTemplate(engine, kPanel)).

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::TournamentTemplates {

inline constexpr const char* kPanel = "Prefabs/Tournament/TournamentPanel";
inline constexpr const char* kRow = "Prefabs/Tournament/TournamentRow";
// The data assets the templates take their picture maps from (the prize and the card-kind maps).
inline constexpr const char* kDataName = "Main";
inline constexpr const char* kStartsInTerm = "UI/ATournament/StartsIn";
inline constexpr const char* kEndsInTerm = "UI/ATournament/EndsIn";
inline constexpr const char* kCurrentRecordTerm = "UI/ATournament/CurrentRecord";
inline constexpr const char* kBestRecordTerm = "UI/ATournament/BestRecord";
inline constexpr const char* kRequiredLevelTerm = "UI/ATournament/RequiredLevel";
inline constexpr const char* kBattleTerm = "UI/ATournament/Battle";
inline constexpr const char* kRestartTerm = "UI/ATournament/Restart";

void BuildPanel(Engine::GameObject& root);
void BuildRow(Engine::GameObject& root);

// Registers both at their addresses.
void Register(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::TournamentTemplates
