#pragma once
// The tick driver: turns time into battle ticks. Online it releases the server's queued ticks one
// per frame at a steady pace that speeds up when the queue grows; offline it makes the ticks. For
// every tick it applies the battle's time line, runs one simulation tick and grants mana.

#include <vector>

#include "battle/BattleState.h"
#include "shared/model/config/BattleSettings.h"

namespace Korvane::CxClient {

class NetCtrlBattle {
public:
    // The per-frame step; reads the injected wall clock.
    static void Update();
    // Applies one tick of battle time t (ms).
    static void receiveTimeFromServer(double t);
    // Builds a new battle from the server's start-battle answer and switches to the battle scene.
    static void startBattleFromServer(const CxShared::StartBattleResponse& r);
    static void LoadBattleScene();

    // What the response handlers do with the battle routes: a relayed event and a time tick.
    static bool OnEventReceived(const BattleEvent& e);
    // False (logged) for a tick that is not finite, outside the battle's span or earlier than the last.
    static bool OnTimeReceived(double t);

    static NetCtrlBattleState& state() { return State().driver; }

    // The index of the pace segment in force at elapsed ms: the last one started, 0 when none.
    static int SegmentIndex(const std::vector<CxShared::TimePaceSegment>& segments, double elapsed);
    // The extra wait (ms) before the next online tick with n ticks queued.
    static float OnlinePaceOffset(int n);
    // Whether an online tick is released now.
    static bool ShouldReleaseOnline(double sinceLast, int n);
    // Far behind the server (a link back after a stall, or the ticks a rejoin sends again), one
    // tick a frame would take seconds to catch up: from this many queued ticks the driver releases
    // several a frame, down to below it, before the paced release.
    static constexpr int kCatchUpFrom = 20;
    static constexpr int kCatchUpPerFrame = 8;
    // Why a configuration cannot run a battle, or null when it can.
    static const char* CheckBattleConfig(const GameParam& param);
    // The level of a player from experience: the first threshold above xp, else the table length.
    static int LevelFromXp(const std::vector<int>& requiredXPForLevels, int xp);
};

}  // namespace Korvane::CxClient
