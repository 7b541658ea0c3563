// The connection client against a real loopback server: frames in both directions over plain TCP
// and TLS, a stream fed byte by byte, a hostile length prefix, a server that dies mid-frame, the
// certificate and host-name checks, and the order of frames sent from several threads at once.

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "NetTestSupport.h"
#include "client/net/CxTcpClient.h"
#include "client/net/NetIo.h"
#include "engine/core/HeadlessRunner.h"
#include "shared/net/Frames.h"
#include "shared/net/Packet.h"
#include "shared/net/PacketRes.h"

namespace Korvane::CxClient {
namespace {

using namespace Testing;
using CxShared::ServerRoutes;

// What the client's hooks reported, from the I/O thread.
struct Observed {
    std::mutex mutex;
    std::condition_variable cv;
    std::vector<Bytes> frames;
    int authenticationFailures = 0;
    std::vector<std::string> writeFailures;

    // Also for conditions nobody notifies about (the stream becoming ready): waits in short slices.
    template <class P>
    bool WaitFor(P predicate) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::unique_lock lock(mutex);
        while (!predicate()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            cv.wait_for(lock, std::chrono::milliseconds(1));
        }
        return true;
    }
    std::size_t FrameCount() {
        std::lock_guard lock(mutex);
        return frames.size();
    }
};

class CxTcpClientTest : public ::testing::Test {
protected:
    std::shared_ptr<CxTcpClient> MakeClient(NetClientSettings settings) {
        CxTcpClient::Hooks hooks;
        hooks.frameReceived = [this](CxTcpClient::Self, Bytes payload) {
            std::lock_guard lock(seen.mutex);
            seen.frames.push_back(std::move(payload));
            seen.cv.notify_all();
        };
        hooks.authenticationFailed = [this](CxTcpClient::Self) {
            std::lock_guard lock(seen.mutex);
            ++seen.authenticationFailures;
            seen.cv.notify_all();
        };
        hooks.writeFailed = [this](CxTcpClient::Self, const std::string& e) {
            std::lock_guard lock(seen.mutex);
            seen.writeFailures.push_back(e);
            seen.cv.notify_all();
        };
        auto client = std::make_shared<CxTcpClient>(io->Context(), runner.Engine().Log(), settings, hooks);
        clients.push_back(client);
        return client;
    }
    static NetClientSettings Plain(const LoopbackServer& server) {
        NetClientSettings s;
        s.ServerIP = "127.0.0.1";
        s.ServerPort = server.Port();
        return s;
    }
    // Connects and waits until the stream is ready and the server holds the connection.
    std::shared_ptr<ServerConnection> Connected(const std::shared_ptr<CxTcpClient>& client,
                                                LoopbackServer& server) {
        client->Connect();
        auto connection = server.Accept();
        EXPECT_TRUE(connection != nullptr);
        EXPECT_TRUE(seen.WaitFor([&] { return client->IsStreamReady(); }));
        return connection;
    }
    std::string Body(std::size_t i) {
        std::lock_guard lock(seen.mutex);
        return CxShared::Packet(seen.frames.at(i)).GetResultedPacketRes().GetRaw();
    }
    void Logged(std::vector<std::string>& into) {
        runner.Engine().Log().MessageReceived.Subscribe(
            [&into](std::string_view m, std::string_view, Engine::LogType) { into.emplace_back(m); });
    }

    void TearDown() override {
        // The clients go before the I/O context: a socket must not outlive its context.
        for (auto& c : clients)
            c->Disconnect();
        clients.clear();
        io.reset();
    }

