// What a broken or hostile client can make the server do: close its own connection, with the
// server and every other session going on.

#include <gtest/gtest.h>

#include <cstring>

#include "shared/net/Frames.h"
#include "shared/net/records/HarborRecords.h"
#include "shared/net/records/LoginRecords.h"
#include "tests/server/ServerHarness.h"

namespace Korvane::CxServer::Testing {
namespace {

using namespace CxShared;

std::vector<std::uint8_t> Int32(std::int32_t value) {
    std::vector<std::uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

class HostileInputTest : public ::testing::Test {
protected:
    HostileInputTest() {
        ServerOptions options = FastOptions(folder.Path());
        options.connection.maxFrameBytes = 64 * 1024;
        server = std::make_unique<ServerHarness>(options);
        bystander = std::make_unique<TestClient>(server->Port());
        bystander->RegisterAndLogin("Bystander");
    }
    TempFolder folder;
    std::unique_ptr<ServerHarness> server;
    std::unique_ptr<TestClient> bystander;
};

TEST_F(HostileInputTest, BrokenFramesCloseOnlyTheirConnection) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<std::uint8_t> lyingString = Int32(12);
    for (std::int32_t v : {21, 0, 1 << 30}) {  // route, client id, a string count far past the frame
        const auto part = Int32(v);
        lyingString.insert(lyingString.end(), part.begin(), part.end());
    }
    std::vector<std::uint8_t> routeOnly = Int32(4);
    const auto ping = Int32(21);
    routeOnly.insert(routeOnly.end(), ping.begin(), ping.end());
    const std::vector<Case> cases{
        {"zero length", Int32(0)},
        {"negative length", Int32(-1)},
        {"length above the limit", Int32(64 * 1024 + 1)},
        {"largest length", Int32(0x7fffffff)},
        {"string count past the frame", lyingString},
        {"frame without body", routeOnly},
    };
    for (const Case& c : cases) {
        TestClient hostile(server->Port());
        hostile.ReadWelcome();
        hostile.SendRaw(c.bytes);
        EXPECT_TRUE(hostile.ClosedByServer()) << c.what;
    }
    bystander->RoundTrip();
    TestClient newcomer(server->Port());
    newcomer.RegisterAndLogin("Newcomer", "device-2");
    server->OnServer([](GameServer& game) { EXPECT_EQ(game.ConnectionCount(), 2u); });
}

TEST_F(HostileInputTest, UnknownRoutesAndUnreadableBodiesAreAnsweredOrIgnoredButNeverFatal) {
    TestClient client(server->Port());
    client.RegisterAndLogin();
    // A route the protocol does not have, and one it defines but never uses.
    for (int route : {99, 13, -7}) {
        client.Send(static_cast<ServerRoutes>(route), "{}");
        const PacketRes reply = client.Expect(static_cast<ServerRoutes>(route));
        EXPECT_EQ(reply.StatusCode, ResStatusCode::NotFound) << route;
        EXPECT_EQ(reply.GetContent<ErrorResponse>().errorMessage, "unknown route");
    }
    // Routes only the server sends: an answer would restart the client or start a second login.
    for (ServerRoutes serverOnly :
         {ServerRoutes::Welcome, ServerRoutes::TimePacket, ServerRoutes::Restart, ServerRoutes::ReplaceId,
          ServerRoutes::UserNotFound, ServerRoutes::ServerCustomMessage}) {
        client.Send(serverOnly, "{}");
    }
    // A route the client handles but this server does not serve gets no answer at all.
    HarborEventRequest harbor;
    client.SendRecord(ServerRoutes::HarborEvent, harbor);
    // Bodies that do not read as their route's record get no answer.
    client.Send(ServerRoutes::ExecuteCommand, "not json");
    client.Send(ServerRoutes::Login, "[1,2,3]");
    client.Send(ServerRoutes::StartBattle, R"({"deckId":"many"})");
    client.Send(ServerRoutes::Register, "");
    client.RoundTrip();
    EXPECT_EQ(client.Profile().username, "Tester");
}

TEST_F(HostileInputTest, FramesWithAnotherClientsIdAreDropped) {
    TestClient client(server->Port());
    client.RegisterAndLogin();
    client.SendRaw(BuildRequestFrame(ServerRoutes::Ping, bystander->ClientId(), "p"));
    client.SendRaw(BuildRequestFrame(ServerRoutes::Ping, client.ClientId() + 1000, "p"));
    client.RoundTrip();  // the only answer is to this ping
    const std::optional<PacketRes> extra = client.Next(50ms);
    EXPECT_FALSE(extra);
}

TEST_F(HostileInputTest, RegistrationsPerConnectionAreLimited) {
    TestClient client(server->Port());
    client.ReadWelcome();
    for (int i = 0; i < 3; ++i)
        client.Register("Spam", "d");
    RegisterRequest request;
    request.username = "Spam";
    client.SendRecord(ServerRoutes::Register, request);
    client.RoundTrip();  // no fourth account, and no answer to it
    server->OnServer([](GameServer& game) { EXPECT_EQ(game.Accounts().All().size(), 4u); });
}

TEST_F(HostileInputTest, AClientThatNeverReadsIsClosedInsteadOfBufferedWithoutEnd) {
    ServerOptions options = FastOptions(folder.Path());
    options.connection.maxQueuedWriteBytes = 256 * 1024;
    ServerHarness small(options);
    TestClient client(small.Port());
    const Identity identity = client.RegisterAndLogin();
    // Each login reply carries the whole configuration; never read them.
    LoginRequest login;
    login.userId = identity.userId;
    login.sessionId = identity.sessionId;
    const std::string body = Serialization::Serializer::ToJson(login);
    const std::vector<std::uint8_t> frame = BuildRequestFrame(ServerRoutes::Login, client.ClientId(), body);
    std::vector<std::uint8_t> many;
    for (int i = 0; i < 400; ++i)
        many.insert(many.end(), frame.begin(), frame.end());
    client.SendRaw(many);
    EXPECT_TRUE(client.ClosedByServer(10s));
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
