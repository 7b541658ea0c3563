// What the server grants by itself, over the wire: the chest prizes of the trophy road and the
// battle pass opened and answered on the chest route (and kept across a dropped connection), and
// the daily tasks given each day, counted from what the server sees, refused on the client's word
// alone, changed at midnight UTC, with their daily and weekly chests.

#include <algorithm>
#include <set>

#include <gtest/gtest.h>

#include "server/features/DailyTaskBook.h"
#include "shared/commands/CommandResult.h"
#include "shared/net/records/RewardRecords.h"
#include "shared/time/TimeModule.h"
#include "tests/server/CommandReports.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

using namespace CxShared;

int CoinsOf(const std::vector<RewardItem>& rewards) {
    int coins = 0;
    for (const RewardItem& item : rewards) {
        if (item.rewardType == RewardType::Coin)
            coins += item.amount;
    }
    return coins;
}

int CardsOf(const PlayerProfile& profile) {
    int cards = 0;
    for (const auto& item : profile.items.value_or(std::vector<Item>{}))
        cards += item.cardAmount;
    return cards;
}

ProfileDailyTaskData Task(DailyTaskType type, int coins) {
    ProfileDailyTaskData task;
    task.taskType = type;
    task.reward = Prize{RewardType::Coin, std::to_string(coins)};
    return task;
}

// The source content with a task pool of exactly three tasks, so every day gives the same ones.
GameContent ThreeTaskContent() {
    GameContent content = SourceContent();
    content.dailyTaskPool = {Task(DailyTaskType::StartBattle, 60), Task(DailyTaskType::WinBattle, 120),
                             Task(DailyTaskType::OpenChest, 80)};
    return content;
}

GiveRewardsRequest TaskChest(bool daily) {
    GiveRewardsRequest request;
    request.Reason = RewardReason::DailyTask;
    GiveRewardDailyTask data;
    data.IsDaily = daily;
    request.AddData(data);
    return request;
}

class ProgressTest : public ::testing::Test {
protected:
    explicit ProgressTest(const GameContent& content = SourceContent())
        : server(FastOptions(folder.Path()), content), client(server.Port()) {}

    void SetUp() override { identity = client.RegisterAndLogin(); }
    void TearDown() override {
        server.OnServer([](GameServer&) { TimeModule::ResetSource(); });
    }

    // Changes the stored record on the server's thread.
    void Edit(const std::function<void(PlayerProfile&)>& change) {
        server.OnServer([&](GameServer& game) {
            Account* account = game.Accounts().FindByUserId(identity.userId);
            ASSERT_TRUE(account);
            change(*account->profile);
            game.Accounts().Save(*account);
        });
    }
    // Sets the server's clock (UTC ticks since 1970).
    void SetClock(std::int64_t ticksSince1970) {
        server.OnServer([=](GameServer&) { TimeModule::SetSource([=] { return ticksSince1970; }); });
    }

    CommandResult Run(TestClient& on, const CommandResult& report) {
        on.SendRecord(ServerRoutes::ExecuteCommand, report);
        return on.ExpectRecord<CommandResult>(ServerRoutes::ExecuteCommand);
    }

    void WinABotBattle() {
        StartBattleRequest start;
        start.mode = GameMode::PVP;
        client.SendRecord(ServerRoutes::StartBattle, start);
        ASSERT_EQ(client.ExpectRecord<StartBattleResponse>(ServerRoutes::StartBattle).status,
                  ResponseCode::Successfull);
        BattleEndRequest end;
        end.result = BattleResult::Win;
        end.gameMode = GameMode::PVP;
        client.SendRecord(ServerRoutes::BattleEnd, end);
        ASSERT_EQ(client.ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd).battleResult,
                  BattleResult::Win);
    }

    TempFolder folder;
    ServerHarness server;
    TestClient client;
    Identity identity;
};

