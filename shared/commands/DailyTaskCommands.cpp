/*
 * Turns one unfinished daily task claimable and adds one to the streak when no unfinished task is
 * left.
 */
#include "shared/commands/DailyTaskCommands.h"

#include "shared/commands/CommandSupport.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxShared {

using CommandSupport::Respond;

CommandResponse DailyTaskCommand::SetTheTaskAsDone(const CommandArgs& args) {
    const int index = args.GetContent<int>();
    PlayerProfile& profile = args.ProfileRef();
    if (!profile.dailyTaskPanelData)
        return Respond(CommandStatusCode::Invalid);
    ProfileDailyTaskPanelData& panel = *profile.dailyTaskPanelData;
    ProfileDailyTaskData* task = CommandSupport::At(panel.dailyTasks, index);
    // Only an unfinished task passes, so repeating the call for the same task is Invalid and
    // cannot raise the streak twice.
    if (task == nullptr || task->state != DailyTaskState::TaskNotCompleted)
        return Respond(CommandStatusCode::Invalid);

    task->state = DailyTaskState::Claimable;
    // The scan follows the state change, so the task just set counts as done.
    bool allDone = true;
    for (const ProfileDailyTaskData& other : *panel.dailyTasks) {
        if (other.state == DailyTaskState::TaskNotCompleted) {
            allDone = false;
            break;
        }
    }
    if (allDone)
        panel.dailyTaskStreak = CommandSupport::WrappingAdd(panel.dailyTaskStreak, 1);
    return Respond(CommandStatusCode::Succeeded);
}

}  // namespace Korvane::CxShared
