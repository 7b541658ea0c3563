/*
 * Copies daily tasks and checks whether the panel still has open ones.
 */
#include "shared/model/profile/ProfileDailyTaskData.h"

#include <algorithm>

namespace Korvane::CxShared {

ProfileDailyTaskData ProfileDailyTaskData::Clone() const {
    ProfileDailyTaskData copy;
    copy.state = state;
    copy.taskType = taskType;
    // A missing reward stays missing in the copy.
    if (reward)
        copy.reward = reward->Clone();
    return copy;
}

bool ProfileDailyTaskPanelData::allTasksComplete() const {
    if (!dailyTasks)
        return true;
    // Claimable and Claimed both pass, so finished tasks count before their prize is taken.
    return std::none_of(dailyTasks->begin(), dailyTasks->end(), [](const ProfileDailyTaskData& task) {
        return task.state == DailyTaskState::TaskNotCompleted;
    });
}

}  // namespace Korvane::CxShared