    Engine::HeadlessRunner runner;
    Observed seen;
    std::unique_ptr<NetIo> io = std::make_unique<NetIo>();
    std::vector<std::shared_ptr<CxTcpClient>> clients;
};

TEST_F(CxTcpClientTest, FramesArriveWholeWhateverTheStreamChunks) {
    LoopbackServer server;
    auto client = MakeClient(Plain(server));
    auto connection = Connected(client, server);

    // Two frames in one write, then one frame a byte per write.
    connection->Send(Concat(
        {ResponseFrame(ServerRoutes::GetProfile, "a", 1), ResponseFrame(ServerRoutes::Login, "b", 2)}));
    const Bytes slow = ResponseFrame(ServerRoutes::OpenChest, std::string(300, 'c'), 3);
    for (const std::uint8_t b : slow)
        connection->Send(Bytes{b});
    const Bytes big = ResponseFrame(ServerRoutes::Login, std::string(100000, 'd'), 4);  // many reads
    connection->Send(big);

    ASSERT_TRUE(seen.WaitFor([&] { return seen.frames.size() == 4; }));
    EXPECT_EQ(Body(0), "a");
    EXPECT_EQ(Body(1), "b");
    EXPECT_EQ(Body(2), std::string(300, 'c'));
    EXPECT_EQ(Body(3), std::string(100000, 'd'));
}

// A length far beyond any real frame closes the connection at once, without allocating for it:
// nothing after it is delivered, and the ping's failure starts the recovery.
TEST_F(CxTcpClientTest, OversizedLengthClosesTheConnection) {
    LoopbackServer server;
    auto client = MakeClient(Plain(server));
    std::vector<std::string> log;
    Logged(log);
    auto connection = Connected(client, server);

    CxShared::Packet hostile;
    hostile.Write(std::int32_t{0x7ffffff0});
    hostile.Write(std::string(64, 'h'));
    connection->Send(hostile.ToArray());

    ASSERT_TRUE(PumpUntil(runner.Engine(), [&] {
        for (const auto& line : log)
            if (line.find("Error receiving TCP data") != std::string::npos)
                return true;
        return false;
    }));
    EXPECT_TRUE(client->IsClosed());
    EXPECT_TRUE(connection->ReadsEndOfStream());
    EXPECT_EQ(seen.FrameCount(), 0u);
}

// A server that floods small frames faster than the main thread handles them: once the bound of
// waiting frames is reached the client stops reading, so the server's writes stall in the socket
// buffers instead of the client's memory growing; handling the frames lets reading go on.
TEST_F(CxTcpClientTest, AFloodStopsReadingUntilTheMainThreadCatchesUp) {
    LoopbackServer server;
    auto client = MakeClient(Plain(server));
    auto connection = Connected(client, server);

    Bytes block;
    for (int i = 0; i < 4096; ++i) {
        const Bytes tick = CxShared::BuildTimeFrame(CxShared::ResStatusCode::Successfull, 120.0 * i, 0);
        block.insert(block.end(), tick.begin(), tick.end());
    }
    std::atomic<std::size_t> written{0};
    std::atomic<bool> stop{false};
    std::thread flood([&] {
        try {
            while (!stop.load()) {
                connection->Send(block);
                written += block.size();
            }
        } catch (const std::exception&) {
            // the client reset the stream under a blocked write
        }
    });

    const std::size_t frameBytes =
        CxShared::BuildTimeFrame(CxShared::ResStatusCode::Successfull, 0, 0).size();
    const std::size_t mostPending =
        CxTcpClient::kMaxPendingFrames + CxTcpClient::dataBufferSize / frameBytes + 1;
    ASSERT_TRUE(seen.WaitFor([&] { return client->ReadingPaused(); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the flood goes on meanwhile
    EXPECT_TRUE(client->ReadingPaused());
    EXPECT_LE(seen.FrameCount(), mostPending);
    EXPECT_EQ(client->PendingFrames(), seen.FrameCount());
    // Only the socket buffers took more: far less than the half second of an unbounded reader.
    EXPECT_LT(written.load(), std::size_t{48} << 20);

    // The main thread handles what waited: reading resumes and the frames keep coming.
    const std::size_t before = seen.FrameCount();
    for (std::size_t i = 0; i < before; ++i)
        client->FrameHandled(frameBytes);
    EXPECT_TRUE(seen.WaitFor([&] { return seen.frames.size() > before; }));

    // Closing the client with unread bytes resets the stream, which ends a write blocked on it.
    stop = true;
    client->Disconnect();
    flood.join();
}

TEST_F(CxTcpClientTest, ServerClosingMidFrameDeliversNothingOfIt) {
    LoopbackServer server;
    auto client = MakeClient(Plain(server));
    auto connection = Connected(client, server);

    connection->Send(ResponseFrame(ServerRoutes::Welcome, "", 9));
    const Bytes cut = ResponseFrame(ServerRoutes::Login, std::string(2000, 'x'), 1);
    connection->Send(Bytes(cut.begin(), cut.begin() + 700));
    ASSERT_TRUE(seen.WaitFor([&] { return seen.frames.size() == 1; }));
    connection->Close();

    // A later frame on a fresh connection shows the I/O thread is alive and the half frame is gone.
    auto second = MakeClient(Plain(server));
    auto connection2 = Connected(second, server);
    connection2->Send(ResponseFrame(ServerRoutes::Ping, "", 0));
    ASSERT_TRUE(seen.WaitFor([&] { return seen.frames.size() == 2; }));
    EXPECT_EQ(CxShared::Packet(seen.frames[1]).GetResultedPacketRes().PacketType, ServerRoutes::Ping);
}

// Frames sent from several threads at once arrive whole, each thread's in its call order.
TEST_F(CxTcpClientTest, ConcurrentSendsKeepEachCallersOrder) {
    for (const bool tls : {false, true}) {
        TestCertificate certificate("localhost");
        LoopbackServer server(tls ? &certificate : nullptr);
        NetClientSettings settings = Plain(server);
        settings.UseSSL = tls;
        settings.ServerName = "localhost";
        settings.TrustedCertificatesFile = certificate.CertificateFile();
        auto client = MakeClient(settings);
        auto connection = Connected(client, server);

        constexpr int kThreads = 4, kFrames = 150;
        std::vector<std::thread> senders;
        std::atomic<int> failures{0};
        for (int t = 0; t < kThreads; ++t) {
            senders.emplace_back([&, t] {
                for (int i = 0; i < kFrames; ++i) {
                    // Sizes vary so that some writes take several socket writes.
                    const std::string body = std::to_string(t) + ":" + std::to_string(i) + ":" +
                                             std::string(static_cast<std::size_t>((i * 977) % 20000), 'z');
                    std::string error;
                    if (!client->SendData(CxShared::BuildRequestFrame(ServerRoutes::EventPacket, t, body),
                                          error))
                        ++failures;
                }
            });
        }
        for (auto& s : senders)
            s.join();
        EXPECT_EQ(failures.load(), 0);

        std::vector<int> next(kThreads, 0);
        for (int n = 0; n < kThreads * kFrames; ++n) {
            auto req = connection->ReadRequest();
            ASSERT_TRUE(req.has_value()) << "frame " << n << (tls ? " over TLS" : "");
            const std::string& body = req->ContentRaw();
            const int t = req->ClientId;
            ASSERT_GE(t, 0);
            ASSERT_LT(t, kThreads);
            const std::string head = std::to_string(t) + ":" + std::to_string(next[t]) + ":";
            ASSERT_EQ(body.substr(0, head.size()), head);
            EXPECT_EQ(body.size(), head.size() + static_cast<std::size_t>((next[t] * 977) % 20000));
            ++next[t];
        }
    }
}

TEST_F(CxTcpClientTest, TlsWithTheRightHostCarriesFramesBothWays) {
    TestCertificate certificate("localhost");
    LoopbackServer server(&certificate);
    NetClientSettings settings = Plain(server);
    settings.UseSSL = true;
    settings.ServerName = "localhost";
    settings.TrustedCertificatesFile = certificate.CertificateFile();
    auto client = MakeClient(settings);
    auto connection = Connected(client, server);

    std::string error;
    ASSERT_TRUE(client->SendData(CxShared::BuildRequestFrame(ServerRoutes::Ping, 5, "p"), error));
    auto req = connection->ReadRequest();
    ASSERT_TRUE(req.has_value());
    EXPECT_EQ(req->PacketType, ServerRoutes::Ping);
    EXPECT_EQ(req->ContentRaw(), "p");
    connection->Send(ResponseFrame(ServerRoutes::Ping, "", 0));
    ASSERT_TRUE(seen.WaitFor([&] { return seen.frames.size() == 1; }));
    EXPECT_EQ(seen.authenticationFailures, 0);
}

// A certificate for another host, or one nobody vouches for, fails the hand-shake: no read starts,
// nothing can be sent, and the failure is reported once.
TEST_F(CxTcpClientTest, TlsRefusesAWrongHostOrAnUntrustedCertificate) {
    struct Case {
        const char* serverName;
        bool trustTheCertificate;
        const char* logged;
    };
    for (const Case c : {Case{"game.example.org", true, "Certificate error: hostname mismatch"},
                         Case{"localhost", false, "Certificate error: self-signed certificate"},
                         // No host name set: the address connected to must be in the certificate.
                         Case{"", true, "Certificate error: IP address mismatch"}}) {
        TestCertificate certificate("localhost");
        LoopbackServer server(&certificate);
        NetClientSettings settings = Plain(server);
        settings.UseSSL = true;
        settings.ServerName = c.serverName;
        if (c.trustTheCertificate)
            settings.TrustedCertificatesFile = certificate.CertificateFile();
        std::vector<std::string> log;
        Logged(log);
        seen.authenticationFailures = 0;
        auto client = MakeClient(settings);
        client->Connect();
        ASSERT_TRUE(seen.WaitFor([&] { return seen.authenticationFailures == 1; })) << c.serverName;
        EXPECT_FALSE(client->IsStreamReady());
        std::string error;
        EXPECT_FALSE(client->SendData(CxShared::BuildRequestFrame(ServerRoutes::Ping, 0, "p"), error));
        ASSERT_TRUE(PumpUntil(runner.Engine(), [&] {
            for (const auto& line : log)
                if (line.rfind(c.logged, 0) == 0)
                    return true;
            return false;
        })) << c.logged;
        EXPECT_TRUE(seen.WaitFor([&] { return server.HandshakeFailures() == 1; }));
        runner.Engine().Log().MessageReceived.Clear();
    }
}

TEST_F(CxTcpClientTest, SendBeforeTheStreamIsReadyFailsAndAfterCloseIsDropped) {
    LoopbackServer server;
    auto client = MakeClient(Plain(server));
    std::string error;
    // Never connected: no socket, dropped silently.
    EXPECT_TRUE(client->SendData(CxShared::BuildRequestFrame(ServerRoutes::Ping, 0, "p"), error));
    EXPECT_TRUE(error.empty());

    // Connect started, stream not ready yet: the write cannot be started.
    PendingListener stalled;
    NetClientSettings unreachable = Plain(server);
    unreachable.ServerPort = stalled.Port();  // the connect stays pending
    auto pending = MakeClient(unreachable);
    pending->Connect();
    EXPECT_FALSE(pending->SendData(CxShared::BuildRequestFrame(ServerRoutes::Ping, 0, "p"), error));
    EXPECT_FALSE(error.empty());

    // Closed: dropped, nothing reaches the server.
    auto connection = Connected(client, server);
    client->Disconnect();
    error.clear();
    EXPECT_TRUE(client->SendData(CxShared::BuildRequestFrame(ServerRoutes::Ping, 0, "p"), error));
    EXPECT_TRUE(connection->ReadsEndOfStream());
}

TEST_F(CxTcpClientTest, ConnectErrorIsLogged) {
    std::uint16_t closedPort;
    {
        LoopbackServer server;
        closedPort = server.Port();
    }
    std::vector<std::string> log;
    Logged(log);
    NetClientSettings settings;
    settings.ServerPort = closedPort;
    auto client = MakeClient(settings);
    client->Connect();
    ASSERT_TRUE(PumpUntil(runner.Engine(), [&] {
        for (const auto& line : log)
            if (line.rfind("We faced socket exception: ", 0) == 0)
                return true;
        return false;
    }));
    EXPECT_EQ(log.at(0), "Trying to connect: 127.0.0.1");
    EXPECT_EQ(log.at(1), "Trying to connect: " + std::to_string(closedPort));
    EXPECT_FALSE(client->IsStreamReady());
}

}  // namespace
}  // namespace Korvane::CxClient
