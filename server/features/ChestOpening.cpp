/*
 * Turns a chest reward into rolled rewards on the player record by running the shared
 * ConsumeReward command on it. OpenGrantedChest queues the chest, copies the record, runs the
 * command through RunSharedCommand and reads the roll from its result. The order matters: the copy
 * already holds the queued chest, so restoring it undoes the command but not the grant.
 */
#include "server/features/ChestOpening.h"

#include "server/ServerLog.h"
#include "shared/commands/CommandArgs.h"
#include "shared/commands/CommandContents.h"
#include "shared/commands/CommandExecutionMap.h"
#include "shared/rules/UtcNow.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxServer {

using namespace CxShared;

CommandResponse RunSharedCommand(PlayerProfile& profile, const GameContent& content, const char* name,
                                 const std::string& jsonContent) {
    // The arguments point at the caller's record, so the command works on that record itself and
    // not on a copy.
    CommandArgs args(jsonContent);
    args.Profile = &profile;
    args.StoreConfig = &content.store;
    args.GameParam = &content.param;
    args.TutorialSteps = &content.steps;
    return CommandExecutionMap::GetCommand(name).Run(args);
}

GiveRewardsResponseOLD OpenGrantedChest(PlayerProfile& profile, const GameContent& content,
                                        RewardEntry chest) {
    GiveRewardsResponseOLD response;
    response.status = ResponseCode::Failed;
    response.chestType = ChestType::None;

    chest.RewardType = RewardType::Chest;
    chest.Amount = 1;
    chest.GivenTime = UtcNow();
    // In front: the consume command takes the first chest of the list.
    if (!profile.unconsumedRewards)
        profile.unconsumedRewards.emplace();
    profile.unconsumedRewards->insert(profile.unconsumedRewards->begin(), chest);
    const PlayerProfile queued = profile;

    RewardDTO consume;
    consume.RewardType = RewardType::Chest;
    try {
        const CommandResponse opened =
            RunSharedCommand(profile, content, "ConsumeReward", Serialization::Serializer::ToJson(consume));
        // Success needs both the status and a result of the expected type; if either is missing
        // the answer stays Failed.
        if (const auto* result = opened.ContentAs<HybridCommandResult>();
            opened.Status == CommandStatusCode::Succeeded && result) {
            response.status = ResponseCode::Successfull;
            response.rewards = result->ChestRewardList;
            response.chestType = chest.ChestType;
        }
    } catch (const std::exception& error) {
        ServerLog::Info("Chest {} not opened: {}", static_cast<int>(chest.ChestType), error.what());
    }
    // Reached after a refusal as well as after an exception, so the changes of a half-run command
    // are dropped in both cases.
    if (response.status != ResponseCode::Successfull)
        profile = queued;
    response.profile = profile;
    return response;
}

}  // namespace Korvane::CxServer
