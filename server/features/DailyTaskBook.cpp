/*
 * Keeps the daily task panel of a player record through its cycle of new day, task progress and
 * chest claim. StartDay settles the old panel into the unconsumed rewards and then refills it from
 * TasksOfDay; Count makes tasks claimable and raises the streak; TakeChest checks those same
 * fields and sets the claimed flags that the next StartDay reads. StartDay has to run before the
 * other two, which work on whatever day's tasks the panel holds.
 */
#include "server/features/DailyTaskBook.h"

#include <algorithm>
#include <charconv>
#include <numeric>

#include "server/features/Seeds.h"
#include "shared/DateTime.h"
#include "shared/random/Random.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/UtcNow.h"

namespace Korvane::CxServer::DailyTaskBook {

using namespace CxShared;

namespace {

// Reads the chest type from the prize's text value, which must be a plain decimal number; a
// missing prize, another reward type or unreadable text gives None, which TakeChest treats as no
// chest to give.
ChestType ChestOf(const std::optional<Prize>& prize) {
    if (!prize || prize->Type != RewardType::Chest || !prize->Value)
        return ChestType::None;
    int value = -1;
    const std::string& text = *prize->Value;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is not part of the number, so the end check is
    // what rejects text such as "3x".
    if (error != std::errc{} || end != text.data() + text.size())
        return ChestType::None;
    return static_cast<ChestType>(value);
}

// The prize is translated for the arena of the player's trophies at this moment, not those of the
// day it was earned.
void Queue(PlayerProfile& profile, const Prize& prize, const GameParam& param) {
    RewardEntry entry = GameParamEx::Translate(prize, RewardReason::DailyTask,
                                               GameParamEx::CalculateArena(param, profile.trophy));
    entry.GivenTime = UtcNow();
    if (!profile.unconsumedRewards)
        profile.unconsumedRewards.emplace();
    profile.unconsumedRewards->push_back(std::move(entry));
}

}  // namespace

std::int64_t DayOf(std::int64_t ticksSince0001) {
    return ticksSince0001 / DateTime::TicksPerDay;
}

std::vector<ProfileDailyTaskData> TasksOfDay(const std::vector<ProfileDailyTaskData>& pool, std::int64_t day,
                                             const std::string& hid) {
    Random generator(SeedOf(hid, day));

    std::vector<std::size_t> order(pool.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<ProfileDailyTaskData> tasks;
    // A partial shuffle: each pick is taken out of the remaining entries.
    for (std::size_t i = 0; i < order.size() && tasks.size() < kTasksPerDay; ++i) {
        // The pick falls between i and the last position. With a pool of 5 the first draw chooses
        // among positions 0 to 4 and the second among 1 to 4, so no entry comes up twice.
        const auto pick =
            i + static_cast<std::size_t>(generator.Next(static_cast<std::int32_t>(order.size() - i)));
        std::swap(order[i], order[pick]);
        // The clone keeps the shared pool unchanged when the player's task changes state.
        ProfileDailyTaskData task = pool[order[i]].Clone();
        task.state = DailyTaskState::TaskNotCompleted;
        tasks.push_back(std::move(task));
    }
    return tasks;
}

bool StartDay(PlayerProfile& profile, const std::vector<ProfileDailyTaskData>& pool, const GameParam& param,
              std::int64_t nowTicks) {
    if (!profile.dailyTaskPanelData)
        profile.dailyTaskPanelData.emplace();
    ProfileDailyTaskPanelData& panel = *profile.dailyTaskPanelData;
    const std::int64_t today = DayOf(nowTicks);
    // Any difference in the day number starts a new day, and so does a record that has no task
    // list yet.
    if (panel.dailyTasks && DayOf(panel.givenTimeDailyReward.Ticks()) == today)
        return false;

    const DailyTaskConfig config = param.dailyTaskConfig.value_or(DailyTaskConfig{});
    // The old tasks must be settled before the list is replaced below, since their rewards are
    // read from it.
    if (panel.dailyTasks) {
        for (const ProfileDailyTaskData& task : *panel.dailyTasks) {
            if (task.state == DailyTaskState::Claimable && task.reward)
                Queue(profile, *task.reward, param);
        }
        // An empty task list earns no daily chest, whatever allTasksComplete says of it.
        if (!panel.dailyTasks->empty() && panel.allTasksComplete() && !panel.dailyRewardIsClaimed &&
            config.dailyRewardItem) {
            Queue(profile, *config.dailyRewardItem, param);
        }
    }
    // Only an opened weekly chest resets the streak; one that is earned but unopened keeps its
    // streak and can still be taken on a later day.
    if (panel.weeklyRewardIsClaimed) {
        panel.dailyTaskStreak = 0;
        panel.weeklyRewardIsClaimed = false;
    }
    panel.dailyRewardIsClaimed = false;
    panel.dailyTasks = TasksOfDay(pool, today, profile.hid.value_or(""));
    // Midnight is stored instead of the current time; DayOf gives the same day number for both, so
    // later calls today return early.
    panel.givenTimeDailyReward = DateTime(today * DateTime::TicksPerDay, DateTimeKind::Utc);
    return true;
}

bool Count(PlayerProfile& profile, DailyTaskType type, const DailyTaskConfig& config) {
    if (!profile.dailyTaskPanelData || !profile.dailyTaskPanelData->dailyTasks)
        return false;
    ProfileDailyTaskPanelData& panel = *profile.dailyTaskPanelData;
    bool changed = false;
    for (ProfileDailyTaskData& task : *panel.dailyTasks) {
        if (task.taskType != type || task.state != DailyTaskState::TaskNotCompleted)
            continue;
        task.state = DailyTaskState::Claimable;
        changed = true;
    }
    // Requiring a change keeps further actions on a finished day from raising the streak again.
    // With a streakCount of 7, a streak of 6 becomes 7 and then stays there until the weekly chest
    // is opened.
    if (changed && panel.allTasksComplete() && panel.dailyTaskStreak < config.streakCount)
        ++panel.dailyTaskStreak;
    return changed;
}

// Only decides and sets the claimed flag; rolling the chest is left to the caller, which must go
// on to open the returned type.
ChestType TakeChest(PlayerProfile& profile, bool daily, const DailyTaskConfig& config) {
    if (!profile.dailyTaskPanelData || !profile.dailyTaskPanelData->dailyTasks)
        return ChestType::None;
    ProfileDailyTaskPanelData& panel = *profile.dailyTaskPanelData;
    if (daily) {
        const ChestType chest = ChestOf(config.dailyRewardItem);
        if (chest == ChestType::None || panel.dailyRewardIsClaimed || panel.dailyTasks->empty() ||
            !panel.allTasksComplete())
            return ChestType::None;
        panel.dailyRewardIsClaimed = true;
        return chest;
    }
    const ChestType chest = ChestOf(config.weeklyRewardItems);
    // Without the check for a positive streakCount, a configured 0 would match a streak of 0 and
    // give the chest for no work.
    if (chest == ChestType::None || panel.weeklyRewardIsClaimed || config.streakCount <= 0 ||
        panel.dailyTaskStreak != config.streakCount)
        return ChestType::None;
    panel.weeklyRewardIsClaimed = true;
    return chest;
}

}  // namespace Korvane::CxServer::DailyTaskBook