TEST_F(ProgressTest, AClaimedTrophyRoadChestIsOpenedAndItsRollCredited) {
    // The next prize of the road at 300 trophies, after the one at 150, is the bronze chest at 250.
    Edit([](PlayerProfile& profile) {
        profile.trophy = profile.maxTrophy = 300;
        profile.lastReceivedTrophyReward = 150;
    });
    const PlayerProfile before = client.Profile();

    EXPECT_EQ(Run(client, Report("AddTrophyRoadRewardToProfileAndConsume", "null")).ServerStatus,
              CommandStatusCode::Succeeded);
    const PacketRes frame = client.Expect(ServerRoutes::OpenChest);
    EXPECT_EQ(frame.StatusCode, ResStatusCode::Successfull);
    const auto opened = frame.GetContent<GiveRewardsResponseOLD>();
    EXPECT_EQ(opened.status, ResponseCode::Successfull);
    EXPECT_EQ(opened.chestType, ChestType::Bronze);
    ASSERT_TRUE(opened.rewards && !opened.rewards->empty());

    const PlayerProfile after = client.Profile();
    EXPECT_EQ(after.lastReceivedTrophyReward, 250);
    EXPECT_EQ(after.coin, before.coin + CoinsOf(*opened.rewards));
    EXPECT_GT(CardsOf(after), CardsOf(before));
    EXPECT_TRUE(after.unconsumedRewards.value_or(std::vector<RewardEntry>{}).empty())
        << "the chest was taken";
    ASSERT_TRUE(opened.profile);
    EXPECT_EQ(opened.profile->coin, after.coin) << "the answer carries the record after the roll";

    // The next prize (330) is above the player's best: nothing more to claim, nothing opened.
    EXPECT_EQ(Run(client, Report("AddTrophyRoadRewardToProfileAndConsume", "null")).ServerStatus,
              CommandStatusCode::NotExist);
    client.RoundTrip();  // an OpenChest answer in between would fail here
    EXPECT_EQ(client.Profile().coin, after.coin);
}

TEST_F(ProgressTest, ABattlePassChestIsOpenedOnTheChestRoute) {
    // Ten days into the default season: steps 0 to 12 are released; the free prize of step 3 is a chest.
    const BattlePassConfig& pass = *SourceContent().param.battlePass;
    SetClock(static_cast<std::int64_t>(pass.StartTime) * TimeModule::TicksPerMillisecond +
             10 * TimeModule::TicksPerDay);
    const Prize& prize = (*pass.Prizes)[3].Prizes->at(BattlePassLevel::Free);
    ASSERT_EQ(prize.Type, RewardType::Chest);
    Edit([&](PlayerProfile& profile) {
        profile.battlePassData->ProgressFree = 3;
        profile.battlePassData->Crown = 100;
    });
    EXPECT_EQ(Run(client, Report("AddBattlePassRewardToProfileAndConsume", "0")).ServerStatus,
              CommandStatusCode::Succeeded);
    const auto opened = client.ExpectRecord<GiveRewardsResponseOLD>(ServerRoutes::OpenChest);
    EXPECT_EQ(opened.status, ResponseCode::Successfull);
    EXPECT_EQ(static_cast<int>(opened.chestType), std::stoi(*prize.Value));
    EXPECT_TRUE(opened.rewards && !opened.rewards->empty());
    EXPECT_EQ(client.Profile().battlePassData->ProgressFree, 4);
}

TEST_F(ProgressTest, AChestPrizeClaimedJustBeforeTheConnectionDropsIsKept) {
    Edit([](PlayerProfile& profile) {
        profile.trophy = profile.maxTrophy = 300;
        profile.lastReceivedTrophyReward = 150;
    });
    const PlayerProfile before = client.Profile();
    {
        // The claim is sent and the connection is gone before any answer is read.
        TestClient leaving(server.Port());
        leaving.ReadWelcome();
        leaving.Login(identity);
        leaving.SendRecord(ServerRoutes::ExecuteCommand,
                           Report("AddTrophyRoadRewardToProfileAndConsume", "null"));
        leaving.Expect(ServerRoutes::ExecuteCommand);
    }
    TestClient back(server.Port());
    back.ReadWelcome();
    EXPECT_EQ(back.Login(identity).GetContent<LoginResponse>().status, ResponseCode::Successfull);
    const PlayerProfile after = back.Profile();
    EXPECT_EQ(after.lastReceivedTrophyReward, 250);
    EXPECT_GT(after.coin, before.coin);
    EXPECT_GT(CardsOf(after), CardsOf(before));
}

