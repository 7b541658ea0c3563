#pragma once
// The server's rules for a harbor voyage. Everything about a voyage follows from the mission as
// dispatched (its id, ship, island, turbo flag and stats) and the factory configuration, drawn
// with the shared seeded generator from the mission id: replaying a mission gives the same
// voyage, event for event.
// - The ship travels for the configured ship time (a third of it in turbo).
// - Its log: event 1 "mission started" at the start; then 4 + radar events spread evenly over the
//   trip; then "mission end" at the trip's end, or "mission failed" at the event where the ship's
//   health reaches 0.
// - Each event is an attack with a chance that grows with the island's danger grade (D): pirates
//   or monsters, whose damage grows with the danger and shrinks with the ship's power; else a
//   find with a chance that grows with the island's reward grade (R): one of the island's top
//   parts, or another raw material, more with a higher grade and more luck (a large find is a
//   treasure); else now and then an ally who repairs a tenth of the health; else nothing. A ship
//   whose hold holds its capacity (stat c) of finds finds nothing more.
// - When the server sees a voyage past an event (a mission poll, the report's event request, a
//   profile or a command), it applies it: health, the collected load, the last event's index, and
//   at the end the state Successful or Failed.

#include <vector>

#include "shared/model/config/GameParam.h"
#include "shared/model/factory/FactoryEnums.h"
#include "shared/model/factory/HarborShipMission.h"
#include "shared/model/profile/PlayerProfile.h"

namespace Korvane::CxServer::Voyage {

struct Event {
    int index = 0;  // 1 for the start, in log order
    CxShared::IslandEventType type{};
    double time = 0;                                        // ms since 1970 UTC
    int amount = 0;                                         // damage, repair or the parts found
    CxShared::PartType part = CxShared::PartType::AddItem;  // the part of a find
    int healthAfter = 0;

    // A find: parts into the hold.
    bool IsFind() const { return part != CxShared::PartType::AddItem; }
};

// The whole log of a dispatched mission. Throws for a ship the configuration does not know.
std::vector<Event> Plan(const CxShared::HarborShipMission& mission, const CxShared::GameParam& param);

// Applies the events of a travelling mission up to `nowMs`; true when the mission changed.
bool Advance(CxShared::HarborShipMission& mission, const CxShared::GameParam& param, double nowMs);

// Advances every travelling mission of the record; true when one changed.
bool AdvanceAll(CxShared::PlayerProfile& profile, const CxShared::GameParam& param, double nowMs);

// The reward item of a find event, as the collected load and the report show it.
CxShared::RewardItem FindOf(const Event& event);

}  // namespace Korvane::CxServer::Voyage
