// Routes that read the record or change it by the shared rules: profiles, the leaderboard, the
// command reports, chests and unconsumed rewards, the market's prices.

#include <algorithm>

#include "server/GameServer.h"
#include "server/KeyRefill.h"
#include "server/ServerLog.h"
#include "server/TutorialProgress.h"
#include "server/features/ChestOpening.h"
#include "shared/commands/CommandArgs.h"
#include "shared/commands/CommandContents.h"
#include "shared/commands/CommandExecutionMap.h"
#include "shared/commands/CommandResult.h"
#include "shared/net/records/HarborRecords.h"
#include "shared/net/records/ProfileRecords.h"
#include "shared/net/records/RewardRecords.h"
#include "shared/rules/EnumText.h"
#include "shared/rules/GameParamEx.h"
#include "shared/rules/RewardTools.h"
#include "shared/rules/UtcNow.h"

namespace Korvane::CxServer {

using namespace CxShared;

namespace {

// Limits only the lines sent. A player ranked below them still gets their own position.
constexpr std::size_t kLeaderboardLength = 100;
constexpr std::size_t kMaxBatchCommands = 64;

std::string TrimHash(std::string_view text) {
    constexpr std::string_view kStrip = " \t\r\n#";
    const std::size_t first = text.find_first_not_of(kStrip);
    // Without this, text made up only of blanks and '#' would call substr with npos, which throws.
    // For "#7F3 " first is 1 and last is 3, so 3 - 1 + 1 = 3 characters are kept: "7F3".
    if (first == std::string_view::npos)
        return {};
    return std::string(text.substr(first, text.find_last_not_of(kStrip) - first + 1));
}

// The rank is not known here; OnLeaderboard fills it in from the position after sorting.
LeaderboardItem LineOf(const PlayerProfile& profile) {
    return LeaderboardItem(profile.username.value_or(""), profile.hid.value_or(""), profile.trophy,
                           profile.xp);
}

}  // namespace

void GameServer::OnGetProfile(Connection& connection, const PacketReq&) {
    Account& account = AccountOf(connection);
    const bool refilled = account.profile && RefillKeys(*account.profile, TimeModule::GetTimestamp());
    // CatchUp stands first because || skips its right side once the left is true: the other way
    // round, a key refill would keep the record from being caught up. The refill has already run
    // on its own line, so both take place before the one save.
    if (CatchUp(account) || refilled)
        accounts_.Save(account);
    GetProfileResponse response;
    response.status = ResponseCode::Successfull;
    response.playerProfile = account.profile;
    response.request = ServerRoutes::GetProfile;
    ReplyRecord(connection, ServerRoutes::GetProfile, response);
}

void GameServer::OnGetOtherProfile(Connection& connection, const PacketReq& frame) {
    const auto request = frame.GetContent<GetOtherPlayerProfileRequest>();
    GetProfileResponse response;
    response.request = ServerRoutes::GetOtherPlayersProfile;
    const Account* other = accounts_.FindByHid(TrimHash(request.hid.value_or("")));
    if (!other) {
        response.status = ResponseCode::Failed;
        ReplyRecord(connection, ServerRoutes::GetOtherPlayersProfile, response, ResStatusCode::NotFound);
        return;
    }
    response.status = ResponseCode::Successfull;
    // Another player's record goes through PublicProfile first; only the owner gets the full one,
    // from OnGetProfile.
    response.playerProfile = PublicProfile(*other->profile);
    ReplyRecord(connection, ServerRoutes::GetOtherPlayersProfile, response);
}

void GameServer::OnLeaderboard(Connection& connection, const PacketReq& frame) {
    std::vector<const PlayerProfile*> players;
    for (const auto& [userId, account] : accounts_.All())
        players.push_back(&*account->profile);
    // More trophies come first, then more xp: 300 trophies with 50 xp stand above 300 with 40. The
    // hid settles what is still equal, so the order does not depend on how the store lists the
    // accounts.
    std::sort(players.begin(), players.end(), [](const PlayerProfile* a, const PlayerProfile* b) {
        if (a->trophy != b->trophy)
            return a->trophy > b->trophy;
        if (a->xp != b->xp)
            return a->xp > b->xp;
        return a->hid < b->hid;
    });
    const PlayerProfile& own = *AccountOf(connection).profile;
    GetLeaderboardResponse response;
    response.status = ResponseCode::Successfull;
    response.LeaderboardItems.emplace();
    for (std::size_t i = 0; i < players.size(); ++i) {
        LeaderboardItem line = LineOf(*players[i]);
        line.rank = static_cast<int>(i) + 1;
        // Compares addresses, not contents, which works because both pointers lead to the record
        // in the store. The line is copied here before it may be moved into the list below, and
        // the loop runs past the hundredth player so that someone at place 250 still learns their
        // rank.
        if (players[i] == &own)
            response.CurrentPlayerPosition = line;
        if (i < kLeaderboardLength)
            response.LeaderboardItems->push_back(std::move(line));
    }
    // Answers on the route the request came in on, not on a fixed one.
    ReplyRecord(connection, frame.PacketType, response);
}

// Runs one command the client says it has executed and writes the server's own verdict into the
// report. It neither saves nor replies: the callers do both, which lets a batch save once. The
// returned response carries the content that AfterReported needs.
CommandResponse GameServer::RunReported(Account& account, CommandResult& report) {
    CatchUp(account);  // a command acts on the record as it stands now (a voyage may have ended)
    CommandResponse response;
    const std::string name = report.Name.value_or("");
    const CommandEntry* entry = CommandExecutionMap::FindCommand(name);
    if (!entry || !entry->AcceptedFromClient) {
        // The name comes from the client and may be of any length, so the log takes at most 64
        // bytes of it.
        ServerLog::Info("Command {} refused: {}", name.substr(0, 64),
                        entry ? "server-side only" : "no such command");
        report.ServerStatus = CommandStatusCode::InvalidArgs;
        return response;
    }
    // When JudgeOnServer gives a verdict, it is final and the shared command is not run.
    if (const std::optional<CommandStatusCode> verdict = JudgeOnServer(account, report)) {
        report.ServerStatus = *verdict;
        response.Status = *verdict;
        return response;
    }
    CommandArgs args(report.JsonContent.value_or("null"));
    if (name == "UpdateTutorialStep") {
        int index = 0;
        try {
            // Content that is not a number must not end the request here: it becomes -1 and goes
            // through the same checks as any other index.
            index = args.GetContent<int>();
        } catch (const std::exception&) {
            index = -1;  // the command itself refuses it below
        }
        if (!TutorialProgress::MayStore(account, content_.steps, index)) {
            ServerLog::Info("Tutorial step {} refused: past a tutorial battle the player has not won", index);
            report.ServerStatus = CommandStatusCode::Invalid;
            response.Status = CommandStatusCode::Invalid;
            return response;
        }
    }
    // The command works directly on the stored record and on the shared configuration, so these
    // pointers have to be set before Run.
    args.Profile = &*account.profile;
    args.StoreConfig = &content_.store;
    args.GameParam = &content_.param;
    args.TutorialSteps = &content_.steps;
    try {
        response = entry->Run(args);  // a failed run leaves the record as it was
    } catch (const std::exception& error) {
        ServerLog::Info("Command {} failed on the server: {}", name, error.what());
        // An exception becomes an ordinary InvalidArgs answer, so in a batch the remaining
        // commands still run.
        response = CommandResponse{};
        response.Status = CommandStatusCode::InvalidArgs;
    }
    report.ServerStatus = response.Status;
    // A difference between client and server is only logged. The server's status stands and goes
    // back to the client in the report.
    if (!report.IsValid()) {
        ServerLog::Info("Command {}: client status {}, server status {}", name,
                        static_cast<int>(report.ClientStatus), static_cast<int>(report.ServerStatus));
    }
    return response;
}

void GameServer::OnExecuteCommand(Connection& connection, const PacketReq& frame) {
    auto report = frame.GetContent<CommandResult>();
    Account& account = AccountOf(connection);
    const CommandResponse response = RunReported(account, report);
    // The record is saved before the client hears of the success, and AfterReported comes last so
    // that whatever it sends follows the reply.
    if (report.ServerStatus == CommandStatusCode::Succeeded)
        accounts_.Save(account);
    ReplyRecord(connection, ServerRoutes::ExecuteCommand, report);
    if (report.ServerStatus == CommandStatusCode::Succeeded)
        AfterReported(connection, account, report, response);
}

void GameServer::OnExecuteCommandBatch(Connection& connection, const PacketReq& frame) {
    auto batch = frame.GetContent<CommandResultBatch>();
    // An oversized batch is refused as a whole and without a reply; none of its commands is run.
    if (batch.ResultBatch && batch.ResultBatch->size() > kMaxBatchCommands) {
        ServerLog::Info("Connection {}: batch of {} commands refused", connection.ClientId(),
                        batch.ResultBatch->size());
        return;
    }
    Account& account = AccountOf(connection);
    bool changed = false;
    std::vector<std::pair<std::size_t, CommandResponse>> succeeded;
    if (batch.ResultBatch) {
        // The commands run in order on the same account, so each sees what the earlier ones
        // changed. The reports are used in place because their server statuses are sent back in
        // the batch.
        for (std::size_t i = 0; i < batch.ResultBatch->size(); ++i) {
            CommandResponse response = RunReported(account, (*batch.ResultBatch)[i]);
            if ((*batch.ResultBatch)[i].ServerStatus != CommandStatusCode::Succeeded)
                continue;
            changed = true;
            // The index ties the response to its report for the follow-up after the reply: if
            // reports 0 and 2 of three succeed, the list holds 0 and 2.
            succeeded.emplace_back(i, std::move(response));
        }
    }
    if (changed)
        accounts_.Save(account);
    ReplyRecord(connection, ServerRoutes::ExecuteCommandBatch, batch);
    for (const auto& [index, response] : succeeded) {
        AfterReported(connection, account, (*batch.ResultBatch)[index], response);
    }
}

void GameServer::OnOpenChest(Connection& connection, const PacketReq& frame) {
    const auto request = frame.GetContent<GiveRewardsRequest>();
    Account& account = AccountOf(connection);
    PlayerProfile& profile = *account.profile;
    // The answer starts as a failure and stays one unless a chest really opens, so a request that
    // fits no branch needs no handling of its own.
    GiveRewardsResponseOLD response;
    response.status = ResponseCode::Failed;
    response.chestType = ChestType::None;

    // BuyOffer takes over the connection and the request, so nothing more is answered here.
    if (request.Reason == RewardReason::PurchaseByRealMoney) {
        BuyOffer(connection, account, request);
        return;
    }
    if (request.Reason == RewardReason::DailyTask) {
        response = OpenTaskChest(account, request);
    } else if (const std::optional<GiveRewardChestData> chest = request.Translate<GiveRewardChestData>()) {
        // A slot chest is the one in the slot, whatever kind the request names.
        ChestType type = chest->Type;
        if (RewardTools::IsMenuChest(type)) {
            // The id comes from the client. With four slots 0 to 3 are valid; a negative id has to
            // be ruled out before the cast, which would turn it into a huge index. An invalid slot
            // gives None, which the test below refuses to open.
            const bool inSlots =
                profile.chests && chest->Id >= 0 && chest->Id < static_cast<int>(profile.chests->size());
            type =
                inSlots ? (*profile.chests)[static_cast<std::size_t>(chest->Id)].chestType : ChestType::None;
        }
        // Taken before SinkPrice so that the record can be put back if the price is taken and the
        // chest then fails to open or throws.
        const PlayerProfile before = profile;
        try {
            // The kind is tested first, so no price is taken for an empty or invalid slot.
            if (type != ChestType::None &&
                RewardTools::SinkPrice(request, profile, content_.param, content_.store)) {
                RewardEntry entry;
                entry.Reason = RewardReason::Chest;
                entry.ChestType = type;
                response = OpenGrantedChest(profile, content_, entry);
            }
        } catch (const std::exception& error) {
            ServerLog::Info("Connection {}: chest not opened: {}", connection.ClientId(), error.what());
        }
        // A paid chest that does not open is not paid for.
        if (response.status != ResponseCode::Successfull)
            profile = before;
    }
    if (response.status == ResponseCode::Successfull) {
        CountTaskProgress(account, DailyTaskType::OpenChest);
        accounts_.Save(account);
    }
    // Filled in after a possible rollback and after the task count, so the client gets the record
    // as it now stands.
    response.profile = profile;
    ReplyRecord(connection, ServerRoutes::OpenChest, response,
                response.status == ResponseCode::Successfull ? ResStatusCode::Successfull
                                                             : ResStatusCode::HaveNotEnoughResource);
}

void GameServer::OnUnconsumedRewards(Connection& connection, const PacketReq&) {
    const PlayerProfile& profile = *AccountOf(connection).profile;
    UnconsumedRewards response;
    // The list is created even when the player has no rewards, so the client gets an empty list
    // instead of none.
    response.rewards.emplace();
    for (const RewardEntry& entry : profile.unconsumedRewards.value_or(std::vector<RewardEntry>{})) {
        response.rewards->push_back(AsUnconsumed(entry));
    }
    ReplyRecord(connection, ServerRoutes::UnconsumedRewards, response);
}

void GameServer::OnConsumeReward(Connection& connection, const PacketReq& frame) {
    const auto request = frame.GetContent<UnconsumedReward>();
    Account& account = AccountOf(connection);
    PlayerProfile& profile = *account.profile;
    const bool chest = request.Prize && request.Prize->Type == RewardType::Chest;

    // The entry the player tapped: same reason, package and prize. It is moved in front of the
    // others so that the shared consume command, which takes the oldest of a type, takes it.
    std::optional<CommandResponse> consumed;
    auto& entries = profile.unconsumedRewards;
    if (request.Prize && entries) {
        // Entries are compared in the form in which OnUnconsumedRewards listed them. The given
        // time is not compared: among identical rewards the first in the list is taken.
        const auto match = std::find_if(entries->begin(), entries->end(), [&](const RewardEntry& entry) {
            const UnconsumedReward listed = AsUnconsumed(entry);
            return listed.Reason == request.Reason && listed.PackageType == request.PackageType &&
                   listed.Prize->Type == request.Prize->Type && listed.Prize->Value == request.Prize->Value;
        });
        if (match != entries->end()) {
            // Copied before the reordering, so a failed attempt also restores the original order
            // of the entries.
            const PlayerProfile before = profile;
            // Moves the match to the front and keeps the others in order: with A, B, C and a match
            // on C the list becomes C, A, B.
            std::rotate(entries->begin(), match, match + 1);
            RewardDTO content;
            content.RewardType = request.Prize->Type;
            try {
                consumed = RunSharedCommand(profile, content_, "ConsumeReward",
                                            Serialization::Serializer::ToJson(content));
            } catch (const std::exception& error) {
                ServerLog::Info("Connection {}: reward not consumed: {}", connection.ClientId(),
                                error.what());
            }
            // The command can fail by throwing, which leaves consumed empty, or by its status.
            // Resetting it makes both look alike: from here on a set value means that the reward
            // was taken and saved.
            if (!consumed || consumed->Status != CommandStatusCode::Succeeded) {
                consumed.reset();
                profile = before;
            } else {
                if (chest)
                    CountTaskProgress(account, DailyTaskType::OpenChest);
                accounts_.Save(account);
            }
        }
    }

    if (chest) {
        // A chest is opened at once and answered as an opened chest.
        GiveRewardsResponseOLD opened;
        opened.status = ResponseCode::Failed;
        opened.chestType = ChestType::None;
        if (consumed) {
            // The chest's content is read from the command's result. If that is of another kind,
            // the answer stays Failed with no rewards listed.
            if (const auto* result = consumed->ContentAs<HybridCommandResult>()) {
                opened.status = ResponseCode::Successfull;
                opened.rewards = result->ChestRewardList;
                opened.chestType = result->Reward.ChestType;
            }
        }
        opened.profile = profile;
        ReplyRecord(connection, ServerRoutes::OpenChest, opened);
        return;
    }
    GiveRewardsResponse response;
    response.status = consumed ? ResponseCode::Successfull : ResponseCode::Failed;
    response.request.Reason = request.Reason;
    response.rewards.emplace();
    // The request itself is returned as the reward, since its reason, package and prize were
    // matched against the stored entry.
    if (consumed)
        response.rewards->push_back(request);
    response.profile = profile;
    ReplyRecord(connection, ServerRoutes::ConsumeReward, response);
}

// Used both for listing the rewards and for finding the one tapped. A change here affects both
// sides, which must agree or OnConsumeReward would no longer find its entry.
UnconsumedReward GameServer::AsUnconsumed(const RewardEntry& entry) {
    UnconsumedReward reward;
    reward.Reason = entry.Reason;
    reward.GivenTime = entry.GivenTime;
    reward.PackageType = EnumText(entry.Reason);  // rewards are grouped by why they were given
    reward.Prize = GameParamEx::TranslateToPrize(entry);
    return reward;
}

void GameServer::OnMarketPrices(Connection& connection, const PacketReq&) {
    // The market's price list: every raw material of the factory configuration, priced at its value.
    BourseConfigResponse response;
    response.status = ResponseCode::Successfull;
    BourseConfigDTO& config = response.bourseConfig.emplace();
    config.prices.emplace();
    // Without a factory configuration the answer is still a success, with an empty price list.
    if (content_.param.factoryConfig && content_.param.factoryConfig->partConfig) {
        for (const PartConfig& part : *content_.param.factoryConfig->partConfig) {
            if (part.g1 != PartType::AddItem)
                continue;
            PartConfig price = part;
            price.aG1 = part.v;
            config.prices->push_back(price);
            // The total is summed in the same pass as the list, so skipped parts count in neither:
            // values of 10 and 15 give two prices and add 25 here.
            config.BaseOverallPrice += part.v;
        }
    }
    ReplyRecord(connection, ServerRoutes::BourseConfig, response);
}

}  // namespace Korvane::CxServer
