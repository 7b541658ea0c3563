// Harbor voyages over the wire: a dispatched ship travels on the server's clock, its events and
// load follow from the mission (the same mission gives the same voyage, also after a restart),
// the report's event requests get every event after the one named, the poll sees the end, and
// the claim credits the parts. New players start with the content's parts.

#include <map>
#include <set>

#include <gtest/gtest.h>

#include "server/features/Voyage.h"
#include "shared/commands/CommandResult.h"
#include "shared/net/records/HarborRecords.h"
#include "shared/rules/FactoryRules.h"
#include "shared/time/TimeModule.h"
#include "tests/server/CommandReports.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

using namespace CxShared;

constexpr std::size_t kExplorerSlot = 1;  // WaitingForCommand in a new record, StupidKing among its islands
constexpr std::int64_t kStart = 1'800'000'000'000LL * TimeModule::TicksPerMillisecond;

HarborShipMission Dispatched(const std::string& id, HarborIslandType island, double start) {
    HarborShipMission mission;
    mission.missionState = MissionState::Traveling;
    mission.shipType = HarborShipType::Explorer;
    mission.islandType = island;
    mission.missionID = id;
    mission.startTimestamp = start;
    mission.shipHealth = 80;
    mission.power = 20;
    mission.radar = 4;
    mission.luck = 10;
    return mission;
}

TEST(VoyageTest, AMissionAlwaysGivesTheSameVoyageAndIdsGiveDifferentOnes) {
    const GameParam& param = SourceContent().param;
    std::set<std::vector<IslandEventType>> voyages;
    int failed = 0;
    for (int n = 0; n < 40; ++n) {
        const std::string id = "VOYAGE" + std::to_string(100000 + n * 7919) + "ABCD";
        const HarborShipMission mission = Dispatched(id, HarborIslandType::Death, 1e12);
        const std::vector<Voyage::Event> log = Voyage::Plan(mission, param);
        const std::vector<Voyage::Event> again = Voyage::Plan(mission, param);
        ASSERT_EQ(log.size(), again.size());
        std::vector<IslandEventType> types;
        int finds = 0;
        for (std::size_t i = 0; i < log.size(); ++i) {
            EXPECT_EQ(log[i].index, static_cast<int>(i) + 1);
            EXPECT_EQ(log[i].type, again[i].type);
            EXPECT_EQ(log[i].amount, again[i].amount);
            EXPECT_GE(log[i].healthAfter, 0);
            if (i > 0) {
                EXPECT_GE(log[i].time, log[i - 1].time);
            }
            finds += log[i].IsFind();
            types.push_back(log[i].type);
        }
        EXPECT_EQ(log.front().type, IslandEventType::MissionStarted);
        EXPECT_EQ(log.front().time, 1e12);
        if (log.back().type == IslandEventType::MissionFailed) {
            ++failed;
            EXPECT_EQ(log.back().healthAfter, 0);
        } else {
            ASSERT_EQ(log.back().type, IslandEventType::MissionEnd);
            EXPECT_DOUBLE_EQ(log.back().time, 1e12 + FactoryRules::ShipTime(param, HarborShipType::Explorer));
            EXPECT_GT(log.back().healthAfter, 0);
        }
        EXPECT_LE(finds, 35);  // the Explorer's capacity
        voyages.insert(types);
    }
    EXPECT_GT(voyages.size(), 20u);
    EXPECT_GT(failed, 0) << "the most dangerous island wrecks some ships";
    EXPECT_LT(failed, 40);

    // A turbo trip takes a third of the time.
    HarborShipMission turbo = Dispatched("TURBOVOYAGE00001", HarborIslandType::StupidKing, 0);
    turbo.isTurbo = true;
    const auto log = Voyage::Plan(turbo, param);
    EXPECT_NEAR(log.back().time, FactoryRules::ShipTime(param, HarborShipType::Explorer) / 3, 1);
}

class HarborTest : public ::testing::Test {
protected:
    HarborTest() : server(std::make_unique<ServerHarness>(FastOptions(folder.Path()))) {}

    void SetUp() override {
        SetClock(kStart);
        client = std::make_unique<TestClient>(server->Port());
        identity = client->RegisterAndLogin();
    }
    void TearDown() override {
        server->OnServer([](GameServer&) { TimeModule::ResetSource(); });
    }
    void SetClock(std::int64_t ticks) {
        server->OnServer([=](GameServer&) { TimeModule::SetSource([=] { return ticks; }); });
    }
    HarborShipMission Mission() {
        client->SendRecord(ServerRoutes::HarborUpdateMissionStates, HarborUpdateMissionStatesRequest{});
        const auto reply =
            client->ExpectRecord<HarborUpdateMissionStatesResponse>(ServerRoutes::HarborUpdateMissionStates);
        return reply.harborShipMissions->at(kExplorerSlot).value();
    }
    // Every event answer to one request, read up to the answer of a ping sent after it.
    std::vector<HarborEventResponse> Events(int after) {
        HarborEventRequest request;
        request.index = after;
        request.shipType = HarborShipType::Explorer;
        client->SendRecord(ServerRoutes::HarborEvent, request);
        client->Send(ServerRoutes::Ping, "p");
        std::vector<HarborEventResponse> events;
        for (;;) {
            const std::optional<PacketRes> frame = client->Next();
            if (!frame) {
                ADD_FAILURE() << "no answer to the ping";
                return events;
            }
            if (frame->PacketType == ServerRoutes::Ping)
                return events;
            EXPECT_EQ(frame->PacketType, ServerRoutes::HarborEvent);
            events.push_back(frame->GetContent<HarborEventResponse>());
        }
    }
    CommandResult Run(const std::string& name, const std::string& content) {
        client->SendRecord(ServerRoutes::ExecuteCommand, Report(name, content));
        return client->ExpectRecord<CommandResult>(ServerRoutes::ExecuteCommand);
    }

