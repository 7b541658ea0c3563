// The connection object end to end against the loopback server: connect, Welcome, sending with the
// logged copy masked, dispatch order, listeners, malformed frames, TLS failure and failed sends.

#include <gtest/gtest.h>

#include "NetCtrlTestSupport.h"
#include "shared/net/Frames.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxClient {
namespace {

using namespace Testing;
using CxShared::ServerRoutes;
using CxShared::Serialization::Serializer;

// The fixture is a base class, so each test gets a new server, engine and connection object, and
// its constructor resets the static NetCtrl state (ping values, recovery flag, handlers,
// listeners, buses) that an earlier test may have changed.
class NetCtrlTest : public ::testing::Test, public NetCtrlFixture {};

// Writes what runs into one journal, so the order of handler, listeners and bus shows.
struct JournalHandlers : IResponseHandlers {
    // A reference, not a copy: the test reads the same vector, which has to stay alive while
    // frames are dispatched to these handlers.
    std::vector<std::string>& journal;
    explicit JournalHandlers(std::vector<std::string>& j) : journal(j) {}
    void WelcomeReceived(const PacketRes& p) override {
        // The override adds a journal entry to the base handling rather than replacing it.
        IResponseHandlers::WelcomeReceived(p);
        journal.push_back("handler:Welcome");
    }
    void ProfileReceived(const PacketRes& p) override {
        journal.push_back("handler:GetProfile:" + p.GetRaw());
    }
    void TimeReceived(const PacketRes&) override { journal.push_back("handler:TimePacket"); }
    void PingResponseReceived(const PacketRes&) override { journal.push_back("handler:Ping"); }
};

TEST_F(NetCtrlTest, WelcomeGivesTheClientIdThatEveryFrameCarries) {
    auto server = Start();
    server->Send(ResponseFrame(ServerRoutes::Welcome, "{}", 42));
    // The id must have arrived before anything is sent, because the frames below are expected to
    // carry 42.
    ASSERT_TRUE(Pump([&] { return net->myId == 42; }));

    NetCtrl::SendString("{\"a\":1}", ServerRoutes::GetProfile, true);
    NetCtrl::SendString("{\"a\":1}", ServerRoutes::GetProfile, false);
    for (int i = 0; i < 2; ++i) {  // hasTimeout changes nothing
        auto req = server->ReadRequest();
        ASSERT_TRUE(req.has_value());
        EXPECT_EQ(req->PacketType, ServerRoutes::GetProfile);
        EXPECT_EQ(req->ClientId, 42);
        EXPECT_EQ(req->ContentRaw(), "{\"a\":1}");
    }
    // The log line joins the route name and the body with nothing between them.
    EXPECT_TRUE(Logged("[KLOG Log][NetCtrl] SEND: GetProfile{\"a\":1}"));
}

// The log shows a mask where the credentials are; the wire carries them unchanged.
TEST_F(NetCtrlTest, LoggedBodiesMaskCredentials) {
    auto server = Start();
    CxShared::LoginRequest login;
    login.userId = "user-7";
    login.sessionId = "secret-session-1234";
    login.deviceId = "device-1";
    const std::string loginBody = Serializer::ToJson(login);

    CxShared::LinkAccountRequestDTO link;
    link.data = CxShared::LinkedAccount{};
    link.data->email = "a@example.org";
    link.data->token = "provider-token-9";
    link.data->authCode = "auth-code-5";
    link.data->idToken = "id-token-3";
    const std::string linkBody = Serializer::ToJson(link);

    NetCtrl::SendString(loginBody, ServerRoutes::Login, true);
    NetCtrl::SendString(linkBody, ServerRoutes::LinkAccount, true);
    // A body that does not parse has no fields to mask one by one, so the check below is that none
    // of its text reaches the log.
    NetCtrl::SendString("{not json", ServerRoutes::Login, true);

    auto sentLogin = server->ReadRequest();
    auto sentLink = server->ReadRequest();
    ASSERT_TRUE(sentLogin && sentLink);
    EXPECT_EQ(sentLogin->ContentRaw(), loginBody);
    EXPECT_EQ(sentLink->ContentRaw(), linkBody);

    // All client log lines are joined into one text, so a secret is found whichever line it
    // slipped into.
    std::string all;
    for (const auto& l : lines)
        all += l + "\n";
    for (const char* secret :
         {"secret-session-1234", "provider-token-9", "auth-code-5", "id-token-3", "{not json"})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret;
    // Masking works per field: the key stays with *** as its value, while userId and email remain
    // readable. A log that dropped the whole body would fail here.
    EXPECT_NE(all.find("\"sessionId\":\"***\""), std::string::npos) << all;
    EXPECT_NE(all.find("\"userId\":\"user-7\""), std::string::npos);
    EXPECT_NE(all.find("\"idToken\":\"***\""), std::string::npos);
    EXPECT_NE(all.find("\"email\":\"a@example.org\""), std::string::npos);
}

TEST_F(NetCtrlTest, HandlerThenListenersThenBusInArrivalOrder) {
    std::vector<std::string> journal;
    // Set before Start, so that the Welcome frame is already journaled.
    NetCtrl::SetResponseHandlers(std::make_shared<JournalHandlers>(journal));
    // Only the addresses matter: they tell the owners of the listeners apart. The values are not
    // read.
    int owner1 = 0, owner2 = 0;
    NetCtrl::AddListenerToEvent(
        ServerRoutes::GetProfile,
        NetCtrl::RouteListener(&owner1, [&](const PacketRes&) { journal.push_back("listener1"); }));
    NetCtrl::AddListenerToEvent(
        ServerRoutes::GetProfile,
        NetCtrl::RouteListener(&owner2, [&](const PacketRes&) { journal.push_back("listener2"); }));
    NetCtrl::AddListenerToEvent(ServerRoutes::GetActiveTournamentLeaderboard,
                                NetCtrl::RouteListener(&owner1, [&](const PacketRes& p) {
                                    journal.push_back("listener45:" + p.GetRaw());
                                }));
    int bus = 0;
    NetCtrl::EventPublisherServerResponse().SubscribeToAll(NetCtrl::ServerResponseBus::ActionToAll(
        &bus, [&](KSystem::Events::EventSender sender, const ServerRoutes& r, const PacketRes&) {
            // The sender must be the TCP client currently in use; any other sender would show as
            // :? and break the comparison below.
            journal.push_back("bus:" + std::to_string(static_cast<int>(r)) +
                              (sender == NetCtrl::instance->tcp.get() ? ":client" : ":?"));
        }));

    auto server = Start();
    // Five frames go out as one block of bytes, so the client has to split them by itself and keep
    // their order.
    server->Send(Concat({ResponseFrame(ServerRoutes::Welcome, "{}", 3),
                         ResponseFrame(ServerRoutes::GetProfile, "p1", 0),
                         CxShared::BuildTimeFrame(CxShared::ResStatusCode::Successfull, 120.0, 0),
                         ResponseFrame(ServerRoutes::Ping, "", 0),
                         ResponseFrame(ServerRoutes::GetActiveTournamentLeaderboard, "t", 0)}));
    ASSERT_TRUE(Pump([&] { return journal.size() >= 10; }));
    // The number in a bus entry is the route's enum value, for example 4 for GetProfile. For each
    // frame the handler comes first, then the listeners in the order they were added, then the
    // bus. The leaderboard route, 45, has no handler entry, yet its listener and the bus still
    // run.
    EXPECT_EQ(journal, (std::vector<std::string>{"handler:Welcome", "bus:1:client", "handler:GetProfile:p1",
                                                 "listener1", "listener2", "bus:4:client",
                                                 "handler:TimePacket", "bus:3:client", "handler:Ping",
                                                 "bus:21:client", "listener45:t", "bus:45:client"}));
    // One "ReceivedPacket " line per handled frame, none for the time and ping frames or a route
    // without a handler.
    std::vector<std::string> received;
    for (const auto& l : lines)
        if (l.find("ReceivedPacket ") != std::string::npos)
            received.push_back(l);
    EXPECT_EQ(received, (std::vector<std::string>{"[KLOG Log][TCPClient] ReceivedPacket Welcome",
                                                  "[KLOG Log][TCPClient] ReceivedPacket GetProfile"}));
}

TEST_F(NetCtrlTest, ListenerRegistry) {
    std::vector<std::string> calls;
    int a = 0, b = 0, never = 0;
    auto listenerA = NetCtrl::RouteListener(&a, [&](const PacketRes&) { calls.push_back("a"); });
    auto listenerB = NetCtrl::RouteListener(&b, [&](const PacketRes&) { calls.push_back("b"); });
    // An empty packet is enough, since the listeners ignore it. CallCustomEvent runs them
    // directly, so this test never starts the connection.
    const PacketRes packet;

    NetCtrl::AddListenerToEvent(ServerRoutes::OpenChest, listenerA);
    NetCtrl::AddListenerToEvent(ServerRoutes::OpenChest, listenerB);
    // Removing a listener that was never added must leave the two registered ones alone, even
    // though the route has an entry.
    NetCtrl::RemoveListenerFromEvent(
        ServerRoutes::OpenChest,
        NetCtrl::RouteListener(&never, [&](const PacketRes&) { calls.push_back("never"); }));
    NetCtrl::RemoveListenerFromEvent(ServerRoutes::HarborEvent, listenerA);  // no entry: nothing
    NetCtrl::CallCustomEvent(ServerRoutes::OpenChest, packet);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));

    calls.clear();
    NetCtrl::RemoveListenerFromEvent(ServerRoutes::OpenChest, listenerA);
    NetCtrl::CallCustomEvent(ServerRoutes::OpenChest, packet);
    EXPECT_EQ(calls, (std::vector<std::string>{"b"}));

    // Added twice, removed once: still called once.
    calls.clear();
    // The count tells the possible behaviours apart: two adds and one removal give one call. If
    // duplicates were merged, or a removal took out every match, there would be none; if the
    // removal did nothing, there would be two.
    NetCtrl::AddListenerToEvent(ServerRoutes::ConsumeReward, listenerA);
    NetCtrl::AddListenerToEvent(ServerRoutes::ConsumeReward, listenerA);
    NetCtrl::RemoveListenerFromEvent(ServerRoutes::ConsumeReward, listenerA);
    NetCtrl::CallCustomEvent(ServerRoutes::ConsumeReward, packet);
    EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

