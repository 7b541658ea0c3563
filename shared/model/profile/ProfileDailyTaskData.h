#pragma once

#include <optional>
#include <vector>

#include "shared/model/config/Prize.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

enum class DailyTaskState : int { TaskNotCompleted = 0, Claimable = 1, Claimed = 2 };
CX_ENUM(DailyTaskState, TaskNotCompleted, Claimable, Claimed)

enum class DailyTaskType : int {
    StartBattle = 0,
    WinBattle = 1,
    UseEmote = 2,
    OpenChest = 3,
    PurchaseShopItem = 4,
    UpgradeCard = 5,
    ChangeDeck = 6,
    DeployShip = 7,
    CraftItem = 8,
};
CX_ENUM(DailyTaskType, StartBattle, WinBattle, UseEmote, OpenChest, PurchaseShopItem, UpgradeCard, ChangeDeck,
        DeployShip, CraftItem)

// One daily task of the player and the prize it pays.
struct ProfileDailyTaskData {
    DailyTaskState state{};
    DailyTaskType taskType{};
    std::optional<Prize> reward;

    ProfileDailyTaskData Clone() const;

    CX_RECORD(ProfileDailyTaskData, state, taskType, reward)
};

// The player's daily task panel: today's tasks, the streak and the two claim flags.
struct ProfileDailyTaskPanelData {
    std::optional<std::vector<ProfileDailyTaskData>> dailyTasks;
    int dailyTaskStreak = 0;
    bool dailyRewardIsClaimed = false;
    bool weeklyRewardIsClaimed = false;
    DateTime givenTimeDailyReward{};

    // No task is left TaskNotCompleted; true for an empty or missing list.
    bool allTasksComplete() const;

    CX_RECORD(ProfileDailyTaskPanelData, dailyTasks, dailyTaskStreak, dailyRewardIsClaimed,
              weeklyRewardIsClaimed, givenTimeDailyReward)
};

}  // namespace Korvane::CxShared
