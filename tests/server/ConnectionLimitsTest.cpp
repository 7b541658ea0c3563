// What one peer may take of the server over real sockets: connections that never log in or go
// silent are closed, connections are capped in total and per address, registrations per address,
// and a flooding connection is read no faster than its rate while everyone else is served.

#include <gtest/gtest.h>

#include "shared/net/Frames.h"
#include "shared/net/records/LoginRecords.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

using namespace CxShared;
using Clock = std::chrono::steady_clock;

TEST(ConnectionLimits, SilentConnectionsAreClosedSoTheyCannotShutOutRealClients) {
    TempFolder folder;
    ServerOptions options = FastOptions(folder.Path());
    options.maxConnections = 20;
    options.maxConnectionsPerAddress = 100;
    options.connection.loginDeadline = 400ms;
    ServerHarness server(options);
    std::vector<std::unique_ptr<TestClient>> idle;
    for (int i = 0; i < 20; ++i) {
        idle.push_back(std::make_unique<TestClient>(server.Port()));
        idle.back()->ReadWelcome();
    }
    // Full: a newcomer is closed at once, without a greeting.
    TestClient refused(server.Port());
    EXPECT_FALSE(refused.Next(2s));
    EXPECT_TRUE(refused.Closed());
    // The silent ones miss the login deadline (a ping alone does not count) and make room.
    idle.front()->RoundTrip();
    for (auto& client : idle)
        EXPECT_TRUE(client->ClosedByServer(5s));
    TestClient player(server.Port());
    player.RegisterAndLogin();
    player.RoundTrip();
    server.OnServer([](GameServer& game) { EXPECT_EQ(game.ConnectionCount(), 1u); });
}

TEST(ConnectionLimits, ALoggedInConnectionThatGoesSilentIsClosed) {
    TempFolder folder;
    ServerOptions options = FastOptions(folder.Path());
    options.connection.idleTimeout = 600ms;
    ServerHarness server(options);
    TestClient silent(server.Port());
    silent.RegisterAndLogin("Silent");
    TestClient talker(server.Port());
    talker.RegisterAndLogin("Talker", "device-2");
    const auto until = Clock::now() + 1500ms;
    while (Clock::now() < until) {
        talker.RoundTrip();
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_TRUE(silent.ClosedByServer(5s));
    EXPECT_FALSE(talker.Closed());
    talker.RoundTrip();
}

TEST(ConnectionLimits, ConnectionsAndRegistrationsAreCappedPerAddress) {
    TempFolder folder;
    ServerOptions options = FastOptions(folder.Path());
    options.maxConnectionsPerAddress = 3;
    options.maxRegistrationsPerAddress = 4;
    options.maxRegistrationsPerConnection = 3;
    ServerHarness server(options);
    {
        std::vector<std::unique_ptr<TestClient>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(std::make_unique<TestClient>(server.Port()));
            held.back()->ReadWelcome();
        }
        TestClient fourth(server.Port());
        EXPECT_FALSE(fourth.Next(2s));
        EXPECT_TRUE(fourth.Closed());
        TestClient elsewhere(server.Port(), "127.0.0.2");
        elsewhere.RegisterAndLogin("Elsewhere");
    }
    // New connections do not reset the count: one address gets four accounts in all.
    int registered = 0;
    for (int i = 0; i < 4; ++i) {
        TestClient client(server.Port());
        client.ReadWelcome();
        for (int j = 0; j < 2; ++j) {
            RegisterRequest request;
            request.username = "Spam";
            request.deviceId = "d";
            client.SendRecord(ServerRoutes::Register, request);
        }
        client.Send(ServerRoutes::Ping, "p");
        // Answers come in request order: the registrations answered, then the ping.
        for (std::optional<PacketRes> reply = client.Next(); reply && reply->PacketType != ServerRoutes::Ping;
             reply = client.Next()) {
            EXPECT_EQ(reply->PacketType, ServerRoutes::Register);
            ++registered;
        }
    }
    EXPECT_EQ(registered, 4);
    TestClient other(server.Port(), "127.0.0.3");
    other.RegisterAndLogin("Other");
}

TEST(ConnectionLimits, AFloodIsReadAtItsRateWhileEveryoneElseIsServed) {
    TempFolder folder;
    ServerOptions options = FastOptions(folder.Path());
    options.connection.requestsPerSecond = 200;
    options.connection.requestBurst = 20;
    ServerHarness server(options);
    TestClient flooder(server.Port());
    flooder.RegisterAndLogin("Flooder");
    TestClient bystander(server.Port());
    bystander.RegisterAndLogin("Bystander", "device-2");

    constexpr int kRenames = 400;
    std::vector<std::uint8_t> flood;
    for (int i = 0; i < kRenames; ++i) {
        RenameUsername rename;
        rename.username = "Flood" + std::to_string(i);
        const auto frame = BuildRequestFrame(ServerRoutes::RenameUsername, flooder.ClientId(),
                                             Serialization::Serializer::ToJson(rename));
        flood.insert(flood.end(), frame.begin(), frame.end());
    }
    const auto start = Clock::now();
    flooder.SendRaw(flood);
    flooder.Send(ServerRoutes::Ping, "p");
    Clock::duration slowest{};
    std::optional<PacketRes> pong;
    while (!pong && Clock::now() - start < 20s) {
        const auto sent = Clock::now();
        bystander.RoundTrip();
        slowest = std::max(slowest, Clock::now() - sent);
        pong = flooder.Next(5ms);
    }
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->PacketType, ServerRoutes::Ping);
    // The flood was taken at about 200 a second after its burst; the bystander never waited on it.
    EXPECT_GE(Clock::now() - start, 1500ms);
    EXPECT_LT(slowest, 1000ms);
    EXPECT_EQ(flooder.Profile().username, "Flood" + std::to_string(kRenames - 1));
}

TEST(ConnectionLimits, AConnectionThatKeepsFloodingIsClosed) {
    TempFolder folder;
    ServerOptions options = FastOptions(folder.Path());
    options.connection.requestsPerSecond = 50;
    options.connection.requestBurst = 5;
    options.connection.floodTimeout = 500ms;
    ServerHarness server(options);
    TestClient flooder(server.Port());
    flooder.RegisterAndLogin("Flooder");
    TestClient bystander(server.Port());
    bystander.RegisterAndLogin("Bystander", "device-2");
    std::vector<std::uint8_t> flood;
    for (int i = 0; i < 2000; ++i) {
        const auto frame = BuildRequestFrame(ServerRoutes::Ping, flooder.ClientId(), "p");
        flood.insert(flood.end(), frame.begin(), frame.end());
    }
    flooder.SendRaw(flood);
    // At 50 a second the backlog would take 40 s; the server gives up on it after about half a second.
    EXPECT_TRUE(flooder.ClosedByServer(10s));
    bystander.RoundTrip();
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