TEST_F(ProgressTest, EveryPlayerHasTodaysTasksFromThePool) {
    const PlayerProfile profile = client.Profile();
    ASSERT_TRUE(profile.dailyTaskPanelData && profile.dailyTaskPanelData->dailyTasks);
    const auto& tasks = *profile.dailyTaskPanelData->dailyTasks;
    ASSERT_EQ(tasks.size(), DailyTaskBook::kTasksPerDay);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        EXPECT_EQ(tasks[i].state, DailyTaskState::TaskNotCompleted);
        const auto& pool = SourceContent().dailyTaskPool;
        EXPECT_TRUE(std::any_of(pool.begin(), pool.end(), [&](const ProfileDailyTaskData& entry) {
            return entry.taskType == tasks[i].taskType && Json(entry.reward) == Json(tasks[i].reward);
        }));
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(tasks[i].taskType, tasks[j].taskType);
    }
    // The same tasks all day, and the same from a server started again.
    EXPECT_EQ(Json(client.Profile().dailyTaskPanelData->dailyTasks), Json(tasks));
    EXPECT_EQ(
        Json(DailyTaskBook::TasksOfDay(
            SourceContent().dailyTaskPool,
            DailyTaskBook::DayOf(profile.dailyTaskPanelData->givenTimeDailyReward.Ticks()), *profile.hid)),
        Json(tasks));
}

TEST(DailyTaskBookTest, DaysAndPlayersGetDifferentDraws) {
    const auto& pool = SourceContent().dailyTaskPool;
    ASSERT_GT(pool.size(), DailyTaskBook::kTasksPerDay);
    std::set<std::vector<DailyTaskType>> draws;
    for (int day = 0; day < 20; ++day) {
        for (const char* hid : {"A1B2C3", "Z9Y8X7"}) {
            std::vector<DailyTaskType> types;
            for (const auto& task : DailyTaskBook::TasksOfDay(pool, 739000 + day, hid))
                types.push_back(task.taskType);
            draws.insert(types);
        }
    }
    EXPECT_GT(draws.size(), 10u);
    EXPECT_TRUE(DailyTaskBook::TasksOfDay({}, 739000, "A1").empty());
}

class ThreeTaskTest : public ProgressTest {
protected:
    ThreeTaskTest() : ProgressTest(ThreeTaskContent()) {}

    DailyTaskState StateOf(const PlayerProfile& profile, DailyTaskType type) {
        for (const auto& task : *profile.dailyTaskPanelData->dailyTasks) {
            if (task.taskType == type)
                return task.state;
        }
        ADD_FAILURE() << "no task of type " << static_cast<int>(type);
        return DailyTaskState::Claimed;
    }
    int IndexOf(const PlayerProfile& profile, DailyTaskType type) {
        const auto& tasks = *profile.dailyTaskPanelData->dailyTasks;
        for (std::size_t i = 0; i < tasks.size(); ++i) {
            if (tasks[i].taskType == type)
                return static_cast<int>(i);
        }
        return -1;
    }
};

