#pragma once
// Template addresses the battle views load: the bars of the HUD, the level badges, the tower
// effects and the indicators. The battle scene's own effects are named here once, so the views
// and the procedural templates agree.

#include <string>

#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient::ViewAssets {

inline constexpr const char* TowerBarEnemy = "Assets/Prefabs/HUD/Prefab_BattleHUD_Bar_Towers_Enemy.prefab";
inline constexpr const char* TowerBarPlayer = "Assets/Prefabs/HUD/Prefab_BattleHUD_Bar_Towers_Player.prefab";
inline constexpr const char* UnitBarEnemy = "Assets/Prefabs/HUD/Prefab_BattleHUD_Bar_Units_Enemy.prefab";
inline constexpr const char* UnitBarPlayer = "Assets/Prefabs/HUD/Prefab_BattleHUD_Bar_Units_Player.prefab";
inline constexpr const char* Battery = "Assets/Prefabs/HUD/Prefab_BattleHUD_Battery.prefab";
inline constexpr const char* WeaponsAndSystemsLevel = "Assets/Prefabs/HUD/WeaponsAndSystemsLevel.prefab";
inline constexpr const char* WeaponsAndSystemsLevelEnemy =
    "Assets/Prefabs/HUD/WeaponsAndSystemsLevelEnemy.prefab";
inline constexpr const char* TowerSmokeAndFireEffect = "Assets/Prefabs/Effects/TowerSmokeAndFire.prefab";
inline constexpr const char* TowerExplosionEffect = "Assets/Prefabs/Effects/TowerExplosion.prefab";
inline constexpr const char* UnitExplosionEffect = "Assets/Prefabs/Effects/UnitExplosion.prefab";
inline constexpr const char* ShellProjectile = "Assets/Prefabs/Projectiles/Shell.prefab";
inline constexpr const char* RocketProjectile = "Assets/Prefabs/Projectiles/Rocket.prefab";
inline constexpr const char* RainRocketProjectile = "Assets/Prefabs/Projectiles/RainRocket.prefab";
inline constexpr const char* UnitShotProjectile = "Assets/Prefabs/Projectiles/UnitShot.prefab";
inline constexpr const char* ShotExplosionEffect = "Assets/Prefabs/Effects/ShotExplosion.prefab";
inline constexpr const char* RocketExplosionEffect = "Assets/Prefabs/Effects/RocketExplosion.prefab";
inline constexpr const char* RocketSmokeEffect = "Assets/Prefabs/Effects/RocketSmoke.prefab";
inline constexpr const char* RepairBot = "Assets/Prefabs/Effects/RepairBot.prefab";
inline constexpr const char* TeslaStrike = "Assets/Prefabs/Effects/TeslaStrike.prefab";
inline constexpr const char* TargetableHighlight = "Assets/Prefabs/Battle/TargetableHighlight.prefab";
inline constexpr const char* SelectableHighlight = "Assets/Prefabs/Battle/SelectableHighlight.prefab";

// The indicator a system or freeze of a kind hangs on a tower.
inline std::string TowerIndicator(CxShared::WeaponType type) {
    return "Assets/Prefabs/HUD/Indicator_" + std::to_string(static_cast<int>(type)) + ".prefab";
}

}  // namespace Korvane::CxClient::ViewAssets