// Listeners added before a recovery are still called on the new connection.
TEST_F(NetCtrlTest, ListenersSurviveAReconnect) {
    int owner = 0, heard = 0;
    NetCtrl::AddListenerToEvent(ServerRoutes::StartBattle,
                                NetCtrl::RouteListener(&owner, [&](const PacketRes&) { ++heard; }));
    auto first = Start();
    NetCtrl::TryNetworkRecovery();
    // Accepts the connection that the recovery makes. The frame goes out on this one, so a call to
    // the listener proves that it was carried over.
    auto second = ConnectionReady();
    second->Send(ResponseFrame(ServerRoutes::StartBattle, "{}", 0));
    ASSERT_TRUE(Pump([&] { return heard == 1; }));
}

// A frame that is not a server frame is reported and dropped; the frames after it still arrive.
TEST_F(NetCtrlTest, MalformedFrameIsDroppedWithAnError) {
    std::vector<std::string> journal;
    NetCtrl::SetResponseHandlers(std::make_shared<JournalHandlers>(journal));
    auto server = Start();
    CxShared::Packet broken;
    broken.Write(std::int32_t{4});        // GetProfile ...
    broken.Write(std::int32_t{200});      // ... status ...
    // 1 << 30 announces 1,073,741,824 units of text with nothing behind them, so the reader has to
    // check the count against the frame before using it.
    broken.Write(std::int32_t{1 << 30});  // ... and a string count far past the frame
    broken.WriteLength();
    // Both bad frames travel ahead of the good one in the same send. If the reader lost its place
    // after either, the text ok would never reach the handler.
    server->Send(Concat(
        {broken.ToArray(), Bytes{2, 0, 0, 0, 9, 9}, ResponseFrame(ServerRoutes::GetProfile, "ok", 0)}));
    ASSERT_TRUE(Pump([&] { return !journal.empty(); }));
    // Exactly one entry: the broken frame also names GetProfile, but must not reach the handler.
    EXPECT_EQ(journal, (std::vector<std::string>{"handler:GetProfile:ok"}));
    // Waited for separately, so the test does not depend on the error being logged before the good
    // frame is handled.
    ASSERT_TRUE(Pump([&] { return EngineLogged("Malformed frame dropped"); }));
}

