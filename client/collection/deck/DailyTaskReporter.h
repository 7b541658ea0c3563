#pragma once
// The deck editor's daily-task reports go to the one daily-task listener.

#include "client/collection/deck/DeckSelectionLinks.h"
#include "client/ui/daily/DailyTaskListener.h"

namespace Korvane::CxClient::DeckSelectionV2 {

class DailyTaskListenerReporter final : public IDailyTaskReporter {
public:
    void DailyTaskIsDone(CxShared::DailyTaskType type) override { DailyTaskListener::Report(type); }
};

}  // namespace Korvane::CxClient::DeckSelectionV2