    TempFolder folder;
    std::unique_ptr<ServerHarness> server;
    std::unique_ptr<TestClient> client;
    Identity identity;
};

TEST_F(HarborTest, ANewPlayerOwnsTheStarterParts) {
    const auto& starter = SourceContent().newPlayer.parts;
    ASSERT_TRUE(starter && !starter->empty()) << "the new player's record names starter parts";
    EXPECT_EQ(Json(client->Profile().parts), Json(starter));
    // Enough to open the third harbor slot.
    EXPECT_EQ(Run("UnlockShip", "2").ServerStatus, CommandStatusCode::Succeeded);
}

TEST_F(HarborTest, AVoyageEndsByTheClockIsReportedAndItsLoadClaimed) {
    const PlayerProfile before = client->Profile();
    HarborShipMission order = before.factoryStatus->harborMissions->at(kExplorerSlot);
    order.islandType = HarborIslandType::StupidKing;  // no danger: the ship comes back
    ASSERT_EQ(Run("DispatchShip", Serialization::Serializer::ToJson(order)).ServerStatus,
              CommandStatusCode::Succeeded);

    // The server's mission id is its own; give it one whose voyage finds parts.
    std::string id;
    for (int n = 0; id.empty(); ++n) {
        ASSERT_LT(n, 1000);
        const std::string candidate = "HARBORTEST" + std::to_string(100000 + n);
        HarborShipMission mission = Mission();
        mission.missionID = candidate;
        int finds = 0;
        for (const auto& event : Voyage::Plan(mission, SourceContent().param))
            finds += event.IsFind();
        if (finds >= 2)
            id = candidate;
    }
    server->OnServer([&](GameServer& game) {
        Account* account = game.Accounts().FindByUserId(identity.userId);
        account->profile->factoryStatus->harborMissions->at(kExplorerSlot).missionID = id;
        game.Accounts().Save(*account);
    });

    HarborShipMission mission = Mission();
    EXPECT_EQ(mission.missionState, MissionState::Traveling);
    const auto log = Voyage::Plan(mission, SourceContent().param);
    // Only the start has happened.
    std::vector<HarborEventResponse> events = Events(0);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].t, IslandEventType::MissionStarted);
    EXPECT_EQ(events[0].i, 1);
    EXPECT_TRUE(Events(1).empty());

    // Half way: the events of the first half, no end yet.
    const double travel = log.back().time - mission.startTimestamp;
    SetClock(kStart + static_cast<std::int64_t>(travel / 2) * TimeModule::TicksPerMillisecond);
    events = Events(1);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.front().i, 2);
    EXPECT_LT(events.back().i, static_cast<int>(log.size()));
    EXPECT_EQ(Mission().missionState, MissionState::Traveling);

    // Past the end: the poll sees the ship back with its load.
    SetClock(kStart + static_cast<std::int64_t>(travel + 1000) * TimeModule::TicksPerMillisecond);
    mission = Mission();
    EXPECT_EQ(mission.missionState, MissionState::Successful);
    EXPECT_EQ(mission.lastIndex, static_cast<int>(log.size()));
    std::vector<RewardItem> load;
    for (const auto& event : log) {
        if (event.IsFind())
            load.push_back(Voyage::FindOf(event));
    }
    ASSERT_EQ(Json(mission.collectedRewards), Json(load));

    // The report from its start: every event once, in order, the last with the whole mission.
    events = Events(0);
    ASSERT_EQ(events.size(), log.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(events[i].i, log[i].index);
        EXPECT_EQ(events[i].t, log[i].type);
        EXPECT_EQ(events[i].tm, log[i].time);
        EXPECT_EQ(events[i].h, log[i].healthAfter);
    }
    EXPECT_EQ(events.back().t, IslandEventType::MissionEnd);
    ASSERT_TRUE(events.back().m && events.back().c);
    EXPECT_EQ(events.back().m->missionState, MissionState::Successful);
    EXPECT_EQ(Json(*events.back().c), Json(load));

    // A restarted server replays the same voyage.
    client.reset();
    server.reset();  // its records written before the next one reads them
    server = std::make_unique<ServerHarness>(FastOptions(folder.Path()));
    SetClock(kStart + static_cast<std::int64_t>(travel + 1000) * TimeModule::TicksPerMillisecond);
    client = std::make_unique<TestClient>(server->Port());
    client->ReadWelcome();
    client->Login(identity);
    const auto replayed = Events(0);
    ASSERT_EQ(replayed.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i)
        EXPECT_EQ(replayed[i].t, events[i].t);

    // The claim credits the parts.
    ASSERT_EQ(Run("MissionClaimResources", std::to_string(kExplorerSlot)).ServerStatus,
              CommandStatusCode::Succeeded);
    const PlayerProfile after = client->Profile();
    std::map<int, int> expected;
    for (const RewardItem& item : load)
        expected[item.id] += item.amount;
    for (const auto& [part, amount] : expected) {
        EXPECT_EQ(FactoryRules::PartAmount(after, static_cast<PartType>(part)),
                  FactoryRules::PartAmount(before, static_cast<PartType>(part)) + amount)
            << "part " << part;
    }
    EXPECT_EQ(after.factoryStatus->harborMissions->at(kExplorerSlot).missionState, MissionState::Preparing);
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
