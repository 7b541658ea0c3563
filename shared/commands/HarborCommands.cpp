// The harbor commands of FactoryCommand and its seed functions.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/commands/CommandSupport.h"
#include "shared/commands/FactoryCommands.h"
#include "shared/model/config/GameParam.h"
#include "shared/model/factory/HarborShipMission.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/random/Random.h"
#include "shared/random/RandomEx.h"
#include "shared/rules/FactoryRules.h"
#include "shared/rules/FloatToInt.h"
#include "shared/rules/PlayerProfileEx.h"
#include "shared/rules/RuleError.h"
#include "shared/text/Utf8.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxShared {

using CommandSupport::Respond;

namespace {

// The number of islands asked for in each draw, whether a ship is unlocked or its preparation is
// skipped.
constexpr int kCandidateIslands = 3;

// The UTF-16 code units of a text (ill-formed UTF-8 read as U+FFFD, as the other peers read it).
std::vector<std::uint16_t> CodeUnits(std::string_view utf8) {
    // Sanitizing has to come first: the loop takes a sequence's length from its lead byte and
    // reads that many bytes without checking the end of the text.
    const std::string text = Utf8::Sanitize(utf8);
    std::vector<std::uint16_t> units;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        std::uint32_t point = lead;
        std::size_t length = 1;
        // Tested from the longest form down, since a lead byte of 0xF0 or more would also pass the
        // two later tests.
        if (lead >= 0xF0) {
            point = lead & 0x07u;
            length = 4;
        } else if (lead >= 0xE0) {
            point = lead & 0x0Fu;
            length = 3;
        } else if (lead >= 0xC0) {
            point = lead & 0x1Fu;
            length = 2;
        }
        // Each further byte adds its low six bits: 0xC3 0xA9 starts as 3 and becomes 3 * 64 + 0x29
        // = 0xE9.
        for (std::size_t k = 1; k < length; ++k)
            point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        i += length;
        // Points above 0xFFFF become a surrogate pair and count as two units. U+1F600 leaves
        // 0xF600 after the subtraction, which splits into 0xD83D and 0xDE00.
        if (point >= 0x10000) {
            point -= 0x10000;
            units.push_back(static_cast<std::uint16_t>(0xD800 + (point >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + (point & 0x3FF)));
        } else {
            units.push_back(static_cast<std::uint16_t>(point));
        }
    }
    return units;
}

// Null without factory status, without missions or for an index outside them, so the callers need
// one test for all three.
HarborShipMission* MissionAt(PlayerProfile& profile, std::int64_t index) {
    if (!profile.factoryStatus)
        return nullptr;
    return CommandSupport::At(profile.factoryStatus->harborMissions, index);
}

// A missing factory configuration throws instead of giving a status, so code that calls this after
// changing the profile would leave a half-applied command.
const FactoryConfig& Factory(const GameParam& gameParam) {
    if (!gameParam.factoryConfig)
        throw RuleError("the configuration has no factory");
    return *gameParam.factoryConfig;
}

// The generator is built anew from the seed for each draw, so no draw depends on an earlier one.
// Both callers draw before they take any payment, because this can throw.
std::vector<HarborIslandType> DrawIslands(const GameParam& gameParam, std::int32_t seed) {
    Random generator(seed);
    return Factory(gameParam).GetRandomIslands(&generator, kCandidateIslands);
}

int Stat(const ShipConfig& ship, const GameParam& gameParam, ShipStatType stat) {
    return TruncateToInt(ship.GetStatValue(gameParam, stat), "ship stat");
}

// A missing list contains nothing, so DispatchShip refuses a slot that has no candidate islands.
bool Contains(const std::optional<std::vector<HarborIslandType>>& islands, HarborIslandType island) {
    return islands && std::find(islands->begin(), islands->end(), island) != islands->end();
}

}  // namespace