TEST_F(ThreeTaskTest, APlayedBattleDoesItsTasksAndTheClientsWordAloneIsRefused) {
    PlayerProfile profile = client.Profile();
    const std::string openChest = std::to_string(IndexOf(profile, DailyTaskType::OpenChest));
    const std::string startBattle = std::to_string(IndexOf(profile, DailyTaskType::StartBattle));

    // Not seen by the server: refused, and its prize cannot be taken.
    EXPECT_EQ(Run(client, Report("SetTheTaskAsDone", openChest)).ServerStatus, CommandStatusCode::Invalid);
    EXPECT_EQ(Run(client, Report("AddDailyTaskRewardToProfile", openChest)).ServerStatus,
              CommandStatusCode::Invalid);
    EXPECT_EQ(Run(client, Report("SetTheTaskAsDone", "7")).ServerStatus, CommandStatusCode::InvalidArgs);
    EXPECT_EQ(StateOf(client.Profile(), DailyTaskType::OpenChest), DailyTaskState::TaskNotCompleted);

    WinABotBattle();
    profile = client.Profile();
    EXPECT_EQ(StateOf(profile, DailyTaskType::StartBattle), DailyTaskState::Claimable);
    EXPECT_EQ(StateOf(profile, DailyTaskType::WinBattle), DailyTaskState::Claimable);
    EXPECT_EQ(StateOf(profile, DailyTaskType::OpenChest), DailyTaskState::TaskNotCompleted);
    // The client's own report of a task the server saw agrees with the server.
    EXPECT_EQ(Run(client, Report("SetTheTaskAsDone", startBattle)).ServerStatus,
              CommandStatusCode::Succeeded);

    // The prize of a done task is taken the client's way: granted, then consumed.
    EXPECT_EQ(Run(client, Report("AddDailyTaskRewardToProfile", startBattle)).ServerStatus,
              CommandStatusCode::Succeeded);
    EXPECT_EQ(Run(client, Report("ConsumeReward", R"({"RewardType":0})")).ServerStatus,
              CommandStatusCode::Succeeded);
    const PlayerProfile paid = client.Profile();
    EXPECT_EQ(StateOf(paid, DailyTaskType::StartBattle), DailyTaskState::Claimed);

    // The daily chest waits for every task.
    client.SendRecord(ServerRoutes::OpenChest, TaskChest(true));
    EXPECT_EQ(client.ExpectRecord<GiveRewardsResponseOLD>(ServerRoutes::OpenChest).status,
              ResponseCode::Failed);
}

TEST_F(ThreeTaskTest, TheStartedBattleIsDoneWhenTheClientHearsOfItAndAReportAgainAgrees) {
    const std::string startBattle = std::to_string(IndexOf(client.Profile(), DailyTaskType::StartBattle));
    StartBattleRequest start;
    start.mode = GameMode::PVP;
    client.SendRecord(ServerRoutes::StartBattle, start);
    ASSERT_EQ(client.ExpectRecord<StartBattleResponse>(ServerRoutes::StartBattle).status,
              ResponseCode::Successfull);
    // The client marks it on its record as the battle starts, before the battle has an end.
    EXPECT_EQ(Run(client, Report("SetTheTaskAsDone", startBattle)).ServerStatus,
              CommandStatusCode::Succeeded);
    EXPECT_EQ(StateOf(client.Profile(), DailyTaskType::StartBattle), DailyTaskState::Claimable);
    // A client that finds the task done already changes nothing, and the server agrees.
    CommandResult again = Report("SetTheTaskAsDone", startBattle);
    again.ClientStatus = CommandStatusCode::Invalid;
    EXPECT_EQ(Run(client, again).ServerStatus, CommandStatusCode::Invalid);
}

