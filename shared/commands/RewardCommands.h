#pragma once
// The reward commands. A reward reaches the record in two steps: it is granted as an entry of the
// unconsumed rewards (a shop package, a trophy-road, battle-pass or daily-task prize), then
// consumed: its coins, gems, cards, battle-pass level or chest contents enter the record and the
// entry leaves the list. A chest is rolled from a seed both sides know.

#include <optional>
#include <string>

#include "shared/commands/CommandArgs.h"
#include "shared/commands/CommandResponse.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxShared {

struct GameParam;
struct PlayerProfile;
struct ShopItem;

struct RewardCommand {
    // Content PackageTypeDTO: grants a shop package's rewards as unconsumed rewards, without
    // payment. Not accepted from a client report (see CommandExecutionMap); the purchase command
    // calls it after paying. Content of the response: the package type, whatever the outcome.
    // Invalid for a package no catalogue entry or daily deal has, or a daily deal already bought.
    static CommandResponse AddRewardToProfile(const CommandArgs& args);
    // No content: claims the next trophy-road prize (NotExist when none is claimable). A chest
    // prize is returned as the content and nothing is added; any other prize is appended and the
    // oldest unconsumed entry of its type is consumed and returned.
    static CommandResponse AddTrophyRoadRewardToProfileAndConsume(const CommandArgs& args);
    // Superseded by the command above: appends the prize, whatever it is, and returns it.
    static CommandResponse AddTrophyRoadRewardToProfile(const CommandArgs& args);
    // Content BattlePassLevel (Free or Gold, else Invalid): claims the next prize of that track
    // (NotExist when the limit is reached or the player's level is below the track); as the
    // trophy-road command for chests and other prizes.
    static CommandResponse AddBattlePassRewardToProfileAndConsume(const CommandArgs& args);
    // Superseded by the command above: appends the prize and returns it.
    static CommandResponse AddBattlePassRewardToProfile(const CommandArgs& args);
    // Content int: a daily task index (Invalid outside the tasks or unless the task is
    // Claimable): appends the task's prize and marks the task Claimed.
    static CommandResponse AddDailyTaskRewardToProfile(const CommandArgs& args);
    // Content RewardDTO: consumes the oldest unconsumed reward of that type (NotExist when there is
    // none). A chest is rolled and its contents credited; the content is then a
    // HybridCommandResult, otherwise the consumed entry.
    static CommandResponse ConsumeReward(const CommandArgs& args);

    // The shop grant behind AddRewardToProfile, for the purchase command.
    static CommandResponse GrantPackage(const CommandArgs& args,
                                        const std::optional<std::string>& packageType);
    // The first catalogue entry or daily deal of a package type, or null.
    static const ShopItem* FindPackage(const CommandArgs& args, const std::string& packageType);
    // Whether GrantPackage would grant this entry: a daily deal must be the player's own and not
    // bought yet (the shared catalogue is never marked).
    static bool CanGrant(const CommandArgs& args, const ShopItem& entry);
};

}  // namespace Korvane::CxShared