std::int32_t FactoryCommand::getSeedFromString(std::string_view utf8) {
    const std::vector<std::uint16_t> s = CodeUnits(utf8);
    if (s.size() < 6)
        throw RuleError("a seed text needs at least six characters");
    // The first factor is widened to unsigned because two 16-bit units would otherwise be
    // multiplied as int, which 0xFFFF * 0xFFFF overflows. For "ABCDEF" the sum is 65*66 - 67*68 +
    // 69*70 = 4564. A negative difference simply wraps and comes back as a negative seed.
    const std::uint32_t seed =
        std::uint32_t{s[0]} * s[1] - std::uint32_t{s[2]} * s[3] + std::uint32_t{s[4]} * s[5];
    return static_cast<std::int32_t>(seed);
}

// Takes a text of any length, unlike getSeedFromString, but ignores the order of the characters:
// "AB" and "BA" both give 1 + 65 + 66 = 132.
std::int32_t FactoryCommand::getStrongSeedFromString(std::string_view utf8) {
    std::uint32_t seed = 1;
    for (std::uint16_t unit : CodeUnits(utf8))
        seed += unit;
    return static_cast<std::int32_t>(seed);
}

CommandResponse FactoryCommand::UnlockShip(const CommandArgs& args) {
    const int index = args.GetContent<int>();
    PlayerProfile& profile = args.ProfileRef();
    const GameParam& gameParam = args.GameParamRef();
    HarborShipMission* mission = MissionAt(profile, index);
    const Dictionary<PartType, int>* price =
        gameParam.factoryConfig ? CommandSupport::At(gameParam.factoryConfig->unlockShip, index) : nullptr;
    if (mission == nullptr || price == nullptr || mission->missionState == MissionState::Locked) {
        return Respond(CommandStatusCode::Invalid);
    }
    if (!FactoryRules::CanPay(profile, *price))
        return Respond(CommandStatusCode::HaveNotEnoughResources);
    // The slot index shifts the player's seed so that each slot draws from its own: a text seed of
    // 132 gives 132 for slot 0 and 134 for slot 2.
    const std::int32_t seed =
        CommandSupport::WrappingAdd(index, getStrongSeedFromString(profile.hid.value_or("")));
    std::vector<HarborIslandType> islands = DrawIslands(gameParam, seed);

    FactoryRules::Pay(profile, *price);
    mission->missionState = MissionState::WaitingForCommand;
    mission->candidIslands = std::move(islands);
    // Only a locked slot opens up; a ship in any other state keeps its mission.
    if (HarborShipMission* next = MissionAt(profile, static_cast<std::int64_t>(index) + 1);
        next != nullptr && next->missionState == MissionState::Locked) {
        // The next slot still needs its own UnlockShip call, which takes its price, draws its
        // islands and makes it ready for DispatchShip.
        next->missionState = MissionState::Unlocked;
    }
    return Respond(CommandStatusCode::Succeeded);
}