TEST_F(NetCtrlTest, SendBeforeTheConnectCompletesStartsRecovery) {
    PendingListener stalled;
    session->settings.ServerPort = stalled.Port();  // the connect stays pending
    // Recovery is expected to find the holder by its tag and switch on its child. The child starts
    // inactive so that the change can be seen.
    auto overlay = runner.Engine().CreateObject("ConnectionLostHolder");
    overlay->SetTag("ConnectionLost");
    auto child = runner.Engine().CreateObject("Overlay", overlay.Get());
    child->SetActive(false);
    (void)net->StartTask(net->Run());
    // Keeps the first client at hand after net->tcp moves on, to check that it was closed and that
    // the new one is a different object.
    auto firstClient = net->tcp;
    NetCtrl::SendString("{}", ServerRoutes::GetProfile, true);
    // No engine step runs between the send and these four checks, so recovery has to start inside
    // SendString itself. Only the log lines are waited for.
    EXPECT_TRUE(NetCtrl::NetworkRecovery);
    EXPECT_TRUE(firstClient->IsClosed());
    EXPECT_NE(net->tcp, firstClient);  // a new client connects
    EXPECT_TRUE(child->ActiveSelf());
    ASSERT_TRUE(Pump([&] { return EngineLogged("Error sending data to server via TCP: "); }));
    EXPECT_TRUE(EngineLogged("Disconnected from server."));
}

