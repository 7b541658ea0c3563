// What the camp cards show: the released unit's figures at the shown level (dmg, hp), the squad
// size n and the unit's attack spacing cd in seconds.
#include "battle/BattleState.h"
#include "battle/GeneralConfig.h"
#include "battle/camps/Camp.h"

namespace Korvane::CxClient {

namespace {

using S = ItemInfoStat;

// Lives only during the call BuildFor makes, as it refers to the camp and the unit without owning
// them. dmg and hp are already taken at the shown level; levelOffset is kept because GetHealthStat
// adds it to the camp's level itself. hp is unscaled, so a row that shows it multiplies by 100.
struct UnitFigures {
    const Camp& camp;
    const PirateConfig& unit;
    int levelOffset;
    float dmg;
    float hp;
    float n;
    float cd;
};

using StatsOf = ItemInfoStatList (*)(const UnitFigures&);

// A camp whose unit kind has no configuration shows no stats.
ItemInfoStatList BuildFor(const Camp& camp, int levelOffset, StatsOf stats) {
    const PirateConfig* unit = camp.UnitConfig();
    if (unit == nullptr)
        return {};
    // A level 3 camp with offset 1 shows level 4. GetHealthStat forms the same sum, so the health
    // row and the squad rows agree.
    const int shown = camp.level + levelOffset;
    const UnitFigures f{camp,
                        *unit,
                        levelOffset,
                        unit->getDamage(shown, GeneralConfig::UpgradeRatio),
                        unit->getHealth(shown, GeneralConfig::UpgradeRatio),
                        static_cast<float>(camp.getItemConfig().firesPerCargoLoad),
                        unit->coolDown};
    // The rows copy the numbers out of f, so the list may outlive it.
    return stats(f);
}

// The damage figure serves as the repair amount: 20 at a spacing of 0.5 s gives 40 per second.
ItemInfoStatList AmpulanceStats(const UnitFigures& f) {
    return ItemInfoStatListBuilder(Terms())
        .Add(f.camp.GetHealthStat(f.unit, f.levelOffset))
        .Float(S::Repair, f.dmg)
        .Float(S::RepairPerSec, f.dmg * (1 / f.cd))
        .Add(f.camp.GetSpeedStat(f.unit))
        .Add(f.camp.GetCountStat())
        .Take();
}

// The squads that explode on arrival: BombHead and Rider.
ItemInfoStatList ExplosiveSquadStats(const UnitFigures& f) {
    // These rows do not use the spacing, so SquadDamage is one blow of the whole squad. With hp
    // 1.5, dmg 50 and n 4, the health row holds 150, SquadHealth 600 and SquadDamage 200.
    return ItemInfoStatListBuilder(Terms())
        .Add(f.camp.GetHealthStat(f.unit, f.levelOffset))
        .Float(S::SquadHealth, f.hp * 100 * f.n)
        .Float(S::ExplosiveDamage, f.dmg)
        .Float(S::SquadDamage, f.dmg * f.n)
        .Add(f.camp.GetCountStat())
        .Add(f.camp.GetSpeedStat(f.unit))
        .Take();
}

// The single shooters: Dragonfly, FlyGirl and Giant.
ItemInfoStatList ShooterStats(const UnitFigures& f) {
    // Damage 30 at a spacing of 1.5 s gives 20 per second. FireRate holds the spacing itself, so a
    // smaller figure means faster fire.
    return ItemInfoStatListBuilder(Terms())
        .Add(f.camp.GetHealthStat(f.unit, f.levelOffset))
        .Float(S::Damage, f.dmg)
        .Float(S::DamagePerSec, f.dmg / f.cd)
        .Add(f.camp.GetCountStat())
        .Add(f.camp.GetSpeedStat(f.unit))
        .Seconds(S::FireRate, f.cd)
        .Take();
}

// SquadDamage is per second here, unlike in ExplosiveSquadStats: dmg 12, cd 0.5 and n 3 give 24
// for one unit and 72 for the squad.
ItemInfoStatList FlyStats(const UnitFigures& f) {
    return ItemInfoStatListBuilder(Terms())
        .Add(f.camp.GetHealthStat(f.unit, f.levelOffset))
        .Float(S::SquadHealth, f.hp * 100 * f.n)
        .Float(S::Damage, f.dmg)
        .Float(S::DamagePerSec, f.dmg / f.cd)
        .Float(S::SquadDamage, f.dmg / f.cd * f.n)
        .Add(f.camp.GetCountStat())
        .Add(f.camp.GetSpeedStat(f.unit))
        .Seconds(S::FireRate, f.cd)
        .Take();
}

// TowerDamage is ten times the damage figure, so 15 shows as 150; the factor is a constant here,
// not read from the unit's configuration.
ItemInfoStatList GorillaStats(const UnitFigures& f) {
    return ItemInfoStatListBuilder(Terms())
        .Add(f.camp.GetHealthStat(f.unit, f.levelOffset))
        .Float(S::Damage, f.dmg)
        .Float(S::TowerDamage, f.dmg * 10)
        .Add(f.camp.GetCountStat())
        .Add(f.camp.GetSpeedStat(f.unit))
        .Seconds(S::HitPerSec, f.cd)
        .Take();
}

// Shield is a fixed 1, not a configured value. Damage appears only per second, for one unit and
// for the squad.
ItemInfoStatList RoboDrillStats(const UnitFigures& f) {
    return ItemInfoStatListBuilder(Terms())
        .Add(f.camp.GetHealthStat(f.unit, f.levelOffset))
        .Float(S::SquadHealth, f.hp * 100 * f.n)
        .Float(S::DamagePerSec, f.dmg / f.cd)
        .Float(S::SquadDamage, f.dmg / f.cd * f.n)
        .Int(S::Shield, 1)
        .Add(f.camp.GetCountStat())
        .Add(f.camp.GetSpeedStat(f.unit))
        .Take();
}

// The same rows as RoboDrillStats without the shield.
ItemInfoStatList SawmanStats(const UnitFigures& f) {
    return ItemInfoStatListBuilder(Terms())
        .Add(f.camp.GetHealthStat(f.unit, f.levelOffset))
        .Float(S::SquadHealth, f.hp * 100 * f.n)
        .Float(S::DamagePerSec, f.dmg / f.cd)
        .Float(S::SquadDamage, f.dmg / f.cd * f.n)
        .Add(f.camp.GetCountStat())
        .Add(f.camp.GetSpeedStat(f.unit))
        .Take();
}

}  // namespace

// The pirate type's number is the index into the configured list, so the list's order must match
// the enum. The pointer refers to an element of that list, so it must not be kept past a change to
// the list.
const PirateConfig* Camp::UnitConfig() const {
    const auto& units = Param().pirates;
    const int k = static_cast<int>(getPirateType());
    // The list's presence is tested first because its size is read through it. With 10 entries,
    // kinds 0 to 9 pass.
    if (!units || k < 0 || k >= static_cast<int>(units->size()))
        return nullptr;
    return &(*units)[static_cast<std::size_t>(k)];
}

std::unique_ptr<ItemInfoStatPair> Camp::GetHealthStat(const PirateConfig& pirateConfig,
                                                      int levelOffset) const {
    // The row shows a hundred times the configured scale: 2.4 becomes 240.
    const float hp = pirateConfig.getHealth(level + levelOffset, GeneralConfig::UpgradeRatio);
    return std::make_unique<ItemInfoStatFloat>(S::Health, hp * 100, Terms());
}

std::unique_ptr<ItemInfoStatPair> Camp::GetSpeedStat(const PirateConfig& pirateConfig) const {
    const float speed = pirateConfig.speed;
    // Both ends of the middle band count as medium: 0.9 is slow, 1 and 1.5 are medium, 1.6 is
    // fast. The row stores the bare term; its prefix and translation are added when the text is
    // asked for.
    const char* term = speed < 1 ? "STT_Slow" : (speed <= 1.5f ? "STT_Medium" : "STT_Fast");
    return std::make_unique<ItemInfoStatString>(S::Speed, term, Terms());
}

std::unique_ptr<ItemInfoStatPair> Camp::GetCountStat() const {
    // The configuration pointer is used without a check, so the camp must have one.
    return std::make_unique<ItemInfoStatInt>(S::Count, config->firesPerCargoLoad, Terms());
}

// This override and those below only choose a row builder; BuildFor handles the missing unit and
// the level, so a change there reaches all the camp kinds.
ItemInfoStatList AmpulanceCamp::GetItemDisplayStats(int levelOffset) const {
    return BuildFor(*this, levelOffset, AmpulanceStats);
}
ItemInfoStatList BombHeadCamp::GetItemDisplayStats(int levelOffset) const {
    return BuildFor(*this, levelOffset, ExplosiveSquadStats);
}
ItemInfoStatList RiderCamp::GetItemDisplayStats(int levelOffset) const {
    return BuildFor(*this, levelOffset, ExplosiveSquadStats);
}
ItemInfoStatList DragonflyCamp::GetItemDisplayStats(int levelOffset) const {
    return BuildFor(*this, levelOffset, ShooterStats);
}
ItemInfoStatList FlyGirlCamp::GetItemDisplayStats(int levelOffset) const {
    return BuildFor(*this, levelOffset, ShooterStats);
}
ItemInfoStatList GiantCamp::GetItemDisplayStats(int levelOffset) const {
    return BuildFor(*this, levelOffset, ShooterStats);
}
ItemInfoStatList FlyCamp::GetItemDisplayStats(int levelOffset) const {
    return BuildFor(*this, levelOffset, FlyStats);
}
ItemInfoStatList GorillaCamp::GetItemDisplayStats(int levelOffset) const {
    return BuildFor(*this, levelOffset, GorillaStats);
}
ItemInfoStatList RoboDrillCamp::GetItemDisplayStats(int levelOffset) const {
    return BuildFor(*this, levelOffset, RoboDrillStats);
}
ItemInfoStatList SawmanCamp::GetItemDisplayStats(int levelOffset) const {
    return BuildFor(*this, levelOffset, SawmanStats);
}

}  // namespace Korvane::CxClient