CommandResponse FactoryCommand::DispatchShip(const CommandArgs& args) {
    const HarborShipMission content = args.GetContent<HarborShipMission>();
    PlayerProfile& profile = args.ProfileRef();
    const GameParam& gameParam = args.GameParamRef();
    const ShipConfig* ship = FactoryRules::FindShip(gameParam, content.shipType);
    if (ship == nullptr || !profile.factoryStatus || !profile.factoryStatus->harborMissions) {
        return Respond(CommandStatusCode::Invalid);
    }
    HarborShipMission* target = nullptr;
    // The content is a whole mission and not an index, so the slot is found by ship type. The
    // first one waiting for a command is used; ships of that type in other states are passed over.
    for (HarborShipMission& mission : *profile.factoryStatus->harborMissions) {
        if (mission.shipType == content.shipType && mission.missionState == MissionState::WaitingForCommand) {
            target = &mission;
            break;
        }
    }
    // The island is one the slot offers; the boost cards are the player's own.
    if (target == nullptr || !Contains(target->candidIslands, content.islandType)) {
        return Respond(CommandStatusCode::Invalid);
    }
    if (content.equipedCards) {
        // None marks an empty card slot and is allowed. Any other card must be defined and owned,
        // and one bad card refuses the whole dispatch.
        for (WeaponType card : *content.equipedCards) {
            if (card != WeaponType::None && !CommandSupport::OwnsCard(profile, gameParam, card)) {
                return Respond(CommandStatusCode::Invalid);
            }
        }
    }
    HarborShipMission sent = content;
    // The copy starts with what the client sent, so the stats are computed again from the
    // configuration and overwrite the client's numbers.
    sent.shipHealth = Stat(*ship, gameParam, ShipStatType::h);
    sent.speed = Stat(*ship, gameParam, ShipStatType::s);
    sent.power = Stat(*ship, gameParam, ShipStatType::d);
    sent.radar = Stat(*ship, gameParam, ShipStatType::r);
    sent.luck = Stat(*ship, gameParam, ShipStatType::l);
    double turboPrice = 0;
    if (content.isTurbo) {
        // A turbo departure is priced on the full ShipTime. The gems are compared here but taken
        // only once the mission is complete, so a refusal leaves the profile as it was.
        turboPrice = FactoryRules::GemPrice(gameParam, FactoryRules::ShipTime(gameParam, content.shipType));
        if (profile.gem < turboPrice)
            return Respond(CommandStatusCode::HaveNotEnoughResources);
    }

    Random clockSeeded;  // mission ids need not agree between client and server
    sent.startTimestamp = TimeModule::GetTimestamp();
    // MissionPrepareSkip later seeds its island draw from this id, and getSeedFromString needs at
    // least six code units, so the id must not be made shorter than that.
    sent.missionID = RandomEx::GetRandomString(16, &clockSeeded);
    // An empty list replaces any rewards in the content. MissionClaimResources pays out whatever
    // this field holds, so the client's list must not survive.
    sent.collectedRewards.emplace();
    sent.lastIndex = 0;
    sent.missionState = MissionState::Traveling;
    // What the slot offered and may yield stays the record's own.
    sent.candidIslands = target->candidIslands;
    // Copied before the assignment below overwrites the slot these values come from.
    sent.possibleRewards = target->possibleRewards;
    if (content.isTurbo) {
        // Taken directly: a turbo departure raises no resource-change event.
        profile.gem -= static_cast<int>(turboPrice);
    }
    *target = std::move(sent);
    return Respond(CommandStatusCode::Succeeded);
}

CommandResponse FactoryCommand::MissionReturn(const CommandArgs& args) {
    const int index = args.GetContent<int>();
    HarborShipMission* mission = MissionAt(args.ProfileRef(), index);
    // Only a travelling ship with health left can succeed; Successful is the state
    // MissionClaimResources requires.
    if (mission == nullptr || mission->shipHealth <= 0 || mission->missionState != MissionState::Traveling) {
        return Respond(CommandStatusCode::Invalid);
    }
    mission->missionState = MissionState::Successful;
    return Respond(CommandStatusCode::Succeeded);
}

CommandResponse FactoryCommand::MissionFailure(const CommandArgs& args) {
    const int index = args.GetContent<int>();
    HarborShipMission* mission = MissionAt(args.ProfileRef(), index);
    if (mission == nullptr || mission->missionState != MissionState::Failed)
        return Respond(CommandStatusCode::Invalid);

    // Accepting the failure gives up the collected rewards and starts the preparation from now.
    // MissionRecoverShip is the other way out of Failed: it costs gems and keeps the rewards.
    mission->collectedRewards.emplace();
    mission->startTimestamp = TimeModule::GetTimestamp();
    mission->missionState = MissionState::Preparing;
    return Respond(CommandStatusCode::Succeeded);
}

