// What the server does on its own after what it sees: the record brought up to the clock (tasks,
// voyages, the tournament, offers), chest prizes of a claim opened, daily tasks counted from the
// player's actions, the daily and weekly chests opened.

#include <charconv>

#include "server/GameServer.h"
#include "server/ServerLog.h"
#include "server/features/ChestOpening.h"
#include "server/features/DailyTaskBook.h"
#include "server/features/OfferBook.h"
#include "shared/commands/CommandResult.h"
#include "shared/net/records/RewardRecords.h"
#include "shared/rules/UtcNow.h"
#include "shared/time/TimeModule.h"

namespace Korvane::CxServer {

using namespace CxShared;

namespace {

// The commands whose success does a daily task's action.
std::optional<DailyTaskType> TaskOfCommand(std::string_view name) {
    if (name == "UpgradeCard")
        return DailyTaskType::UpgradeCard;
    if (name == "UpdateDeck" || name == "UpdateDeckIndex")
        return DailyTaskType::ChangeDeck;
    if (name == "PurchaseByInGameCurrencyAndAddReward")
        return DailyTaskType::PurchaseShopItem;
    if (name == "DispatchShip")
        return DailyTaskType::DeployShip;
    if (name == "StartCraftPart" || name == "CraftCard")
        return DailyTaskType::CraftItem;
    return std::nullopt;
}

bool IsTutorial(GameMode mode) {
    return mode == GameMode::Tutorial_1 || mode == GameMode::Tutorial_2 || mode == GameMode::Tutorial_3 ||
           mode == GameMode::Tutorial_4;
}

}  // namespace

bool GameServer::CatchUp(Account& account) {
    const bool day = StartPlayerDay(account);
    const bool voyages = AdvanceVoyages(account);
    const bool tournament = EnterTournament(account);
    return GrantOffers(account) || day || voyages || tournament;
}

bool GameServer::GrantOffers(Account& account) {
    if (!account.profile)
        return false;
    const double now = TimeModule::GetTimestamp();
    return OfferBook::Grant(*account.profile, OfferBook::WithWindowsAt(content_.offers, now), content_.param,
                            now);
}

bool GameServer::StartPlayerDay(Account& account) {
    return account.profile && DailyTaskBook::StartDay(*account.profile, content_.dailyTaskPool,
                                                      content_.param, UtcNow().Ticks());
}

bool GameServer::CountTaskProgress(Account& account, DailyTaskType type) {
    if (!account.profile)
        return false;
    const bool started = StartPlayerDay(account);
    return DailyTaskBook::Count(*account.profile, type,
                                content_.param.dailyTaskConfig.value_or(DailyTaskConfig{})) ||
           started;
}

void GameServer::BattleBegun(const std::string& userId, GameMode mode) {
    Account* account = accounts_.FindByUserId(userId);
    if (!account || IsTutorial(mode))
        return;
    if (CountTaskProgress(*account, DailyTaskType::StartBattle))
        accounts_.Save(*account);
}

void GameServer::CountBattle(Account& account, GameMode mode, BattleResult result) {
    if (!IsTutorial(mode) && result == BattleResult::Win)
        CountTaskProgress(account, DailyTaskType::WinBattle);
}

std::optional<CommandStatusCode> GameServer::JudgeOnServer(Account& account, const CommandResult& report) {
    if (report.Name != "SetTheTaskAsDone")
        return std::nullopt;
    // The client found nothing to mark: its record is left as it was, and so is the server's.
    if (report.ClientStatus != CommandStatusCode::Succeeded)
        return report.ClientStatus == CommandStatusCode::InvalidArgs ? CommandStatusCode::InvalidArgs
                                                                     : CommandStatusCode::Invalid;
    // A task is done when the server saw it done; the client's word alone changes nothing.
    StartPlayerDay(account);
    const std::string content = report.JsonContent.value_or("");
    int index = -1;
    const auto [end, error] = std::from_chars(content.data(), content.data() + content.size(), index);
    const auto& panel = account.profile->dailyTaskPanelData;
    if (error != std::errc{} || end != content.data() + content.size() || !panel || !panel->dailyTasks ||
        index < 0 || index >= static_cast<int>(panel->dailyTasks->size()))
        return CommandStatusCode::InvalidArgs;
    const ProfileDailyTaskData& task = (*panel->dailyTasks)[static_cast<std::size_t>(index)];
    // An emote in a battle against the bot stays on the client, so the server takes the player's
    // word for it while that battle runs.
    if (task.taskType == DailyTaskType::UseEmote && task.state == DailyTaskState::TaskNotCompleted &&
        account.userId && battles_.RoomOf(*account.userId) && !battles_.RoomOf(*account.userId)->Ticked())
        CountTaskProgress(account, DailyTaskType::UseEmote);
    return task.state == DailyTaskState::Claimable ? CommandStatusCode::Succeeded
                                                   : CommandStatusCode::Invalid;
}

void GameServer::AfterReported(Connection& connection, Account& account, const CommandResult& report,
                               const CommandResponse& response) {
    const std::string name = report.Name.value_or("");
    if (name == "AddTrophyRoadRewardToProfileAndConsume" ||
        name == "AddBattlePassRewardToProfileAndConsume") {
        // The command leaves a chest prize to its caller: the server opens it and answers on the
        // chest route, which the client's chest screen waits for.
        const RewardEntry* prize = response.ContentAs<RewardEntry>();
        if (prize && prize->RewardType == RewardType::Chest) {
            const GiveRewardsResponseOLD opened = OpenGrantedChest(*account.profile, content_, *prize);
            if (opened.status == ResponseCode::Successfull)
                CountTaskProgress(account, DailyTaskType::OpenChest);
            accounts_.Save(account);
            GiveRewardsResponseOLD answer = opened;
            answer.profile = account.profile;
            ReplyRecord(connection, ServerRoutes::OpenChest, answer,
                        answer.status == ResponseCode::Successfull ? ResStatusCode::Successfull
                                                                   : ResStatusCode::ServerError);
            return;
        }
    }
    const std::optional<DailyTaskType> task = TaskOfCommand(name);
    if (task && CountTaskProgress(account, *task))
        accounts_.Save(account);
}

GiveRewardsResponseOLD GameServer::OpenTaskChest(Account& account, const GiveRewardsRequest& request) {
    GiveRewardsResponseOLD response;
    response.status = ResponseCode::Failed;
    response.chestType = ChestType::None;
    const std::optional<GiveRewardDailyTask> which = request.Translate<GiveRewardDailyTask>();
    if (!which)
        return response;
    StartPlayerDay(account);
    PlayerProfile& profile = *account.profile;
    const ChestType chest = DailyTaskBook::TakeChest(
        profile, which->IsDaily, content_.param.dailyTaskConfig.value_or(DailyTaskConfig{}));
    if (chest == ChestType::None) {
        ServerLog::Info("#{}: {} task chest refused", profile.hid.value_or(""),
                        which->IsDaily ? "daily" : "weekly");
        return response;
    }
    RewardEntry entry;
    entry.Reason = RewardReason::DailyTask;
    entry.ChestType = chest;
    response = OpenGrantedChest(profile, content_, entry);
    return response;
}

}  // namespace Korvane::CxServer
