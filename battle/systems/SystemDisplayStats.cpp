// What the system cards show. a is the configured spacing of the charge's steps in seconds and
// n the number of steps, so a x n is how long a charge lasts.
#include "battle/BattleState.h"
#include "battle/GeneralConfig.h"
#include "battle/systems/SystemBC.h"

namespace Korvane::CxClient {

namespace {
using S = ItemInfoStat;

float ChargeSeconds(const ItemConfig& config) {
    return config.addChargeTime * static_cast<float>(config.firesPerCargoLoad);
}
}  // namespace

// The boost factors are configured once for every level.
ItemInfoStatList Booster::GetItemDisplayStats(int) const {
    return ItemInfoStatListBuilder(Terms())
        .Percent(S::BoostDamage, (config->deviceDamage - 1) * 100)
        .Percent(S::BoostTime, (1 / config->addChargeTime - 1) * 100)
        .Seconds(S::Duration, config->endurance)
        .Take();
}

ItemInfoStatList BubbleShield::GetItemDisplayStats(int levelOffset) const {
    const float full = config->getHealth(level + levelOffset, GeneralConfig::UpgradeRatio);
    return ItemInfoStatListBuilder(Terms())
        .Float(S::Shield, full * 1000)
        .Seconds(S::Duration, ChargeSeconds(*config))
        .Take();
}

// The configured device damage of the healing systems is negative.
ItemInfoStatList Healer::GetItemDisplayStats(int levelOffset) const {
    const auto n = static_cast<float>(config->firesPerCargoLoad);
    return ItemInfoStatListBuilder(Terms())
        .Float(S::Heal, getDeviceDamage(levelOffset) * n * -100)
        .Seconds(S::Duration, ChargeSeconds(*config))
        .Take();
}

ItemInfoStatList Repair::GetItemDisplayStats(int levelOffset) const {
    return ItemInfoStatListBuilder(Terms())
        .Float(S::Heal, getDeviceDamage(levelOffset) * -100)
        .Seconds(S::Duration, ChargeSeconds(*config))
        .Take();
}

ItemInfoStatList Tesla::GetItemDisplayStats(int levelOffset) const {
    const float d = config->getDeviceDamage(level + levelOffset, GeneralConfig::UpgradeRatio);
    return ItemInfoStatListBuilder(Terms()).Float(S::Damage, d * 100).Take();
}

}  // namespace Korvane::CxClient
