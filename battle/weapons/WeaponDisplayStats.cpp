// What the weapon cards show. d is the device damage at the shown level, n the shots per salvo
// and a the configured spacing of the shots in seconds.
#include "battle/BattleState.h"
#include "battle/weapons/Weapon.h"

namespace Korvane::CxClient {

namespace {
using S = ItemInfoStat;
}  // namespace

// Device damage is a fraction, shown times 100: 0.25 reads as 25. BulletCount comes straight from
// the config and does not change with levelOffset.
ItemInfoStatList Cannon::GetItemDisplayStats(int levelOffset) const {
    const float d = getDeviceDamage(levelOffset);
    return ItemInfoStatListBuilder(Terms())
        .Float(S::Damage, d * 100)
        .Int(S::BulletCount, config->firesPerCargoLoad)
        .Take();
}

// Only the damage follows levelOffset; the stun time is the configured endurance at whatever level
// is shown.
ItemInfoStatList FastFreeze::GetItemDisplayStats(int levelOffset) const {
    const float d = getDeviceDamage(levelOffset);
    return ItemInfoStatListBuilder(Terms())
        .Float(S::Damage, d * 100)
        .Seconds(S::StunAmount, config->endurance)
        .Int(S::BulletCount, config->firesPerCargoLoad)
        .Take();
}

// With d 0.02, 20 shots and 0.1 s spacing the card shows damage 2, total 40 and duration 2 s.
ItemInfoStatList Gatling::GetItemDisplayStats(int levelOffset) const {
    const float d = getDeviceDamage(levelOffset);
    const int n = config->firesPerCargoLoad;
    return ItemInfoStatListBuilder(Terms())
        .Float(S::Damage, d * 100)
        .Float(S::TotalDamage, d * static_cast<float>(n) * 100)
        .Int(S::BulletCount, n)
        .Seconds(S::Duration, config->addChargeTime * static_cast<float>(n))
        .Take();
}

namespace {

// The continuous weapons: the salvo's total damage and how long it lasts.
ItemInfoStatList BeamStats(const Weapon& weapon, int levelOffset) {
    // A free function outside the class, so it reads the weapon through its public getters rather
    // than through config.
    const float d = weapon.getDeviceDamage(levelOffset);
    const ItemConfig& config = weapon.getItemConfig();
    const auto n = static_cast<float>(config.firesPerCargoLoad);
    return ItemInfoStatListBuilder(Terms())
        .Float(S::TotalDamage, d * n * 100)
        .Seconds(S::Duration, config.addChargeTime * n)
        .Take();
}

}  // namespace

ItemInfoStatList LaserGun::GetItemDisplayStats(int levelOffset) const {
    return BeamStats(*this, levelOffset);
}

ItemInfoStatList Parasite::GetItemDisplayStats(int levelOffset) const {
    return BeamStats(*this, levelOffset);
}

// Counts shotsPerCharge, the same field that bounds the loop in addExplodeEvent, so the card
// agrees with the rockets launched. The total therefore covers one shot, with every rocket
// hitting: d 0.1 and 5 rockets give 10 and 50.
ItemInfoStatList RainRocket::GetItemDisplayStats(int levelOffset) const {
    const float d = getDeviceDamage(levelOffset);
    const int rockets = config->shotsPerCharge;
    return ItemInfoStatListBuilder(Terms())
        .Float(S::Damage, d * 100)
        .Float(S::TotalDamage, d * static_cast<float>(rockets) * 100)
        .Int(S::BulletCount, rockets)
        .Take();
}

// Side damage uses the constant that addExplodeEvent puts into its events, so changing it moves
// card and battle together. A d of 0.5 shows 50 and 15.
ItemInfoStatList RocketLauncher::GetItemDisplayStats(int levelOffset) const {
    const float d = getDeviceDamage(levelOffset);
    return ItemInfoStatListBuilder(Terms())
        .Float(S::Damage, d * 100)
        .Float(S::SideDamage, d * 100 * SideDamageMultiplier)
        .Int(S::BulletCount, config->firesPerCargoLoad)
        .Take();
}

}  // namespace Korvane::CxClient
