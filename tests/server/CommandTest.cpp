// Command reports: the server runs the named command on its own copy of the record and answers
// with its own status; commands it must not take from a client, unknown names and malformed
// contents are refused without changing the record.

#include <gtest/gtest.h>

#include "shared/commands/CommandContents.h"
#include "shared/commands/CommandResult.h"
#include "shared/net/records/HarborRecords.h"
#include "shared/net/records/RewardRecords.h"
#include "shared/time/TimeModule.h"
#include "tests/server/CommandReports.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

using namespace CxShared;

// Plays a client against a running server and checks both its answers and the player's record
// afterwards. SetUp registers and logs in, so each test begins with a fresh player. Run does the
// round trip of a single command; the other tests send a route's record and read the typed answer
// themselves. Where a test needs a state no request sets up here, it writes it into the account
// through server.OnServer, finding the account by the hid of the profile. Profile() is asked again
// after a change, so the verdict rests on what the server holds and not on the answer alone.
class CommandTest : public ::testing::Test {
protected:
    // The order of these members matters: the server is built on the folder's path and the client
    // on the server's port. They are destroyed in reverse, so the client goes first and the folder
    // last.
    TempFolder folder;
    ServerHarness server{FastOptions(folder.Path())};
    TestClient client{server.Port()};

    void SetUp() override { client.RegisterAndLogin(); }

    CommandResult Run(const CommandResult& report) {
        // The report travels as a CommandResult and its answer comes back on the same route.
        // Reading the answer before returning keeps successive calls from mixing up their answers.
        client.SendRecord(ServerRoutes::ExecuteCommand, report);
        return client.ExpectRecord<CommandResult>(ServerRoutes::ExecuteCommand);
    }
};

TEST_F(CommandTest, AReportIsRunOnTheServersRecordAndAnsweredWithItsStatus) {
    // The content is the command's argument as JSON text, so "2" is the number 2 and a string
    // argument needs its own quotes, as in the bio below.
    const CommandResult answer = Run(Report("UpdateDeckIndex", "2", CommandStatusCode::Succeeded));
    EXPECT_EQ(answer.Name, "UpdateDeckIndex");
    EXPECT_EQ(answer.ClientStatus, CommandStatusCode::Succeeded);
    EXPECT_EQ(answer.ServerStatus, CommandStatusCode::Succeeded);
    EXPECT_EQ(answer.JsonContent, "2");
    EXPECT_EQ(client.Profile().selectedDeck, 2);

    // The server's own verdict, even when the client claims success.
    const CommandResult refused = Run(Report("UpdateDeckIndex", "9", CommandStatusCode::Succeeded));
    // The content 9 is a well-formed number, so this is the command's own refusal: Invalid, as
    // opposed to the InvalidArgs of the next test.
    EXPECT_EQ(refused.ServerStatus, CommandStatusCode::Invalid);
    // Here the client says Succeeded and the server Invalid. In the batch test both say Invalid,
    // and there IsValid() holds.
    EXPECT_FALSE(refused.IsValid());
    EXPECT_EQ(client.Profile().selectedDeck, 2);
}

TEST_F(CommandTest, ServerOnlyUnknownAndMalformedReportsChangeNothing) {
    PackageTypeDTO package;
    package.PackageType = "coin_pack_3";
    // Taken before any report is sent, as the yardstick for the whole test.
    const PlayerProfile before = client.Profile();
    struct Case {
        const char* what;
        CommandResult report;
    };
    // Each case fails for a different reason. The first has well-formed content, so its command is
    // what gets refused; "two" in quotes is valid JSON but not a number; {{{ does not parse at
    // all; null parses but holds no deck.
    const std::vector<Case> cases{
        {"a free shop package", Report("AddRewardToProfile", Serialization::Serializer::ToJson(package),
                                       CommandStatusCode::Succeeded)},
        {"no such command", Report("GiveMeGems", "1000", CommandStatusCode::Succeeded)},
        {"content of the wrong type", Report("UpdateDeckIndex", "\"two\"", CommandStatusCode::Succeeded)},
        {"content that is no JSON", Report("UpdateBio", "{{{", CommandStatusCode::Succeeded)},
        {"no content where a record is needed", Report("UpdateDeck", "null", CommandStatusCode::Succeeded)},
    };
    // All cases share one connection, so each one also shows that the refusal before it left the
    // connection usable.
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.report).ServerStatus, CommandStatusCode::InvalidArgs) << c.what;
    }
    const PlayerProfile after = client.Profile();
    // Comparing the JSON of the whole profile catches a change in any serialized field, not just
    // in those the commands name.
    EXPECT_EQ(Serialization::Serializer::ToJson(after), Serialization::Serializer::ToJson(before));
}

