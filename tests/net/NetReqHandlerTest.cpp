// The request senders: the route and body of each, and battle orders in online and offline battles
// (offline they go into the battle model's own event queue at the battle clock's time).

#include <gtest/gtest.h>

#include "NetCtrlTestSupport.h"
#include "battle/BattleState.h"
#include "battle/EventHandler.h"
#include "battle/GeneralConfig.h"
#include "battle/TimeModule.h"
#include "client/app/Command.h"
#include "client/app/cache/KCache.h"
#include "client/net/NetReqHandler.h"
#include "client/net/OrderResend.h"
#include "shared/net/PacketContent.h"
#include "shared/net/records/HarborRecords.h"

namespace Korvane::CxClient {
namespace {

using namespace Testing;
using CxShared::ServerRoutes;
using CxShared::Serialization::Serializer;

class NetReqHandlerTest : public ::testing::Test, public NetCtrlFixture {
protected:
    NetReqHandlerTest() {
        net->SetServices({session, nullptr, analytics, timers});  // the battle model's own state
        server = Start();
    }
    std::shared_ptr<ServerConnection> server;
};

TEST_F(NetReqHandlerTest, EachSenderUsesItsRouteAndRecord) {
    CxShared::CommandResult command;
    command.Name = "UpgradeCard";
    command.ClientStatus = CxShared::CommandStatusCode::Succeeded;
    command.JsonContent = "{\"id\":3}";
    CxShared::CommandResultBatch batch;
    batch.ResultBatch = std::vector<CxShared::CommandResult>{command, command};
    CxShared::RecoverUser recover;
    recover.Hid = "ABC123";
    recover.DeviceId = "dev";
    CxShared::RenameUsername rename;
    rename.username = "Captain";

    struct Case {
        std::function<void()> send;
        ServerRoutes route;
        std::string body;
    };
    const std::vector<Case> cases = {
        {[&] { NetReqHandler::SendExecuteCommand(command); }, ServerRoutes::ExecuteCommand,
         Serializer::ToJson(command)},
        {[&] { NetReqHandler::SendExecuteCommandBatch(batch); }, ServerRoutes::ExecuteCommandBatch,
         Serializer::ToJson(batch)},
        {[&] { NetReqHandler::SendRecoverUserRequestToServer(recover); }, ServerRoutes::RecoverHid,
         "{\"Hid\":\"ABC123\",\"DeviceId\":\"dev\"}"},
        {[&] { NetReqHandler::sendRenameRequestToServer(std::string("Captain")); },
         ServerRoutes::RenameUsername, "{\"username\":\"Captain\"}"},
        {[&] { NetReqHandler::sendRenameRequestToServer(rename); }, ServerRoutes::RenameUsername,
         "{\"username\":\"Captain\"}"},
        {[&] { NetReqHandler::sendRegisterRequestToServer("Captain", "dev-9"); }, ServerRoutes::Register,
         "{\"username\":\"Captain\",\"deviceId\":\"dev-9\"}"},
        {[&] {
             NetReqHandler::sendRequestToServer(CxShared::BourseConfigResponse{}, ServerRoutes::BourseConfig,
                                                true);
         },
         ServerRoutes::BourseConfig, Serializer::ToJson(CxShared::BourseConfigResponse{})},
    };
    for (const auto& c : cases)
        c.send();
    for (const auto& c : cases) {
        auto req = server->ReadRequest();
        ASSERT_TRUE(req.has_value());
        EXPECT_EQ(req->PacketType, c.route);
        EXPECT_EQ(req->ContentRaw(), c.body);
    }
    EXPECT_NE(Serializer::ToJson(command).find("\"Name\":\"UpgradeCard\""), std::string::npos);
}

TEST_F(NetReqHandlerTest, BattleOrdersOnlineAndOffline) {
    CxShared::GameParam param;
    BattleState state(param);
    BattleScope scope(state);
    EventHandler::inBattle() = true;
    TimeModule::currentTime() = 12345.5;
    BattleEvent order;
    order.eid = 7;
    order.t = EventType::OrderAction;
    order.gid = 2;
    order.tm = 99;
    order.v = 1.5f;
    order.tid = 300;

    // Offline: into the local queue at the battle clock's time; nothing on the wire.
    GeneralConfig::isOfflineMode() = true;
    NetReqHandler::sendEventRequestToServer(order);
    ASSERT_EQ(EventHandler::EventListCount(), 1);
    BattleEvent expected = order;
    expected.tm = 12345.5;
    EXPECT_EQ(EventHandler::eventList()[0].event, expected);

    // Online: the record as JSON on the event route, its own time kept, numbered as the battle's
    // first order.
    GeneralConfig::isOfflineMode() = false;
    OrderResend::Reset();
    NetReqHandler::sendEventRequestToServer(order);
    auto req = server->ReadRequest();
    ASSERT_TRUE(req.has_value());  // the first frame the server sees is the online one
    EXPECT_EQ(req->PacketType, ServerRoutes::EventPacket);
    EXPECT_EQ(req->ContentRaw(), "{\"eid\":1,\"t\":16,\"o\":0,\"gid\":2,\"tm\":99.0,\"v\":1.5,\"tid\":300}");
    EXPECT_EQ(EventHandler::EventListCount(), 1);
    EXPECT_EQ(NetCtrl::Battle().InBattle(), true);
}

// Orders the server has not relayed back are sent again after a rejoin, with their numbers, and
// only those: an order of ours relayed with number n confirms it and every earlier one, the other
// player's orders confirm nothing, and a new battle numbers from 1 again.
TEST_F(NetReqHandlerTest, OnlyOrdersTheServerHasNotRelayedAreSentAgain) {
    CxShared::GameParam param;
    BattleState state(param);
    BattleScope scope(state);
    EventHandler::inBattle() = true;
    GeneralConfig::isOfflineMode() = false;
    OrderResend::Reset();
    auto order = [](int card) {
        BattleEvent e;
        e.t = EventType::OrderAction;
        e.gid = card;
        e.tid = 200;
        return e;
    };
    auto read = [&] {
        auto req = server->ReadRequest();
        EXPECT_TRUE(req.has_value());
        EXPECT_EQ(req->PacketType, ServerRoutes::EventPacket);
        return req ? req->GetContent<BattleEvent>() : BattleEvent{};
    };
    for (int card = 0; card < 4; ++card)
        NetReqHandler::sendEventRequestToServer(order(card));
    for (int number = 1; number <= 4; ++number)
        EXPECT_EQ(read().eid, number);

    BattleEvent relayed = order(1);
    relayed.eid = 2;
    relayed.o = Owner::ours;
    OrderResend::Relayed(relayed);
    BattleEvent ofTheOtherPlayer = order(3);
    ofTheOtherPlayer.eid = 4;
    ofTheOtherPlayer.o = Owner::theirs;
    OrderResend::Relayed(ofTheOtherPlayer);
    NetReqHandler::ResendUnconfirmedOrders();
    const BattleEvent third = read(), fourth = read();
    EXPECT_EQ(third.eid, 3);
    EXPECT_EQ(third.gid, 2);
    EXPECT_EQ(fourth.eid, 4);
    EXPECT_EQ(fourth.gid, 3);

    OrderResend::Reset();
    EXPECT_TRUE(OrderResend::Unconfirmed().empty());
    NetReqHandler::sendEventRequestToServer(order(5));
    EXPECT_EQ(read().eid, 1);

    // A client back in a battle after a restart numbers on after the orders the stream shows taken.
    OrderResend::Reset();
    relayed.eid = 9;
    OrderResend::Relayed(relayed);
    NetReqHandler::sendEventRequestToServer(order(6));
    EXPECT_EQ(read().eid, 10);
    OrderResend::Reset();
}

// The command runner reports through the connection while it lives: a command run on the cached
// record reaches the server as its report on the command route, a batch on the batch route.
TEST_F(NetReqHandlerTest, CommandRunnerReportsThroughTheConnection) {
    ASSERT_EQ(Command::ReportSink(), &NetReqHandler::CommandReports());
    const auto response = Command::Execute("UpdateBio", std::string("hello"));
    EXPECT_EQ(response.Status, CxShared::CommandStatusCode::Succeeded);
    auto req = server->ReadRequest();
    ASSERT_TRUE(req.has_value());
    EXPECT_EQ(req->PacketType, ServerRoutes::ExecuteCommand);
    const auto report = Serializer::FromJson<CxShared::CommandResult>(req->ContentRaw());
    EXPECT_EQ(report.Name, "UpdateBio");
    EXPECT_EQ(report.ClientStatus, CxShared::CommandStatusCode::Succeeded);

    CommandBatch batch;
    batch.Add("UpdateBio", std::string("one")).Add("UpdateAvatar", std::string("two"));
    Command::ExecuteBatch(batch);
    auto batchReq = server->ReadRequest();
    ASSERT_TRUE(batchReq.has_value());
    EXPECT_EQ(batchReq->PacketType, ServerRoutes::ExecuteCommandBatch);
    const auto reports = Serializer::FromJson<CxShared::CommandResultBatch>(batchReq->ContentRaw());
    ASSERT_TRUE(reports.ResultBatch.has_value());
    EXPECT_EQ(reports.ResultBatch->size(), 2u);

    runner.Engine().DestroyImmediate(net);  // the connection goes: so does the sink
    EXPECT_EQ(Command::ReportSink(), nullptr);
}

// The stored client log's upload goes out on its route; the log line shows only its size (the body
// is the log itself and carries the player record).
TEST_F(NetReqHandlerTest, ClientLogUploadIsSentWholeAndLoggedBySize) {
    CxShared::Log upload;
    upload.summaryLog = "summary";
    upload.fullLog = std::string(5000, 'f');
    upload.sessionNumber = 4;
    upload.profile = CxShared::PlayerProfile{};
    upload.profile->linkedAccounts = std::vector<CxShared::LinkedAccount>{CxShared::LinkedAccount{}};
    upload.profile->linkedAccounts->at(0).idToken = "id-token-in-profile";
    NetReqHandler::ClientLogs().SendClientLog(upload);
    auto req = server->ReadRequest();
    ASSERT_TRUE(req.has_value());
    EXPECT_EQ(req->PacketType, ServerRoutes::ClientLog);
    const std::string body = Serializer::ToJson(upload);
    EXPECT_EQ(req->ContentRaw(), body);
    EXPECT_TRUE(
        Logged("[KLOG Log][NetCtrl] SEND: ClientLog<client log, " + std::to_string(body.size()) + " bytes>"));
    EXPECT_FALSE(Logged("id-token-in-profile"));
    EXPECT_FALSE(Logged("summary"));
}

// Screens set the blocking request's state by assigning a new record; an assignment equal to the
// current state still tells the listeners (the main menu closes its overlay on it).
TEST_F(NetReqHandlerTest, NetworkStateAssignmentsAlwaysNotify) {
    using Network::NetworkState;
    using Network::NetworkStateData;
    auto& state = Utility::Cache::KCache::NetworkState();
    int changes = 0;
    const auto id = state.OnChanged.Subscribe([&] { ++changes; });
    state.SetValue(
        std::make_shared<NetworkStateData>(NetworkState::WaitingForResponse, "AfterBattlePanel : Leave"));
    state.SetValue(
        std::make_shared<NetworkStateData>(NetworkState::WaitingForResponse, "AfterBattlePanel : Leave"));
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(state.Value()->State, NetworkState::WaitingForResponse);
    state.OnChanged.Unsubscribe(id);
    state.SetValue(std::make_shared<NetworkStateData>(NetworkState::NoRequest, "test : reset"));
}

}  // namespace
}  // namespace Korvane::CxClient
