#pragma once
// What a battle of the running client reports outside the battle model: its cached battle record
// and profiles go to the client data cache, the scene switch to the scene switcher, the match-making
// facts to analytics. The presentation, the board, the tutorial and the daily tasks belong to
// screens not built yet and keep the battle model's null implementations.

#include "battle/BattleServices.h"
#include "client/app/GameController.h"

namespace Korvane::CxClient {

class ClientBattleCache final : public IBattleCache {
public:
    void SetMatchFound(bool found) override;
    void SetLastGameMode(CxShared::GameMode mode) override;
    double MatchMakeStartTime() const override;
    void SetShipHealthPhase(Owner owner, int phase) override;
    // The current battle state's profiles into the cache: the enemy's first, then ours.
    void ProfilesCached() override;
};

class ClientBattleHost final : public IBattleHost {
public:
    void SwitchToBattleScene() override;
    void MatchmakeBotVsMan(CxShared::GameMode mode) override;
    void MatchmakeTime(double milliseconds) override;
};

// The root object's reading of the running battle: a battle goes on with a live connection (after a
// battle start or a battle-recovery login), so a lost connection shows no dialog.
class ClientBattleConnectionFlag final : public IBattleConnectionFlag {
public:
    bool InBattleAndConnected() const override;
    void ClearInBattleAndConnected() override;
};

// The battle services of the running client, for ResponseServices::battle.
BattleServices ClientBattleServices();

}  // namespace Korvane::CxClient