TEST_F(CommandTest, ABatchIsAnsweredInOrderWithEveryStatus) {
    CommandResultBatch batch;
    // The refused report stands in the middle on purpose: the avatar after it must still be
    // changed, so one refusal does not end the batch.
    batch.ResultBatch = std::vector<CommandResult>{
        Report("UpdateBio", "\"ahoy\"", CommandStatusCode::Succeeded),
        Report("UpdateDeckIndex", "7", CommandStatusCode::Invalid),
        Report("UpdateAvatar", "\"Avatar_2\"", CommandStatusCode::Succeeded),
    };
    client.SendRecord(ServerRoutes::ExecuteCommandBatch, batch);
    const auto answer = client.ExpectRecord<CommandResultBatch>(ServerRoutes::ExecuteCommandBatch);
    // These two checks stop the test before the optional is dereferenced or an element past the
    // end is read.
    ASSERT_TRUE(answer.ResultBatch);
    ASSERT_EQ(answer.ResultBatch->size(), 3u);
    EXPECT_EQ((*answer.ResultBatch)[0].ServerStatus, CommandStatusCode::Succeeded);
    EXPECT_EQ((*answer.ResultBatch)[1].ServerStatus, CommandStatusCode::Invalid);
    EXPECT_EQ((*answer.ResultBatch)[2].ServerStatus, CommandStatusCode::Succeeded);
    // A report the server refuses still counts as valid when the client had also marked it
    // Invalid.
    EXPECT_TRUE((*answer.ResultBatch)[1].IsValid());
    const PlayerProfile profile = client.Profile();
    EXPECT_EQ(profile.bio, "ahoy");
    EXPECT_EQ(profile.avatarId, "Avatar_2");
}

TEST_F(CommandTest, AChestInASlotOpensForKeysWithTheSharedRoll) {
    std::string hid = *client.Profile().hid;
    // Puts a Bronze chest straight into slot 1 of the server's record. The profile fetched next
    // already contains it, so the later comparisons start from the filled slot.
    server.OnServer([&](GameServer& game) {
        (*game.Accounts().FindByHid(hid)->profile->chests)[1].chestType = ChestType::Bronze;
    });
    const PlayerProfile before = client.Profile();

    GiveRewardsRequest request;
    request.Reason = RewardReason::Chest;
    GiveRewardChestData data;
    data.Type = ChestType::Giant;  // the request names a richer chest than the slot holds
    data.Id = 1;
    request.AddData(data);
    client.SendRecord(ServerRoutes::OpenChest, request);
    const auto opened = client.ExpectRecord<GiveRewardsResponseOLD>(ServerRoutes::OpenChest);
    EXPECT_EQ(opened.status, ResponseCode::Successfull);
    // The stored slot decides what is opened: the request said Giant, the answer must say Bronze.
    EXPECT_EQ(opened.chestType, ChestType::Bronze);
    ASSERT_TRUE(opened.rewards && opened.profile);
    EXPECT_FALSE(opened.rewards->empty());
    // The slot must be emptied in the same step as the payout, or the second request below could
    // open it again.
    EXPECT_EQ((*opened.profile->chests)[1].chestType, ChestType::None);
    // Only a drop in keys is required, not a certain price.
    EXPECT_LT(opened.profile->keys, before.keys);
    // The chest's contents must not be queued as unconsumed rewards; that list has to stay as it
    // was.
    EXPECT_EQ(Serialization::Serializer::ToJson(opened.profile->unconsumedRewards),
              Serialization::Serializer::ToJson(before.unconsumedRewards));
    // The profile inside the answer must match the one the server gives when asked afresh.
    EXPECT_EQ(Serialization::Serializer::ToJson(client.Profile()),
              Serialization::Serializer::ToJson(*opened.profile));

    // The slot is empty now: nothing to open, nothing paid.
    client.SendRecord(ServerRoutes::OpenChest, request);
    const auto again = client.ExpectRecord<GiveRewardsResponseOLD>(ServerRoutes::OpenChest);
    EXPECT_EQ(again.status, ResponseCode::Failed);
    // A failed opening still carries a profile, which lets the test see that neither keys nor
    // coins moved since the first opening.
    EXPECT_EQ(again.profile->keys, opened.profile->keys);
    EXPECT_EQ(again.profile->coin, opened.profile->coin);
}

