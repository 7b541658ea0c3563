#pragma once
// Training camps: while charged and free, a camp orders the release of its squad. The ten camp
// classes differ only in what their cards show; the unit released is the card's unit kind.

#include "battle/ItemController.h"
#include "shared/model/config/PirateConfig.h"

namespace Korvane::CxClient {

using CxShared::PirateConfig;

class Camp : public ItemController {
public:
    explicit Camp(const ItemController& baseObj) : ItemController(baseObj) {}
    void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;

    // The stat rows the camp kinds share, of the unit the camp releases.
    std::unique_ptr<ItemInfoStatPair> GetHealthStat(const PirateConfig& pirateConfig, int levelOffset) const;
    std::unique_ptr<ItemInfoStatPair> GetSpeedStat(const PirateConfig& pirateConfig) const;
    std::unique_ptr<ItemInfoStatPair> GetCountStat() const;

    // The configuration of the released unit; null when the configuration has none.
    const PirateConfig* UnitConfig() const;
};

#define CX_CAMP_KIND(Name)                                                    \
    class Name : public Camp {                                                \
    public:                                                                   \
        using Camp::Camp;                                                     \
        ItemInfoStatList GetItemDisplayStats(int levelOffset) const override; \
    };
CX_CAMP_KIND(SawmanCamp)
CX_CAMP_KIND(RiderCamp)
CX_CAMP_KIND(FlyCamp)
CX_CAMP_KIND(AmpulanceCamp)
CX_CAMP_KIND(GiantCamp)
CX_CAMP_KIND(DragonflyCamp)
CX_CAMP_KIND(RoboDrillCamp)
CX_CAMP_KIND(FlyGirlCamp)
CX_CAMP_KIND(GorillaCamp)
CX_CAMP_KIND(BombHeadCamp)
#undef CX_CAMP_KIND

// An item class with no behaviour of its own; never made by the factory.
class Base : public ItemController {
public:
    Base() = default;
};

}  // namespace Korvane::CxClient
