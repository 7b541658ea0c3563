/*
 * Computes a voyage's complete event log from the mission and the configuration, then applies the
 * part of it that lies in the past. Plan builds the log without changing the mission; Advance
 * rebuilds it on each call and uses the mission's lastIndex to apply only events not yet applied.
 * This works only while Plan reads none of the fields Advance writes and the configuration stays
 * the same during a voyage. AdvanceAll does this for each mission of a profile.
 */
#include "server/features/Voyage.h"

#include <algorithm>
#include <cmath>

#include "server/features/Seeds.h"
#include "shared/random/Random.h"
#include "shared/rules/FactoryRules.h"

namespace Korvane::CxServer::Voyage {

using namespace CxShared;

namespace {

constexpr int kBaseEvents = 4;
constexpr int kMaxEvents = 12;

using E = IslandEventType;
constexpr IslandEventType kAttacks[] = {E::Pirate_1,   E::Pirate_2,  E::Pirate_3,
                                        E::Montster_1, E::Monster_2, E::Monster_3};
constexpr IslandEventType kTreasures[] = {E::Treasure_1, E::Treasure_2, E::Treasure_3};

int Grade(StatValue value) {
    return static_cast<int>(value);
}

// The result points into param, or is null when the island is not configured; Plan then uses fixed
// grades.
const IslandConfig* IslandOf(const GameParam& param, HarborIslandType island) {
    if (!param.factoryConfig || !param.factoryConfig->islandConfig)
        return nullptr;
    for (const IslandConfig& config : *param.factoryConfig->islandConfig) {
        if (config.t == island)
            return &config;
    }
    return nullptr;
}

std::vector<PartType> RawMaterials(const GameParam& param) {
    std::vector<PartType> raw;
    if (!param.factoryConfig || !param.factoryConfig->partConfig)
        return raw;
    for (const PartConfig& part : *param.factoryConfig->partConfig) {
        if (FactoryRules::IsRawMaterial(part))
            raw.push_back(part.t);
    }
    return raw;
}

}  // namespace

std::vector<Event> Plan(const HarborShipMission& mission, const GameParam& param) {
    const ShipConfig* ship = FactoryRules::FindShip(param, mission.shipType);
    // The ship points into param, which must outlive its use here.
    if (!ship || !param.factoryConfig)
        throw std::out_of_range("the configuration has no such harbor ship");
    // The travel time as the harbor screens show it, in single precision.
    const float travel = ship->GetStatValue(param, ShipStatType::e) * 60.0f * 1000.0f /
                         param.factoryConfig->GetSpeedBoost(mission.isTurbo);
    // At least 1, since a ship starting at 0 would fail at its first event whatever that was.
    const int maxHealth = std::max(1, static_cast<int>(ship->GetStatValue(param, ShipStatType::h)));
    const int capacity = static_cast<int>(ship->GetStatValue(param, ShipStatType::c));
    const IslandConfig* island = IslandOf(param, mission.islandType);
    const int danger = island ? Grade(island->D) : Grade(StatValue::m);
    const int riches = island ? Grade(island->R) : Grade(StatValue::m);
    std::vector<PartType> finds = island && island->topR ? *island->topR : std::vector<PartType>{};
    const std::vector<PartType> raw = RawMaterials(param);

    Random generator(SeedOf(mission.missionID.value_or("")));
    const double start = mission.startTimestamp;
    // Radar 3 gives 7 events and radar 20 is held at 12; a negative radar still gives 4.
    const int count = std::clamp(kBaseEvents + mission.radar, kBaseEvents, kMaxEvents);
    // Not taken from mission.shipHealth, which Advance overwrites: a replay has to start from the
    // same value each time.
    int health = maxHealth;  // as dispatched
    int found = 0;

    std::vector<Event> log;
    log.push_back(Event{1, E::MissionStarted, start, 0, PartType::AddItem, health});
    for (int j = 1; j <= count; ++j) {
        Event event;
        event.index = j + 1;
        event.time = start + static_cast<double>(travel) * j / (count + 1);
        // One roll is compared with stacked bands. With danger 2 and riches 1, below 0.26 is an
        // attack, below 0.62 a find, below 0.72 a repair, and the rest is empty. When a find is
        // impossible, its band falls through to the repair if the ship is damaged.
        const double roll = generator.NextDouble();
        const double attackChance = 0.1 + 0.08 * danger;
        const double findChance = 0.3 + 0.06 * riches;
        if (roll < attackChance) {
            event.type = kAttacks[generator.Next(static_cast<std::int32_t>(std::size(kAttacks)))];
            // With maxHealth 200, danger 2 and power 30 this is 32 - 3 = 29. Power counts in whole
            // tens, and an attack costs at least 1 however strong the ship is.
            const int damage = static_cast<int>(maxHealth * (0.08 + 0.04 * danger)) - mission.power / 10;
            event.amount = std::max(1, damage);
            health = std::max(0, health - event.amount);
        } else if (roll < attackChance + findChance && found < capacity && !(finds.empty() && raw.empty())) {
            // The coin is drawn only when both lists have parts, so a configuration change that
            // empties or fills one shifts all later draws.
            const bool top = !finds.empty() && (raw.empty() || generator.NextDouble() < 0.5);
            const std::vector<PartType>& from = top ? finds : raw;
            event.part =
                from[static_cast<std::size_t>(generator.Next(static_cast<std::int32_t>(from.size())))];
            // With riches 1 and luck 10 the amount is 2 to 4, and only 4 exceeds the limit of 3
            // for a treasure. Below luck 10 that grade gives at most 3, so no treasure.
            event.amount = 1 + generator.Next(1 + 2 * riches) + mission.luck / 10;
            event.type = event.amount > 2 + riches
                             ? kTreasures[generator.Next(static_cast<std::int32_t>(std::size(kTreasures)))]
                             : E::Reward;
            // Capacity limits the number of finds, not the number of parts in them.
            ++found;
        } else if (roll < attackChance + findChance + 0.1 && health < maxHealth) {
            event.type = E::Tool_Heal;
            // With maxHealth 200 a repair gives 20, but only 10 at health 190.
            event.amount = std::min(maxHealth - health, std::max(1, maxHealth / 10));
            health += event.amount;
        } else {
            event.type = E::Empty;
        }
        event.healthAfter = health;
        log.push_back(event);
        if (health == 0) {
            // Shares the time of the fatal event, so one Advance applies both and the mission is
            // not left travelling at health 0.
            log.push_back(Event{event.index + 1, E::MissionFailed, event.time, 0, PartType::AddItem, 0});
            return log;
        }
    }
    // The start is 1 and the events take 2 to count + 1, so with 7 events the end is number 9.
    log.push_back(
        Event{count + 2, E::MissionEnd, start + static_cast<double>(travel), 0, PartType::AddItem, health});
    return log;
}

RewardItem FindOf(const Event& event) {
    RewardItem item;
    item.rewardType = RewardType::Part;
    item.id = static_cast<int>(event.part);
    item.amount = event.amount;
    return item;
}

bool Advance(HarborShipMission& mission, const GameParam& param, double nowMs) {
    if (mission.missionState != MissionState::Traveling)
        return false;
    bool changed = false;
    for (const Event& event : Plan(mission, param)) {
        // Keeps repeated calls from collecting the same find twice.
        if (event.index <= mission.lastIndex)
            continue;
        // The log is in time order, so everything after the first future event is in the future
        // too.
        if (event.time > nowMs)
            break;
        mission.lastIndex = event.index;
        mission.shipHealth = event.healthAfter;
        if (event.IsFind()) {
            if (!mission.collectedRewards)
                mission.collectedRewards.emplace();
            mission.collectedRewards->push_back(FindOf(event));
        }
        if (event.type == E::MissionEnd)
            mission.missionState = MissionState::Successful;
        if (event.type == E::MissionFailed)
            mission.missionState = MissionState::Failed;
        changed = true;
    }
    return changed;
}

bool AdvanceAll(PlayerProfile& profile, const GameParam& param, double nowMs) {
    if (!profile.factoryStatus || !profile.factoryStatus->harborMissions)
        return false;
    bool changed = false;
    for (HarborShipMission& mission : *profile.factoryStatus->harborMissions) {
        // Advance stands first because the other order would skip the remaining missions once one
        // had changed. An unknown ship makes Plan throw, which also ends this loop.
        changed = Advance(mission, param, nowMs) || changed;
    }
    return changed;
}

}  // namespace Korvane::CxServer::Voyage
