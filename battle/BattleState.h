#pragma once
// All state of one battle process: what the event queue, the ships, the battle clock, the tick
// driver and the battle settings hold. The static ways in (EventHandler::..., Battle::...,
// TimeModule::..., GeneralConfig::..., NetCtrlBattle::...) forward to the current state, so a test,
// the replay tool or the benchmark runs many complete battles in one process, each in a state of
// its own. A fresh state is the program at start; successive battles in one state behave as
// successive battles of one client.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/BattleEvent.h"
#include "battle/BattleServices.h"
#include "battle/Ship.h"
#include "battle/TickRandom.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxClient {

using CxShared::GameParam;
using CxShared::PlayerProfile;

// A pending event and which placements it belongs to (0: not tied to a placement). The placement
// numbers never leave the process; on the wire an event is only its record.
struct PendingEvent {
    BattleEvent event;
    std::int32_t sourcePlacement = 0;
    std::int32_t targetPlacement = 0;
};

struct EventHandlerState {
    bool inBattle = false;
    bool inBattleAndConnected = false;
    std::vector<PendingEvent> eventList;
    double globalCurrentTimestamp = 0;
    std::int32_t latestProcessedIndex = 0;
    std::vector<int> destroySet[2];  // per owner, item indexes with a pending DestroySelf
    TickRandom rnd;
    double lastTimestamp = 0;
    std::int64_t ticksRun = 0;  // ticks that ran while the simulation was on (for observers)
};

struct NetCtrlBattleState {
    double lastTimestamp = 0;  // wall clock of the last released or made tick
    bool firstTimeFlag = false;
    double lastActiveTimestampOfflineMode = 0;
    double lastT = 0;
    std::int32_t crewSpawnCnt = 0;
    double firstTimestampOfGame = -1.0;
    float timePace = 2000;
    std::deque<int> ourItemQ, theirItemQ;
    std::vector<int> ourQItemSet, theirQItemSet;
    bool lastIQOurs = false, lastIQTheirs = false;
    bool inTieBraker = false;
    int timePaceIndex = 0;         // segment of the last tick
    bool doublePaceShown = false;  // a segment with multiplier "2" has been in force
};

struct GeneralSettings {
    bool isOfflineMode = false;
    std::deque<double> timestampQ;
    std::int32_t qCount = 0;
    double firstTick = -1;  // the first server tick received this battle (-1: none yet)
    double newestTick = 0;  // the latest one
    std::optional<CxShared::BattleEndResponse> latestBattleResponse;
    CxShared::GameMode lastGameMode = CxShared::GameMode::PVP;  // the cached battle's
};

// The end of a battle, latched at its first report.
struct BattleOutcome {
    bool ended = false;
    Owner loser = Owner::none;
    bool explosion = false;
    double time = 0;  // battle clock when it ended
};

// Waits in real (wall-clock) time that the model itself depends on: the offline bot's items
// becoming ready 6 s after the first tick.
class RealTimeTimers {
public:
    void Schedule(double due, std::function<void()> action);
    void RunDue(double now);
    void Clear() { timers_.clear(); }
    std::size_t size() const { return timers_.size(); }

private:
    struct Timer {
        double due;
        std::uint64_t order;
        std::function<void()> action;
    };
    std::vector<Timer> timers_;
    std::uint64_t nextOrder_ = 0;
};

class BattleState {
public:
    explicit BattleState(const GameParam& param, BattleServices services = {});
    ~BattleState();
    BattleState(const BattleState&) = delete;
    BattleState& operator=(const BattleState&) = delete;

    // The state the static ways in reach; a BattleScope sets it.
    static BattleState& Current() {
        if (current_ == nullptr)
            NoCurrentState();
        return *current_;
    }
    static BattleState* TryCurrent() noexcept { return current_; }

    const GameParam& param;
    BattleServices services;  // resolved: no null members

    // The client data cache's own and enemy profiles.
    PlayerProfile ownProfile;
    PlayerProfile enemyProfile;

    EventHandlerState events;
    std::unique_ptr<ShipConfigs> ships;
    bool inRecoveryMode = false;
    // The local player's side in the battle's fixed frame (BattleFrame.h): 0 or 1. Offline
    // battles and battles without a side in their start are side 0.
    int side = 0;
    double currentTime = 0;  // the battle clock
    GeneralSettings general;
    NetCtrlBattleState driver;
    float speedBoostForSessionRecovery = 1;
    BattleOutcome outcome;
    RealTimeTimers timers;

private:
    [[noreturn]] static void NoCurrentState();
    friend class BattleScope;
    static BattleState* current_;
};

// Makes a state current for its lifetime and restores the previous one.
class BattleScope {
public:
    explicit BattleScope(BattleState& state) noexcept;
    ~BattleScope();
    BattleScope(const BattleScope&) = delete;
    BattleScope& operator=(const BattleScope&) = delete;

private:
    BattleState* previous_;
};

// Short ways to the current state's services and configuration.
inline BattleState& State() {
    return BattleState::Current();
}
inline IView& Views() {
    return *BattleState::Current().services.view;
}
inline IBoard& BoardServices() {
    return *BattleState::Current().services.board;
}
inline const GameParam& Param() {
    return BattleState::Current().param;
}
inline const ITerms& Terms() {
    return *BattleState::Current().services.terms;
}
void LogBattle(LogLevel level, std::string_view section, std::string_view message);

}  // namespace Korvane::CxClient
