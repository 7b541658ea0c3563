#pragma once
// Systems serve one tower of their own ship. Their activation cycle (Deactive -> Charging ->
// Active -> Deactive) is driven by RequestActivate, Activate and Deactivate events.

#include "battle/ItemController.h"

namespace Korvane::CxClient {

class SystemBC : public ItemController {
public:
    enum class State : std::int32_t { Deactive = 0, Charging = 1, Active = 2 };

    explicit SystemBC(const ItemController& baseObj) : ItemController(baseObj) {}
    virtual void activate() { state = State::Active; }
    template <class V>
    void Members(V& v) const {
        ItemController::Members(v);
        v("state", state);
    }
    CX_STATE_RECORD_OVERRIDES

    State state = State::Deactive;

protected:
    // One draw of the tick's generator, scaled to a fraction of a millisecond.
    static double Jitter(TickRandom& rnd);
    // The offline bot's choice of one of its own healthy towers; -1 when the test fails.
    // Returns false (and draws nothing) when it has no such tower.
    template <class Test>
    bool BotPick(TickRandom& rnd, Ship& ship, Test test);
    bool IsOfflineBot(const Ship& ship) const;
    // Ends the activation: a Deactivate event at tm.
    void End(double tm);
    void Request(double tm);
};

// Speeds up and strengthens its tower while its charge lasts.
class Booster : public SystemBC {
public:
    using SystemBC::SystemBC;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
};

// Absorbs shieldable hits aimed at its tower until its charge is gone.
class BubbleShield : public SystemBC {
public:
    using SystemBC::SystemBC;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
    void takeDamage(float value) override;
    bool canDefendAt(int targetWId) const { return health != 0 && targetWId == selectedTargetWId; }
};

// Heals its tower shot by shot.
class Healer : public SystemBC {
public:
    using SystemBC::SystemBC;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
};

// Waits beside its tower and revives it the moment it is destroyed.
class Repair : public SystemBC {
public:
    using SystemBC::SystemBC;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;

    template <class V>
    void Members(V& v) const {
        SystemBC::Members(v);
        v("hasReservedForRepair", hasReservedForRepair);
    }
    CX_STATE_RECORD_OVERRIDES
    bool hasReservedForRepair = false;
};

// One shock around its tower: damages every enemy unit in the radius, and the tower too.
class Tesla : public SystemBC {
public:
    using SystemBC::SystemBC;
    ItemInfoStatList GetItemDisplayStats(int levelOffset) const override;
    void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
    void activate() override;
};

}  // namespace Korvane::CxClient
