#pragma once
// Training camps: while charged and free, a camp orders the release of its squad. The ten camp
// classes differ only in what their cards show; the unit released is the card's unit kind.

#include "client/battle/ItemController.h"

namespace Korvane::CxClient {

class Camp : public ItemController {
public:
    explicit Camp(const ItemController& baseObj) : ItemController(baseObj) {}
    void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
};

#define CX_CAMP_KIND(Name)      \
    class Name : public Camp {  \
    public:                     \
        using Camp::Camp;       \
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
