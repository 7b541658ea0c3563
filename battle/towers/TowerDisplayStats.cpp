// What the tower cards show. d is the unboosted device damage at the shown level, c the
// configured charge time in seconds.
#include "battle/BattleState.h"
#include "battle/GeneralConfig.h"
#include "battle/towers/TowerKinds.h"

namespace Korvane::CxClient {

namespace {

using S = ItemInfoStat;

// Turns a tower's configuration into the rows shown on its card. Each kind's GetItemDisplayStats
// takes its device damage and charge time from Figures, derives the other numbers from these two,
// and passes rows to a builder that hands back the list. Health and range come from the two Tower
// methods, so they look alike for each kind. Damage is multiplied by 100 and health by 1000 for
// display, and the battle rules never read these scaled numbers.
struct TowerFigures {
    float d;  // device damage at the shown level, unboosted
    float c;  // charge time, s
};

// The level read is the tower's own plus levelOffset: at level 4 an offset of 1 gives the damage
// at level 5. Charge time doesn't change with level, and no boost factor enters either number.
TowerFigures Figures(const Tower& tower, int levelOffset) {
    const ItemConfig& config = tower.getItemConfig();
    return {config.getDeviceDamage(tower.level + levelOffset, GeneralConfig::UpgradeRatio),
            config.chargeTime};
}

// The rows of the towers that fire plainly: health, damage, damage per second, range, fire rate.
ItemInfoStatList PlainTowerStats(const Tower& tower, int levelOffset) {
    const auto [d, c] = Figures(tower, levelOffset);
    // With d = 0.12 and c = 0.5 the rows show damage 12, damage per second 24 and a fire rate of
    // 0.5 s. The charge time must not be zero, as it is the divisor.
    return ItemInfoStatListBuilder(Terms())
        .Add(tower.GetHealthStat(levelOffset))
        .Float(S::Damage, d * 100)
        .Float(S::DamagePerSec, d * 100 / c)
        .Add(tower.GetRangeStat())
        .Seconds(S::FireRate, c)
        .Take();
}

}  // namespace

// Full health at that level, not the health left: a configured 1.25 shows as 1250 however damaged
// the tower is.
std::unique_ptr<ItemInfoStatPair> Tower::GetHealthStat(int levelOffset) const {
    const float full = config->getHealth(level + levelOffset, GeneralConfig::UpgradeRatio);
    return std::make_unique<ItemInfoStatFloat>(S::Health, full * 1000, Terms());
}

// Takes no levelOffset because range is one configured value for all levels. It is shown as
// configured, without a square root.
std::unique_ptr<ItemInfoStatPair> Tower::GetRangeStat() const {
    return std::make_unique<ItemInfoStatFloat>(S::Range, config->range, Terms());
}

ItemInfoStatList MachinegunTower::GetItemDisplayStats(int levelOffset) const {
    return PlainTowerStats(*this, levelOffset);
}

ItemInfoStatList SniperTower::GetItemDisplayStats(int levelOffset) const {
    return PlainTowerStats(*this, levelOffset);
}

ItemInfoStatList RagegunTower::GetItemDisplayStats(int levelOffset) const {
    return PlainTowerStats(*this, levelOffset);
}

ItemInfoStatList AntiAirTower::GetItemDisplayStats(int levelOffset) const {
    return PlainTowerStats(*this, levelOffset);
}

ItemInfoStatList ShellTower::GetItemDisplayStats(int levelOffset) const {
    return PlainTowerStats(*this, levelOffset);
}

ItemInfoStatList BaseTower::GetItemDisplayStats(int levelOffset) const {
    const auto [d, c] = Figures(*this, levelOffset);
    return ItemInfoStatListBuilder(Terms())
        .Add(GetHealthStat(levelOffset))
        .Add(GetRangeStat())
        .Float(S::Damage, d * 100)
        .Seconds(S::FireRate, c)
        .Float(S::DamagePerSec, d * 100 / c)
        .Take();
}

ItemInfoStatList BazookaTower::GetItemDisplayStats(int levelOffset) const {
    const auto [d, c] = Figures(*this, levelOffset);
    return ItemInfoStatListBuilder(Terms())
        .Add(GetHealthStat(levelOffset))
        .Float(S::AreaDamage, d * 100)
        .Add(GetRangeStat())
        .Seconds(S::FireRate, c)
        .Take();
}

ItemInfoStatList FlameTower::GetItemDisplayStats(int levelOffset) const {
    const auto [d, c] = Figures(*this, levelOffset);
    // Has no damage per shot or fire rate row, since the burn is shown as a steady rate.
    return ItemInfoStatListBuilder(Terms())
        .Add(GetHealthStat(levelOffset))
        .Float(S::DamagePerSec, d * 100 / c)
        .Add(GetRangeStat())
        .Take();
}

ItemInfoStatList FreezeTower::GetItemDisplayStats(int levelOffset) const {
    const auto [d, c] = Figures(*this, levelOffset);
    // endurance is in seconds here; FreezeTower multiplies it by 1000 to compare it with
    // timestamps.
    return ItemInfoStatListBuilder(Terms())
        .Add(GetHealthStat(levelOffset))
        .Float(S::Damage, d * 100)
        .Float(S::DamagePerSec, d * 100 / c)
        .Seconds(S::FreezeTime, config->endurance)
        .Add(GetRangeStat())
        .Seconds(S::FireRate, c)
        .Take();
}

ItemInfoStatList LaserTower::GetItemDisplayStats(int levelOffset) const {
    const auto [d, c] = Figures(*this, levelOffset);
    // The factors 0.1 and 2 repeat LaserTower's MinDamageMultiplier and MaxDamageMultiplier and
    // must change with them. With d = 0.5 and c = 0.25 the rate is 200, so the rows show 20 and
    // 400. Unlike the other cards, the fire rate is in shots per second, here 4.
    return ItemInfoStatListBuilder(Terms())
        .Add(GetHealthStat(levelOffset))
        .Float(S::MinDamage, d * 100 / c * 0.1f)
        .Float(S::MaxDamage, d * 100 / c * 2)
        .Add(GetRangeStat())
        .Float(S::FireRate, 1 / c)
        .Take();
}

}  // namespace Korvane::CxClient