// Registration, login and account linking go in clear only to this machine.
TEST_F(NetCtrlTest, CredentialsGoInClearOnlyToALoopbackHost) {
    auto server = Start();  // on 127.0.0.1
    NetCtrl::SendString("{}", ServerRoutes::Login, true);
    const auto login = server->ReadRequest();
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->PacketType, ServerRoutes::Login);
    // The settings name a host beyond this machine (as --server does): none of them is sent.
    session->settings.ServerIP = "203.0.113.7";
    for (ServerRoutes route : {ServerRoutes::Register, ServerRoutes::Login, ServerRoutes::LinkAccount}) {
        NetCtrl::SendString("{}", route, true);
    }
    // Serves as a marker: frames arrive in the order they were sent, so if Ping is the next one
    // read after the login, none of the three before it went out.
    NetCtrl::SendString("p", ServerRoutes::Ping, true);
    const auto next = server->ReadRequest();
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->PacketType, ServerRoutes::Ping);
    for (const char* route : {"Register", "Login", "LinkAccount"}) {
        const std::string refusal = std::string("Not sent: ") + route + " needs TLS";
        // Either log will do: the test fixes the wording of the refusal, not the log it is written
        // to.
        EXPECT_TRUE(Logged(refusal) || EngineLogged(refusal)) << route;
    }
}

// A write that fails when it completes (the server reset the connection) also starts recovery.
TEST_F(NetCtrlTest, FailedWriteStartsRecovery) {
    auto server = Start();
    auto first = net->tcp;
    server->Abort();
    // A write can still succeed locally just after the reset, so sending is repeated until one
    // fails. The comparison with first stops the sending once the client has been replaced, so the
    // new connection gets none of these frames.
    ASSERT_TRUE(Pump([&] {
        if (net->tcp == first)
            NetCtrl::SendString("{}", ServerRoutes::GetProfile, true);
        return NetCtrl::NetworkRecovery;
    }));
    EXPECT_TRUE(first->IsClosed());
    EXPECT_TRUE(EngineLogged("Error sending data to server via TCP: "));
    EXPECT_NE(ConnectionReady(), nullptr);  // and the client connects again
}

TEST_F(NetCtrlTest, SecondConnectionObjectDestroysItself) {
    auto other = runner.Engine().CreateObject("NetCtrl (2)");
    other->AddComponent<NetCtrl>();
    runner.Step();
    runner.Step();
    // The reference tests false once its object is destroyed, while NetCtrl::instance must still
    // be the first component.
    EXPECT_FALSE(other);
    EXPECT_EQ(NetCtrl::instance, net);
    EXPECT_TRUE(EngineLogged("NetCtrl Instance already exists, destroying object!"));
}

