#pragma once
// The server's rules for daily tasks, on a player record:
// - A day runs from midnight to midnight UTC. The first time the server touches a record on a new
//   day it gives the day's tasks: kTasksPerDay different entries of the task pool, drawn with the
//   shared seeded generator from the day's number and the player's hid, so one player gets the
//   same tasks all day and a restarted server gives the same ones again.
// - At that change of day, a task done but not claimed and a daily chest earned but not opened
//   are not lost: they wait among the unconsumed rewards. The daily chest can be opened again;
//   once the weekly chest has been opened, the streak starts again from 0.
// - A task is done when the server itself sees its action (a battle played or won, a chest
//   opened, a card upgraded, ...): it becomes claimable. The day all tasks are done adds one to
//   the streak, up to the configured count at which the weekly chest can be opened.

#include <cstdint>
#include <vector>

#include "shared/model/config/DailyTaskConfig.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/model/profile/ProfileDailyTaskData.h"

namespace Korvane::CxServer::DailyTaskBook {

inline constexpr std::size_t kTasksPerDay = 3;

// The day number (days since 0001-01-01) of a UTC tick count since 0001-01-01.
std::int64_t DayOf(std::int64_t ticksSince0001);

// The tasks of that day for that player: kTasksPerDay entries of the pool (fewer when the pool is
// smaller), none done.
std::vector<CxShared::ProfileDailyTaskData> TasksOfDay(
    const std::vector<CxShared::ProfileDailyTaskData>& pool, std::int64_t day, const std::string& hid);

// Gives the day's tasks when the record's are of an earlier day (see above); true when the record
// changed. `nowTicks` is UTC ticks since 0001-01-01.
bool StartDay(CxShared::PlayerProfile& profile, const std::vector<CxShared::ProfileDailyTaskData>& pool,
              const CxShared::GameParam& param, std::int64_t nowTicks);

// Marks the not yet done tasks of that type as done and counts the streak; true when one changed.
bool Count(CxShared::PlayerProfile& profile, CxShared::DailyTaskType type,
           const CxShared::DailyTaskConfig& config);

// Whether the daily (or weekly) chest may be opened now; when so, marks it opened and returns the
// chest's type, otherwise ChestType::None.
CxShared::ChestType TakeChest(CxShared::PlayerProfile& profile, bool daily,
                              const CxShared::DailyTaskConfig& config);

}  // namespace Korvane::CxServer::DailyTaskBook