TEST_F(CommandTest, TheMarketListsRawMaterialsAtTheirValue) {
    // The request body is an empty record of the response's own type.
    client.SendRecord(ServerRoutes::BourseConfig, BourseConfigResponse{});
    const auto market = client.ExpectRecord<BourseConfigResponse>(ServerRoutes::BourseConfig);
    EXPECT_EQ(market.status, ResponseCode::Successfull);
    ASSERT_TRUE(market.bourseConfig && market.bourseConfig->prices);
    EXPECT_FALSE(market.bourseConfig->prices->empty());
    // The overall price must be the plain sum over the list: entries of 3 and 5 would require 8.
    int total = 0;
    for (const PartConfig& price : *market.bourseConfig->prices) {
        EXPECT_EQ(price.g1, PartType::AddItem);
        EXPECT_EQ(price.aG1, price.v);
        total += price.v;
    }
    EXPECT_EQ(market.bourseConfig->BaseOverallPrice, total);
}

TEST_F(CommandTest, HarborMissionsAreReadFromTheRecord) {
    client.SendRecord(ServerRoutes::HarborUpdateMissionStates, HarborUpdateMissionStatesRequest{});
    const auto missions =
        client.ExpectRecord<HarborUpdateMissionStatesResponse>(ServerRoutes::HarborUpdateMissionStates);
    ASSERT_TRUE(missions.harborShipMissions);
    // The player is new and has sent no command, so the count must equal that of the content's
    // template for new players.
    EXPECT_EQ(missions.harborShipMissions->size(),
              SourceContent().newPlayer.factoryStatus->harborMissions->size());
}

TEST_F(CommandTest, AHarborReportFromTheStartLearnsWhenItsMissionBegan) {
    const std::string hid = *client.Profile().hid;
    // A ship that waits for a command has no log yet.
    client.SendRecord(ServerRoutes::HarborEvent, HarborEventRequest{0, HarborShipType::TurboBoat});
    // The round trip accepts nothing but its own reply, so it proves that the request above got no
    // event in answer.
    client.RoundTrip();
    // A voyage that has just begun (its next event is minutes away).
    double start = 0;
    server.OnServer([&](GameServer& game) {
        // Both requests name the TurboBoat, so this relies on the new player's first mission
        // belonging to that ship.
        HarborShipMission& mission =
            game.Accounts().FindByHid(hid)->profile->factoryStatus->harborMissions->front();
        // Read from TimeModule inside the call and kept in the test's own variable, so the answer
        // can be compared with the very same value.
        start = TimeModule::GetTimestamp();
        mission.missionState = MissionState::Traveling;
        mission.missionID = "Q7PZ2M4KX9L0B3VD";
        mission.startTimestamp = start;
        // A health the answer must not repeat: the check below expects the configured value
        // instead, cut to an int.
        mission.shipHealth = 42;
    });
    client.SendRecord(ServerRoutes::HarborEvent, HarborEventRequest{0, HarborShipType::TurboBoat});
    const auto started = client.ExpectRecord<HarborEventResponse>(ServerRoutes::HarborEvent);
    EXPECT_EQ(started.t, IslandEventType::MissionStarted);
    EXPECT_EQ(started.i, 1);
    // Compared without a tolerance, so the start time has to survive the trip through JSON
    // unrounded.
    EXPECT_EQ(started.tm, start);
    // The ship sets out whole: the health of its configuration.
    const auto& turboBoat = SourceContent().param.factoryConfig->shipConfig->at(HarborShipType::TurboBoat);
    EXPECT_EQ(started.h, static_cast<int>(turboBoat.GetStatValue(SourceContent().param, ShipStatType::h)));
    // Asked again from that event: nothing new (the round trip fails on any other answer).
    client.SendRecord(ServerRoutes::HarborEvent, HarborEventRequest{1, HarborShipType::TurboBoat});
    client.RoundTrip();
}

