#pragma once
// Battle settings and constants. The per-battle settings (offline flag, queued server ticks,
// latest battle-end answer) live in the current BattleState; the constants are here.

#include <deque>
#include <optional>

#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxClient {

class GeneralConfig {
public:
    // Per-battle settings of the current battle state.
    static bool& isOfflineMode();
    static std::deque<double>& timestampQ();
    static int& qCount();
    static std::optional<CxShared::BattleEndResponse>& latestBattleResponse();

    static constexpr float ManaConversionRate = 0.1f;
    static constexpr float HullHealthDamageConversionRate = 0.001f;
    static constexpr float WeaponHealthConversionRate = 0.1f;
    static constexpr float refreshTime = 0.12f;
    static constexpr float delayMultiplierConstant = 0.1f;
    static constexpr float lanePos = 15.5f;
    static float ourMovingLane();
    static float theirMovingLane();

    static constexpr bool enableTutorial = true;
    static constexpr int maxWeapons = 40;
    static constexpr float CriticalWeaponHealthThreshold = 1e-5f;
    static constexpr float UpgradeRatio = 1.1f;
    static constexpr bool isDesktop = false;
    static constexpr int DisplayConstant1 = 100;
    static constexpr int DisplayConstant2 = 10;
    static constexpr int DisplayConstant3 = 1000;
    static constexpr int CrewDeploymentInterval = 130;
    static constexpr float TowerHitDelayConstant = 0.2f;
    static constexpr float BaseHitDelayConstant = 0.2f;
    static constexpr float EndGameEffectDelay = 0;
    static constexpr double TowerRecoveryTime = 41000;
    enum class GameplayMode : int { cargoEmpty = 0, cargoLoaded = 1 };
    static constexpr GameplayMode gamePlayMode = GameplayMode::cargoLoaded;
    static constexpr int qCountMin = 3;
    static constexpr int positionInRouteToStartFire = 2;
    static constexpr float crewSpeed = 1.8f;
    // The longest span of an online battle's time (ten minutes, the server's limit): relayed
    // ticks and orders outside [0, span] are refused, and an order waits for mana no longer.
    static constexpr double MaxBattleSpanMs = 600000;
};

// The single-precision power of the rules: the double power rounded once to float.
float PowF(float base, float exponent);

}  // namespace Korvane::CxClient
