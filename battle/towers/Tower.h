#pragma once
// What every tower shares: it stands on its own ship and shoots the enemy's units in range, decays
// slowly, can be boosted and repaired, and keeps its ship's count of healthy towers.
//
// The distance measure to a unit is the squared distance d2, with the y difference dropped once
// the unit is past its second route point; configured ranges are compared with d2 directly.

#include "battle/ItemController.h"
#include "battle/Ship.h"

namespace Korvane::CxClient {

class Tower : public ItemController {
public:
    explicit Tower(const ItemController& baseObj);

    static constexpr int CounterReference = -30;

    void updateState(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip) override;
    bool isHealthy() const override;
    float getChargeTime() const override;
    float getDeviceDamage(int levelOffset) const override;
    void takeDamage(float value) override;
    void OnDestroy() override;
    virtual void checkAndFire(TickRandom& rnd, double currentTimestamp, Ship& ship, Ship& otherShip);
    virtual void fire(double currentTimestamp) { coolDownTimestamp = currentTimestamp; }

    template <class V>
    void Members(V& v) const {
        ItemController::Members(v);
        v("coolDownBoostFactor", coolDownBoostFactor), v("damageBoostFactor", damageBoostFactor);
        v("healthBoostFactor", healthBoostFactor), v("LastTimeHealthy", LastTimeHealthy);
        v("RepairSpeedMultiplier", RepairSpeedMultiplier), v("RepairHeal", RepairHeal),
            v("_counter", _counter);
        v("_previousHealth", _previousHealth), v("_justInstantiated", _justInstantiated);
        v("_justHighlighted", _justHighlighted), v("_instantiationTime", _instantiationTime);
        v("targetingRangePirate", targetingRangePirate), v("_lastTargettedIndex", _lastTargettedIndex);
    }
    CX_STATE_RECORD_OVERRIDES
    bool isTowerHealthy() const { return isHealthy(); }
    bool isCoolTimeOver(double currentTimestamp) const;
    // The stat rows every tower kind shows: full health at level + levelOffset, and range.
    std::unique_ptr<ItemInfoStatPair> GetHealthStat(int levelOffset) const;
    std::unique_ptr<ItemInfoStatPair> GetRangeStat() const;

    float MeasureTo(const Pirate& unit) const;
    bool IsAhead(const Pirate& unit) const;
    bool HasPassed(const Pirate& unit) const;

    float coolDownBoostFactor = 1;
    float damageBoostFactor = 1;
    float healthBoostFactor = 1;
    double LastTimeHealthy = 0;
    float RepairSpeedMultiplier = 1;
    float RepairHeal = 0;
    int _counter = CounterReference;
    float _previousHealth = 1;
    bool _justInstantiated = true;
    bool _justHighlighted = false;
    double _instantiationTime = 0;
    int targetingRangePirate = -1;
    int _lastTargettedIndex = -1;

protected:
    // Steps 1 to 3 of the target choice (current target, nearest in range, pre-aim within
    // preAimReach). Returns the unit chosen (-1 none); passedStop tells that the pre-aimed unit
    // has passed the tower with nothing in range, which stops the tower for this tick.
    int ChooseTarget(Ship& otherShip, float preAimReach, bool& passedStop);
    // The cool-down and acquisition delay before a shot at best; true when the tower may fire.
    bool ShotReady(double currentTimestamp, int best);
    // Steps 4 to 8: target, cool-down, acquisition delay, and a plain hit.
    void FireAtChosen(double currentTimestamp, Ship& otherShip, int best);
    // The aimed choice of the anti-air, bazooka, freeze and laser towers: best in range, and the
    // unit to turn towards within reach (d2 compared by reaches).
    template <class Reach>
    int AimedChoice(Ship& otherShip, bool airOnly, Reach reaches);
    // Removes a killed unit from the enemy table (after the shot's view calls).
    static void RemoveUnit(Ship& otherShip, int id);
};

}  // namespace Korvane::CxClient