TEST_F(NetCtrlTest, ShutdownClosesAndForgets) {
    auto server = Start();
    // Set by hand, so that the check below shows Shutdown clearing the flag and not merely finding
    // it false.
    NetCtrl::NetworkRecovery = true;
    net->Shutdown();
    EXPECT_EQ(NetCtrl::instance, nullptr);
    EXPECT_FALSE(NetCtrl::NetworkRecovery);
    EXPECT_EQ(NetCtrl::EventPublisherNetworkState().ListenerCount(NetworkMessage::Disconnected), 0u);
    // Seen from the server, this shows that the socket was really closed and not just forgotten by
    // the client.
    EXPECT_TRUE(server->ReadsEndOfStream());
    runner.Step();
    EXPECT_EQ(runner.Engine().Find("NetCtrl"), nullptr);
}

// Not derived from NetCtrlFixture, because the fixture takes the certificate in its constructor.
// Each test builds its own fixture as a local, which is destroyed before the certificate member it
// points to.
class NetCtrlTlsTest : public ::testing::Test {
protected:
    TestCertificate certificate{"localhost"};
};

TEST_F(NetCtrlTlsTest, FailedHandshakePublishesRetryLoginThenDisconnected) {
    NetCtrlFixture f(&certificate);
    f.session->settings.UseSSL = true;
    // The certificate is issued for localhost and its file is trusted below, so the name is the
    // only thing that can fail.
    f.session->settings.ServerName = "other.example.org";
    f.session->settings.TrustedCertificatesFile = certificate.CertificateFile();
    std::vector<std::string> published;
    int owner = 0;
    for (auto m : {NetworkMessage::RetryLogin, NetworkMessage::Disconnected}) {
        // One subscription per message, with m captured by value so that each callback keeps its
        // own message. The shared vector then shows the order in which they were published.
        NetCtrl::EventPublisherNetworkState().Subscribe(
            m, NetCtrl::NetworkStateBus::Action(
                   &owner, [&published, m](KSystem::Events::EventSender s, const EmptyEventArgs&) {
                       published.push_back(
                           std::string(m == NetworkMessage::RetryLogin ? "RetryLogin:" : "Disconnected:") +
                           static_cast<const TypeSender*>(s)->name);
                   }));
    }
    (void)f.net->StartTask(f.net->Run());
    // Taken before the engine is pumped, so that the client of the failed handshake is the one
    // checked below.
    auto client = f.net->tcp;
    ASSERT_TRUE(f.Pump([&] { return published.size() == 2; }));
    EXPECT_EQ(published, (std::vector<std::string>{"RetryLogin:CxTcpClient", "Disconnected:CxTcpClient"}));
    EXPECT_TRUE(client->IsClosed());  // the Disconnected message closed it
    EXPECT_TRUE(
        f.Pump([&] { return f.EngineLogged("We have a problem in client SSL authentication process"); }));
    EXPECT_TRUE(f.EngineLogged("Certificate error: hostname mismatch"));
}

TEST_F(NetCtrlTlsTest, FramesOverTlsInCallOrder) {
    NetCtrlFixture f(&certificate);
    f.session->settings.UseSSL = true;
    // Matches the name in the certificate, unlike the test above, so the handshake can complete.
    f.session->settings.ServerName = "localhost";
    f.session->settings.TrustedCertificatesFile = certificate.CertificateFile();
    auto server = f.Start();
    // Both sends are made without waiting in between. The first frame read must hold the first
    // body, so the encrypted writes may not overtake each other.
    NetCtrl::SendString("first", ServerRoutes::GetProfile, true);
    NetCtrl::SendString("second", ServerRoutes::OpenChest, true);
    auto one = server->ReadRequest();
    auto two = server->ReadRequest();
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->ContentRaw(), "first");
    EXPECT_EQ(two->ContentRaw(), "second");
    EXPECT_EQ(two->PacketType, ServerRoutes::OpenChest);
}

}  // namespace
}  // namespace Korvane::CxClient
