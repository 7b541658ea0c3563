#pragma once
// The built-in template of the daily-task panel, as an object tree: three task lines, the daily
// and weekly chests with the streak's check boxes, the floating message and the claim effects.
// The picture and title maps are the "Main" data assets; the sprites are editor data.

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::DailyTasks::Templates {

inline constexpr const char* kPanel = "Prefabs/DailyTasks/DailyTasksPanel";
inline constexpr const char* kDataName = "Main";
inline constexpr int kStreakBoxes = 7;

inline constexpr const char* kAlreadyClaimedTerm = "DailyTask/AlreadyClaimed";
inline constexpr const char* kCanNotClaimTerm = "DailyTask/CanNotClaim";
inline constexpr const char* kCanNotClaimDailyTerm = "DailyTask/CanNotClaimDaily";
inline constexpr const char* kCanNotClaimWeeklyTerm = "DailyTask/CanNotClaimWeekly";

void BuildPanel(Engine::GameObject& root);
void Register(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::DailyTasks::Templates