CommandResponse FactoryCommand::MissionRecoverShip(const CommandArgs& args) {
    const int index = args.GetContent<int>();
    PlayerProfile& profile = args.ProfileRef();
    const GameParam& gameParam = args.GameParamRef();
    HarborShipMission* mission = MissionAt(profile, index);
    if (mission == nullptr || mission->missionState != MissionState::Failed)
        return Respond(CommandStatusCode::Invalid);

    const std::int64_t price = FactoryRules::RecoveryPrice(gameParam, *mission);
    if (profile.gem < price)
        return Respond(CommandStatusCode::HaveNotEnoughResources);
    // The negated price is tested because that is the value AddGem receives: 2,147,483,648 does
    // not fit an int, but its negation does.
    if (!CommandSupport::FitsInt(-price))
        throw RuleError("the recovery price does not fit in 32 bits");

    PlayerProfileEx::AddGem(profile, static_cast<int>(-price), {"Factory", "MissionRecoverShip"});
    // The collected rewards stay in place, so the recovered mission is claimed like any other
    // successful one.
    mission->missionState = MissionState::Successful;
    return Respond(CommandStatusCode::Succeeded);
}

CommandResponse FactoryCommand::MissionPrepareSkip(const CommandArgs& args) {
    const int index = args.GetContent<int>();
    PlayerProfile& profile = args.ProfileRef();
    const GameParam& gameParam = args.GameParamRef();
    HarborShipMission* mission = MissionAt(profile, index);
    if (mission == nullptr || mission->missionState != MissionState::Preparing) {
        return Respond(CommandStatusCode::Invalid);
    }
    const double shipTime = FactoryRules::ShipTime(gameParam, mission->shipType);
    // Preparation lasts half the ShipTime, counted from the mission's start timestamp. With a
    // start of 1,000,000, a ShipTime of 600,000 and a clock at 1,100,000, the remaining time is
    // 200,000.
    const double remaining = mission->startTimestamp + shipTime * 0.5 - TimeModule::GetTimestamp();
    const double price = FactoryRules::GemPrice(gameParam, remaining);
    if (profile.gem < price)
        return Respond(CommandStatusCode::HaveNotEnoughResources);
    // This test and the draw below can both throw, so they stand before AddGem; otherwise gems
    // could be gone while the ship is still preparing.
    if (!mission->missionID)
        throw RuleError("the mission has no id to seed its islands");
    std::vector<HarborIslandType> islands = DrawIslands(gameParam, getSeedFromString(*mission->missionID));

    PlayerProfileEx::AddGem(profile, -static_cast<int>(price), {"Factory", "MissionPrepareSkip"});
    mission->missionState = MissionState::WaitingForCommand;
    mission->islandType = HarborIslandType::None;
    mission->candidIslands = std::move(islands);
    return Respond(CommandStatusCode::Succeeded);
}

CommandResponse FactoryCommand::MissionClaimResources(const CommandArgs& args) {
    const int index = args.GetContent<int>();
    PlayerProfile& profile = args.ProfileRef();
    HarborShipMission* mission = MissionAt(profile, index);
    if (mission == nullptr || mission->missionState != MissionState::Successful) {
        return Respond(CommandStatusCode::Invalid);
    }
    // A mission without a reward list is still claimed: it pays nothing and moves on to Preparing.
    if (mission->collectedRewards) {
        for (const RewardItem& reward : *mission->collectedRewards) {
            switch (reward.rewardType) {
                case RewardType::Part:
                    // The id is read as a part type only for this kind of reward; gems and coins
                    // use the amount alone.
                    FactoryRules::AddPart(profile, static_cast<PartType>(reward.id), reward.amount);
                    break;
                case RewardType::Gem:
                    PlayerProfileEx::AddGem(profile, reward.amount, {"Factory", "MissionClaimResources"});
                    break;
                case RewardType::Coin:
                    PlayerProfileEx::AddCoin(profile, reward.amount, {"Factory", "MissionClaimResources"});
                    break;
                // Other reward types give nothing and do not fail the claim, and they are dropped
                // with the list below.
                default:
                    break;
            }
        }
    }
    // Leaving Successful makes a second claim Invalid, so the rewards are paid once. The new start
    // timestamp begins the preparation whose remaining time MissionPrepareSkip prices.
    mission->missionState = MissionState::Preparing;
    mission->collectedRewards.emplace();
    mission->startTimestamp = TimeModule::GetTimestamp();
    return Respond(CommandStatusCode::Succeeded);
}

}  // namespace Korvane::CxShared
