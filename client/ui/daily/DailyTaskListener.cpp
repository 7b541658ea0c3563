/*
 * Turns a reported action into commands on the matching daily tasks of the cached profile. Report
 * finds the instance, and DailyTaskIsDone leaves early in the tutorial or while any part of the
 * task data is absent.
 */
#include "client/ui/daily/DailyTaskListener.h"

#include <string>

#include "client/app/Command.h"
#include "client/app/cache/KCache.h"
#include "client/ui/tutorial/SOTutorialEventHandler.h"
#include "engine/Engine.h"

namespace Korvane::CxClient {

using Utility::Cache::KCache;

void DailyTaskListener::DailyTaskIsDone(CxShared::DailyTaskType type) {
    if (tutorialHandler && tutorialHandler->IsInTutorial())
        return;
    const auto& profile = KCache::OurProfile().Value();
    if (!profile || !profile->dailyTaskPanelData || !profile->dailyTaskPanelData->dailyTasks)
        return;
    // The command changes the record's list in place, so it is read by index and its size re-read.
    const auto& tasks = *profile->dailyTaskPanelData->dailyTasks;
    // The loop does not stop at the first match: with tasks of types A, B, A, a report of A runs
    // the command for 0 and 2, with an update after each.
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i].taskType != type)
            continue;
        Command::Execute("SetTheTaskAsDone", static_cast<int>(i));
        KCache::OurProfile().Updated();
    }
}

void DailyTaskListener::Report(CxShared::DailyTaskType type) {
    if (DailyTaskListener* listener = _())
        listener->DailyTaskIsDone(type);
}

void RegisterDailyTaskListenerTemplate(Engine::GameEngine& engine) {
    const std::string address =
        std::string(Utility::Singleton::kResourceTemplatePrefix) + "DailyTaskListener";
    // The step machine is fetched when the template is built, so it may be registered after this
    // call.
    engine.Templates().Register(address, [](Engine::GameObject& object) {
        object.AddComponent<DailyTaskListener>().tutorialHandler = SOTutorialEventHandler::Instance();
    });
}

}  // namespace Korvane::CxClient