TEST_F(CommandTest, TheTappedUnconsumedRewardIsTheOneConsumed) {
    const std::string hid = *client.Profile().hid;
    server.OnServer([&](GameServer& game) {
        auto& rewards = *game.Accounts().FindByHid(hid)->profile->unconsumedRewards;
        // Two rewards of one type that differ in reason and amount. With equal ones, the test
        // could not tell which of them was consumed.
        for (auto [reason, amount] :
             {std::pair{RewardReason::TrophyRoad, 25}, std::pair{RewardReason::Battle, 40}}) {
            RewardEntry coins;
            coins.Reason = reason;
            coins.RewardType = RewardType::Coin;
            coins.Amount = amount;
            rewards.push_back(coins);
        }
    });
    client.SendRecord(ServerRoutes::UnconsumedRewards, EmptyRequest{});
    const auto listed = client.ExpectRecord<UnconsumedRewards>(ServerRoutes::UnconsumedRewards);
    ASSERT_TRUE(listed.rewards);
    ASSERT_EQ(listed.rewards->size(), 2u);
    // The list keeps the order of insertion, names the reason as text in PackageType and gives the
    // amount as text too, so 25 becomes "25".
    EXPECT_EQ(listed.rewards->at(0).PackageType, "TrophyRoad");
    EXPECT_EQ(listed.rewards->at(0).Prize->Type, RewardType::Coin);
    EXPECT_EQ(listed.rewards->at(0).Prize->Value, "25");
    EXPECT_EQ(listed.rewards->at(1).PackageType, "Battle");

    // The newer of the two coin rewards: not the oldest of its type.
    const UnconsumedReward tapped = listed.rewards->at(1);
    // Read after the rewards were added, so it shows the coins before the claim; unclaimed rewards
    // are not part of it.
    const int before = client.Profile().coin;
    client.SendRecord(ServerRoutes::ConsumeReward, tapped);
    const auto consumed = client.ExpectRecord<GiveRewardsResponse>(ServerRoutes::ConsumeReward);
    EXPECT_EQ(consumed.status, ResponseCode::Successfull);
    ASSERT_TRUE(consumed.rewards && consumed.profile);
    ASSERT_EQ(consumed.rewards->size(), 1u);
    // The client recognises its item by reason, package and prize text.
    EXPECT_EQ(consumed.rewards->at(0).PackageType, tapped.PackageType);
    EXPECT_EQ(consumed.rewards->at(0).Prize->Value, tapped.Prize->Value);
    // The gain must be the 40 of the tapped reward. A lookup by type alone would take the older
    // one and give 25.
    EXPECT_EQ(consumed.profile->coin, before + 40);
    ASSERT_EQ(consumed.profile->unconsumedRewards->size(), 1u);
    // The untouched reward must be the one left in the list.
    EXPECT_EQ(consumed.profile->unconsumedRewards->at(0).Amount, 25);

    // Claimed once only.
    client.SendRecord(ServerRoutes::ConsumeReward, tapped);
    const auto again = client.ExpectRecord<GiveRewardsResponse>(ServerRoutes::ConsumeReward);
    // A coin reward of 25 is still waiting, yet the repeated claim must fail and not be paid from
    // that one instead.
    EXPECT_EQ(again.status, ResponseCode::Failed);
    EXPECT_EQ(again.profile->coin, before + 40);
}

TEST_F(CommandTest, AClaimedChestRewardIsAnsweredAsAnOpenedChest) {
    const std::string hid = *client.Profile().hid;
    server.OnServer([&](GameServer& game) {
        // Queues a chest as an unconsumed reward, without using a chest slot.
        RewardEntry chest;
        chest.Reason = RewardReason::Battle;
        chest.RewardType = RewardType::Chest;
        chest.ChestType = ChestType::Giant;
        chest.Amount = 1;
        game.Accounts().FindByHid(hid)->profile->unconsumedRewards->push_back(chest);
    });
    client.SendRecord(ServerRoutes::UnconsumedRewards, EmptyRequest{});
    const auto listed = client.ExpectRecord<UnconsumedRewards>(ServerRoutes::UnconsumedRewards);
    ASSERT_EQ(listed.rewards->size(), 1u);
    EXPECT_EQ(listed.rewards->at(0).Prize->Type, RewardType::Chest);
    client.SendRecord(ServerRoutes::ConsumeReward, listed.rewards->at(0));
    // The request goes out on ConsumeReward, but a chest is answered on OpenChest with the older
    // response record. Waiting on the request's own route would fail here.
    const auto opened = client.ExpectRecord<GiveRewardsResponseOLD>(ServerRoutes::OpenChest);
    EXPECT_EQ(opened.status, ResponseCode::Successfull);
    EXPECT_EQ(opened.chestType, ChestType::Giant);
    ASSERT_TRUE(opened.rewards && opened.profile);
    EXPECT_FALSE(opened.rewards->empty());
    EXPECT_TRUE(opened.profile->unconsumedRewards->empty());
    client.SendRecord(ServerRoutes::ConsumeReward, listed.rewards->at(0));
    // The reward is gone by now, and still the refusal arrives on OpenChest, like the successful
    // answer.
    EXPECT_EQ(client.ExpectRecord<GiveRewardsResponseOLD>(ServerRoutes::OpenChest).status,
              ResponseCode::Failed);
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
