#pragma once
// The daily-task progress command.

#include "shared/commands/CommandArgs.h"
#include "shared/commands/CommandResponse.h"

namespace Korvane::CxShared {

struct DailyTaskCommand {
    // Content int: a daily task index. Invalid outside the tasks or for a task that is not
    // TaskNotCompleted; otherwise the task becomes Claimable, and the streak grows when no task is
    // left TaskNotCompleted.
    static CommandResponse SetTheTaskAsDone(const CommandArgs& args);
};

}  // namespace Korvane::CxShared
