// The game port in TLS over real sockets, with the local test authority: the session runs as in
// clear; a client that checks the host name gets in for 127.0.0.1 and localhost only; one that
// does not trust the authority, or speaks plain TCP, gets nothing.

#include <gtest/gtest.h>

#include "shared/net/PacketContent.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/serialization/Serializer.h"
#include "tests/server/ServerHarness.h"
#include "tools/loadtest/LoadClient.h"

namespace Korvane::CxServer::Testing {
namespace {

using namespace CxShared;
using LoadTest::LoadClient;
using LoadTest::Target;

const std::filesystem::path kTls = CX_TEST_TLS_DIR;

class TlsTest : public ::testing::Test {
protected:
    TlsTest() {
        ServerOptions options = FastOptions(folder.Path());
        options.tlsCertificate = kTls / "server.pem";
        options.tlsKey = kTls / "server.key";
        options.connection.loginDeadline = 2s;
        server = std::make_unique<ServerHarness>(options);
        trusting = LoadClient::MakeTlsContext((kTls / "ca.pem").string());
    }
    ~TlsTest() override { SSL_CTX_free(trusting); }

    // To the server on 127.0.0.1, checking its certificate for `name`.
    Target To(const std::string& name) const { return Target{"127.0.0.1", server->Port(), "", name}; }

    TempFolder folder;
    std::unique_ptr<ServerHarness> server;
    SSL_CTX* trusting = nullptr;
};

TEST_F(TlsTest, TheSessionRunsOverTlsForTheCertificatesNames) {
    for (const char* host : {"127.0.0.1", "localhost"}) {
        LoadClient client(To(host), trusting, "127.0.0.1", 5s);
        const auto welcome = client.Await(ServerRoutes::Welcome, 5s);
        ASSERT_TRUE(welcome) << host;
        client.SetClientId(welcome->Id);
        RegisterRequest request;
        request.username = "Secure";
        request.deviceId = "device-1";
        client.Send(ServerRoutes::Register, Serialization::Serializer::ToJson(request));
        const auto registered = client.Await(ServerRoutes::Register, 5s);
        ASSERT_TRUE(registered) << host;
        const auto identity = registered->GetContent<RegisterResponse>();
        LoginRequest login;
        login.userId = identity.userId;
        login.sessionId = identity.sessionId;
        client.Send(ServerRoutes::Login, Serialization::Serializer::ToJson(login));
        const auto reply = client.Await(ServerRoutes::Login, 5s);
        ASSERT_TRUE(reply) << host;
        EXPECT_EQ(reply->GetContent<LoginResponse>().status, ResponseCode::Successfull) << host;
    }
}

TEST_F(TlsTest, AWrongNameOrAnUntrustedAuthorityFailsTheHandShake) {
    // The server's certificate does not name this host.
    EXPECT_THROW(LoadClient(To("game.example.org"), trusting, "127.0.0.1", 5s), std::runtime_error);
    EXPECT_THROW(LoadClient(To("127.0.0.2"), trusting, "127.0.0.1", 5s), std::runtime_error);
    // The system's store does not know the local authority.
    SSL_CTX* stranger = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_default_verify_paths(stranger);
    SSL_CTX_set_verify(stranger, SSL_VERIFY_PEER, nullptr);
    EXPECT_THROW(LoadClient(To("127.0.0.1"), stranger, "127.0.0.1", 5s), std::runtime_error);
    SSL_CTX_free(stranger);
    // The server goes on for a client that checks properly.
    LoadClient client(To("127.0.0.1"), trusting, "127.0.0.1", 5s);
    EXPECT_TRUE(client.Await(ServerRoutes::Welcome, 5s));
}

TEST_F(TlsTest, PlainTcpGetsNoGreetingAndIsClosed) {
    TestClient plain(server->Port());
    EXPECT_FALSE(plain.Next(500ms)) << "a greeting in clear";
    plain.Send(ServerRoutes::Ping, "p");
    EXPECT_TRUE(plain.ClosedByServer(5s));
}

}  // namespace
}  // namespace Korvane::CxServer::Testing
