#pragma once

#include "client/app/Singletons.h"
#include "shared/model/profile/ProfileDailyTaskData.h"

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient {

class SOTutorialEventHandler;

// Where the client's actions (a battle start, a victory, an emote, an opened chest, a purchase, an
// upgrade, a deck change) count towards the daily tasks: every task of the player record of the
// reported type is marked done with the command "SetTheTaskAsDone". Nothing counts during the
// guided tutorial. Built from its template on first use and kept for the whole run; main thread only.
class DailyTaskListener : public Utility::Singleton::SingletonPersistantFromResources<DailyTaskListener> {
public:
    // The tutorial step machine the template links (may be null: then nothing is held back).
    SOTutorialEventHandler* tutorialHandler = nullptr;

    void DailyTaskIsDone(CxShared::DailyTaskType type);

    // Reaches the single instance; does nothing (logged by the engine) when it cannot be built.
    static void Report(CxShared::DailyTaskType type);
};

// Registers the listener's template at "Resources/Singletons/DailyTaskListener", linking the tutorial
// step machine that is registered when the template is built.
void RegisterDailyTaskListenerTemplate(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient
