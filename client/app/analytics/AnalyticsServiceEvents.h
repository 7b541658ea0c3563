#pragma once
// The analytics service interfaces of the manager path. A service implements the ones it serves;
// the manager forwards each call to every registered service of the matching interface.

#include <cstdint>
#include <string>

#include "shared/model/config/ConfigEnums.h"
#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxClient::Analytics {

using CxShared::BattleResult;
using CxShared::StepType;

// The marker every service interface derives from.
class IAnalyticsServiceEvent {
public:
    virtual ~IAnalyticsServiceEvent() = default;
};

class IInit : public virtual IAnalyticsServiceEvent {
public:
    virtual void InitAnalytics() = 0;
};

class IEventConsumeGem : public virtual IAnalyticsServiceEvent {
public:
    virtual void ConsumeGem(int amount) = 0;
};

class IEventConsumeCoin : public virtual IAnalyticsServiceEvent {
public:
    virtual void ConsumeCoin(int amount) = 0;
};

class IEventSetRecording : public virtual IAnalyticsServiceEvent {
public:
    virtual void SetRecording(bool set) = 0;
};

class IEventTutorial : public virtual IAnalyticsServiceEvent {
public:
    virtual void TutorialStep(int stepIndex, const std::string& stepKey, StepType stepType,
                              std::int64_t diffFromPreviousStep) = 0;
};

class IEventItemUsage : public virtual IAnalyticsServiceEvent {
public:
    virtual void ItemUsage(int arenaIndex, const std::string& itemName, BattleResult usageType) = 0;
};

}  // namespace Korvane::CxClient::Analytics