TEST_F(ThreeTaskTest, AllTasksDoneOpenTheDailyChestOnceAndCountTheStreak) {
    Edit([](PlayerProfile& profile) {
        profile.chests = std::vector<Chest>{Chest{ChestType::Bronze}};
        profile.keys = 10;
    });
    WinABotBattle();
    GiveRewardsRequest slot;
    slot.Reason = RewardReason::Chest;
    slot.AddData(GiveRewardChestData{{}, ChestType::Bronze, 0});
    client.SendRecord(ServerRoutes::OpenChest, slot);
    ASSERT_EQ(client.ExpectRecord<GiveRewardsResponseOLD>(ServerRoutes::OpenChest).status,
              ResponseCode::Successfull);

    PlayerProfile profile = client.Profile();
    EXPECT_TRUE(profile.dailyTaskPanelData->allTasksComplete());
    EXPECT_EQ(profile.dailyTaskPanelData->dailyTaskStreak, 1);

    const PlayerProfile before = profile;
    client.SendRecord(ServerRoutes::OpenChest, TaskChest(true));
    const auto opened = client.ExpectRecord<GiveRewardsResponseOLD>(ServerRoutes::OpenChest);
    ASSERT_EQ(opened.status, ResponseCode::Successfull);
    EXPECT_EQ(static_cast<int>(opened.chestType),
              std::stoi(*SourceContent().param.dailyTaskConfig->dailyRewardItem->Value));
    ASSERT_TRUE(opened.profile && opened.profile->dailyTaskPanelData);
    EXPECT_TRUE(opened.profile->dailyTaskPanelData->dailyRewardIsClaimed);
    EXPECT_EQ(opened.profile->coin, before.coin + CoinsOf(*opened.rewards));

    client.SendRecord(ServerRoutes::OpenChest, TaskChest(true));
    EXPECT_EQ(client.ExpectRecord<GiveRewardsResponseOLD>(ServerRoutes::OpenChest).status,
              ResponseCode::Failed);
    // The weekly chest needs the configured streak.
    client.SendRecord(ServerRoutes::OpenChest, TaskChest(false));
    EXPECT_EQ(client.ExpectRecord<GiveRewardsResponseOLD>(ServerRoutes::OpenChest).status,
              ResponseCode::Failed);
    Edit([](PlayerProfile& record) {
        record.dailyTaskPanelData->dailyTaskStreak = SourceContent().param.dailyTaskConfig->streakCount;
    });
    client.SendRecord(ServerRoutes::OpenChest, TaskChest(false));
    const auto weekly = client.ExpectRecord<GiveRewardsResponseOLD>(ServerRoutes::OpenChest);
    EXPECT_EQ(weekly.status, ResponseCode::Successfull);
    EXPECT_TRUE(weekly.profile->dailyTaskPanelData->weeklyRewardIsClaimed);
}

TEST_F(ThreeTaskTest, MidnightUtcGivesNewTasksAndKeepsWhatWasEarned) {
    // 23:59:30 UTC on some day, then 00:00:30 the next.
    constexpr std::int64_t kDay = 20000;
    constexpr std::int64_t kSecond = TimeModule::TicksPerMillisecond * 1000;
    SetClock(kDay * TimeModule::TicksPerDay - 30 * kSecond);
    PlayerProfile profile = client.Profile();  // the clock's day starts on the next touch
    const DateTime firstDay = profile.dailyTaskPanelData->givenTimeDailyReward;
    WinABotBattle();
    Edit([](PlayerProfile& record) { record.unconsumedRewards.reset(); });  // the battle's own coins aside
    profile = client.Profile();
    ASSERT_EQ(StateOf(profile, DailyTaskType::WinBattle), DailyTaskState::Claimable);
    EXPECT_EQ(profile.dailyTaskPanelData->givenTimeDailyReward, firstDay);

    SetClock(kDay * TimeModule::TicksPerDay + 30 * kSecond);
    profile = client.Profile();
    const auto& panel = *profile.dailyTaskPanelData;
    EXPECT_EQ(panel.givenTimeDailyReward.Ticks() - firstDay.Ticks(), TimeModule::TicksPerDay);
    for (const auto& task : *panel.dailyTasks)
        EXPECT_EQ(task.state, DailyTaskState::TaskNotCompleted);
    EXPECT_FALSE(panel.dailyRewardIsClaimed);
    // The two done but unclaimed tasks of yesterday wait as unconsumed rewards.
    ASSERT_TRUE(profile.unconsumedRewards);
    ASSERT_EQ(profile.unconsumedRewards->size(), 2u);
    int coins = 0;
    for (const RewardEntry& entry : *profile.unconsumedRewards) {
        EXPECT_EQ(entry.Reason, RewardReason::DailyTask);
        coins += entry.Amount;
    }
    EXPECT_EQ(coins, 60 + 120);
}

