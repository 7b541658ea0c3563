/*
 * Defines the data that game code passes to the analytics adapters, one struct for each kind of
 * event. The C++ type is the routing key: SOAnalytic::SendEvent looks up a handler by the type
 * named in the call, and the handler casts the pointer back to that type. The structs hold values
 * only.
 */
#pragma once
// The analytics fact records that game code hands to SOAnalyticCollection::SendEvent. Each is a
// plain record nested in the marker IAnalyticEvent and derived from it.

#include <cstdint>
#include <string>

#include "shared/model/config/ConfigEnums.h"
#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxClient {

// Send a record as its own type: through a reference to this marker, the lookup would use the
// marker's type and miss the record's handler.
struct IAnalyticEvent {
    virtual ~IAnalyticEvent() = default;

    // Only declared here, because a struct cannot derive from IAnalyticEvent until that type is
    // complete.
    struct ConsumeGemEvent;
    struct ConsumeCoinEvent;
    struct SetRecordingEvent;
    struct TutorialStepEvent;
    struct ItemUsageEvent;
    struct MatchmakeTimeEvent;
    struct MatchmakeBotVsManEvent;
    struct GameDurationEvent;
    struct FirstBattlesStartEvent;
    struct FirstBattlesEndEvent;
    struct CriticalPingEvent;
    struct MeanPingEvent;
    struct ResolutionRatioEvent;
    struct SetArenaEvent;
    struct MeanFPS;
    struct RateUs;
    struct SendingBattleEmote;
};

struct IAnalyticEvent::ConsumeGemEvent : IAnalyticEvent {
    int Amount = 0;
};
struct IAnalyticEvent::ConsumeCoinEvent : IAnalyticEvent {
    int Amount = 0;
};
struct IAnalyticEvent::SetRecordingEvent : IAnalyticEvent {
    bool Set = false;
};
struct IAnalyticEvent::TutorialStepEvent : IAnalyticEvent {
    int StepIndex = 0;
    std::string StepKey;
    CxShared::StepType StepType{};
    std::int64_t DiffFromPreviousStep = 0;  // whole seconds
};
struct IAnalyticEvent::ItemUsageEvent : IAnalyticEvent {
    int ArenaIndex = 0;
    std::string ItemName;
    CxShared::BattleResult UsageType{};
};
struct IAnalyticEvent::MatchmakeTimeEvent : IAnalyticEvent {
    // Half a minute is 30000 here, but 30 in TutorialStepEvent's DiffFromPreviousStep.
    double MatchmakeTime = 0;  // milliseconds
};
struct IAnalyticEvent::MatchmakeBotVsManEvent : IAnalyticEvent {
    CxShared::GameMode PVEorPVP{};
};
struct IAnalyticEvent::GameDurationEvent : IAnalyticEvent {
    double GameDuration = 0;  // milliseconds
};
struct IAnalyticEvent::FirstBattlesStartEvent : IAnalyticEvent {
    int NthBattle = 0;
};
struct IAnalyticEvent::FirstBattlesEndEvent : IAnalyticEvent {
    int NthBattle = 0;
    // The member shares its type's name, so the type needs its namespace here.
    CxShared::BattleResult BattleResult{};
};
struct IAnalyticEvent::CriticalPingEvent : IAnalyticEvent {
    float PingTime = 0;  // milliseconds
};
// Same field as CriticalPingEvent, yet a separate type, so an adapter can give each its own
// handler.
struct IAnalyticEvent::MeanPingEvent : IAnalyticEvent {
    float PingTime = 0;  // milliseconds
};
struct IAnalyticEvent::ResolutionRatioEvent : IAnalyticEvent {
    std::string ResolutionRatioString;
    float ResolutionRatio = 0;
};
struct IAnalyticEvent::SetArenaEvent : IAnalyticEvent {
    int Arena = 0;  // arena index
    std::string ABTestGroup;
};
struct IAnalyticEvent::MeanFPS : IAnalyticEvent {
    int FPS = 0;
    std::string Scene;
};
struct IAnalyticEvent::RateUs : IAnalyticEvent {
    int Rate = 0;
};
struct IAnalyticEvent::SendingBattleEmote : IAnalyticEvent {
    std::string Code;
};

}  // namespace Korvane::CxClient
