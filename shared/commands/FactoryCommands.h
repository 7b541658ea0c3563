#pragma once
// The factory and harbor commands: unlocking harbor ships and craft lines with parts, starting,
// hurrying and collecting part crafts, crafting cards from parts, and moving harbor missions
// through their states. Content indices and cards the player does not own or the configuration
// does not define are Invalid; a failed test changes nothing.

#include <cstdint>
#include <string_view>

#include "shared/commands/CommandArgs.h"
#include "shared/commands/CommandResponse.h"

namespace Korvane::CxShared {

struct FactoryCommand {
    // Craft lines (content: the line index unless noted).
    static CommandResponse UnlockCraftLine(const CommandArgs& args);
    static CommandResponse SkipCraftTime(const CommandArgs& args);
    static CommandResponse ClaimCraftedPart(const CommandArgs& args);
    // Content PartCraftProcessCommandDTO. Only an open line (AddItem) takes a new craft, only by a
    // configured recipe of a craftable part and a non-negative amount.
    static CommandResponse StartCraftPart(const CommandArgs& args);
    // Content CardCraftItem: copies of an owned card from the ingredients its configuration names.
    static CommandResponse CraftCard(const CommandArgs& args);

    // Harbor (content: the mission index unless noted).
    static CommandResponse UnlockShip(const CommandArgs& args);
    // Content HarborShipMission: the mission as the harbor screen prepared it.
    static CommandResponse DispatchShip(const CommandArgs& args);
    static CommandResponse MissionReturn(const CommandArgs& args);
    static CommandResponse MissionFailure(const CommandArgs& args);
    static CommandResponse MissionRecoverShip(const CommandArgs& args);
    static CommandResponse MissionPrepareSkip(const CommandArgs& args);
    static CommandResponse MissionClaimResources(const CommandArgs& args);

    // Seeds from texts, over their UTF-16 code units with 32-bit wrap-around.
    // s[0]*s[1] - s[2]*s[3] + s[4]*s[5]; RuleError for fewer than six code units.
    static std::int32_t getSeedFromString(std::string_view utf8);
    // 1 + the sum of all code units.
    static std::int32_t getStrongSeedFromString(std::string_view utf8);
};

}  // namespace Korvane::CxShared