// Two players whose reports disagree: the server asks them to validate before it decides. The
// battle's start counts for the day it began, once, however long the dispute lasts.
class DisputedBattleTaskTest : public ::testing::Test {
protected:
    DisputedBattleTaskTest() : server(Options(folder.Path()), ThreeTaskContent()) {}

    static ServerOptions Options(const std::filesystem::path& dataDir) {
        ServerOptions options = FastOptions(dataDir);
        options.matchWait = 10s;  // the two players meet each other, not the bot
        return options;
    }
    void TearDown() override {
        server.OnServer([](GameServer&) { TimeModule::ResetSource(); });
    }
    void SetClock(std::int64_t ticksSince1970) {
        server.OnServer([=](GameServer&) { TimeModule::SetSource([=] { return ticksSince1970; }); });
    }
    static DailyTaskState StartBattleState(const PlayerProfile& profile) {
        for (const auto& task : *profile.dailyTaskPanelData->dailyTasks) {
            if (task.taskType == DailyTaskType::StartBattle)
                return task.state;
        }
        ADD_FAILURE() << "no start-battle task";
        return DailyTaskState::Claimed;
    }

    TempFolder folder;
    ServerHarness server;
    TestClient a{server.Port()};
    TestClient b{server.Port()};
};

TEST_F(DisputedBattleTaskTest, ABattleBegunBeforeMidnightAndDisputedAfterItCountsForItsOwnDayOnly) {
    constexpr std::int64_t kDay = 20000;
    constexpr std::int64_t kSecond = TimeModule::TicksPerMillisecond * 1000;
    SetClock(kDay * TimeModule::TicksPerDay - 30 * kSecond);
    a.RegisterAndLogin("Anne", "dev-a");
    b.RegisterAndLogin("Bart", "dev-b");
    for (TestClient* client : {&a, &b}) {
        StartBattleRequest start;
        start.mode = GameMode::PVP;
        client->SendRecord(ServerRoutes::StartBattle, start);
    }
    for (TestClient* client : {&a, &b}) {
        ASSERT_EQ(client->ExpectRecord<StartBattleResponse>(ServerRoutes::StartBattle).mode, GameMode::PVP);
        EXPECT_EQ(StartBattleState(client->Profile()), DailyTaskState::Claimable);
    }

    // Past midnight the two reports disagree on the winner, and both are asked to validate.
    SetClock(kDay * TimeModule::TicksPerDay + 30 * kSecond);
    for (TestClient* client : {&a, &b}) {
        BattleEndRequest end;
        end.result = BattleResult::Win;
        end.gameMode = GameMode::PVP;
        end.gainedCrowns = 3;
        client->SendRecord(ServerRoutes::BattleEnd, end);
    }
    for (TestClient* client : {&a, &b})
        client->Expect(ServerRoutes::ValidateBattleResult);
    for (TestClient* client : {&a, &b}) {
        EXPECT_EQ(client->ExpectRecord<BattleEndResponse>(ServerRoutes::BattleEnd).battleResult,
                  BattleResult::Desynch);
        // The new day's task waits for a battle begun on it; yesterday's waits as its prize.
        const PlayerProfile profile = client->Profile();
        EXPECT_EQ(StartBattleState(profile), DailyTaskState::TaskNotCompleted);
        ASSERT_TRUE(profile.unconsumedRewards);
        int taskPrizes = 0;
        for (const RewardEntry& entry : *profile.unconsumedRewards)
            taskPrizes += entry.Reason == RewardReason::DailyTask ? 1 : 0;
        EXPECT_EQ(taskPrizes, 1);
    }
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
