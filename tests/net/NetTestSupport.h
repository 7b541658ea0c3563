#pragma once
// A real loopback game server for the connection's tests (an asio acceptor on an ephemeral port,
// plain TCP or TLS with a certificate made at test time) and helpers to pump the client's engine.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/ssl.hpp>

#include "engine/core/GameEngine.h"
#include "shared/net/PacketReq.h"

namespace Korvane::CxClient::Testing {

using Bytes = std::vector<std::uint8_t>;

// A self-signed certificate (its own CA) for the DNS name, with its key, as PEM files in a
// temporary folder removed with the object.
class TestCertificate {
public:
    explicit TestCertificate(const std::string& dnsName);
    ~TestCertificate();
    TestCertificate(const TestCertificate&) = delete;
    TestCertificate& operator=(const TestCertificate&) = delete;

    std::string CertificateFile() const { return (folder_ / "cert.pem").string(); }
    std::string KeyFile() const { return (folder_ / "key.pem").string(); }

private:
    std::filesystem::path folder_;
};

// One accepted connection, driven synchronously from the test thread. Every blocking read gives up
// after a few seconds (the socket's receive time-out), so a fault fails the test instead of hanging.
class ServerConnection {
public:
    // Takes the accepted socket over onto an I/O context of its own, so that every read can be
    // bounded by running that context for a while.
    ServerConnection(asio::ip::tcp::socket accepted, asio::ssl::context* tls);
    ~ServerConnection();

    // Writes the bytes as they are (whole frames, parts of frames, anything).
    void Send(const Bytes& bytes);
    // Reads one client frame; nullopt when the stream ends or times out first.
    std::optional<CxShared::PacketReq> ReadRequest();
    // Reads the raw payload of one frame.
    std::optional<Bytes> ReadPayload();
    // True when the client closed the stream (or it failed) before sending anything more.
    bool ReadsEndOfStream();
    void Close();
    // Closes with a reset (no orderly shutdown): the client's next writes fail.
    void Abort();

private:
    std::size_t ReadSome(std::uint8_t* data, std::size_t size, asio::error_code& error);
    bool ReadExactly(std::uint8_t* data, std::size_t size);

    asio::io_context io_;
    asio::ip::tcp::socket socket_;
    std::unique_ptr<asio::ssl::stream<asio::ip::tcp::socket&>> tls_;
    bool ok_ = true;
};

class LoopbackServer {
public:
    // Plain TCP, or TLS with the certificate when given.
    explicit LoopbackServer(const TestCertificate* certificate = nullptr);
    ~LoopbackServer();

    std::uint16_t Port() const { return port_; }
    // The next accepted connection (TLS hand-shake done); null after a few seconds without one,
    // or when the hand-shake failed.
    std::shared_ptr<ServerConnection> Accept();
    int HandshakeFailures() const;

private:
    void AcceptLoop();

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::optional<asio::ssl::context> tls_;
    std::uint16_t port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    std::deque<std::shared_ptr<ServerConnection>> accepted_;
    int handshakeFailures_ = 0;
    bool stopping_ = false;
};

// A loopback port whose connects stay pending: a listener whose accept queue one connection fills.
// Tests that need a connect that never completes use it; no traffic leaves the machine.
class PendingListener {
public:
    PendingListener();
    ~PendingListener();
    PendingListener(const PendingListener&) = delete;
    PendingListener& operator=(const PendingListener&) = delete;
    std::uint16_t Port() const { return port_; }

private:
    int listener_ = -1;
    int filler_ = -1;
    std::uint16_t port_ = 0;
};

// Runs engine frames without moving its clock until the condition holds; false after a few seconds
// of real time (a guard against hangs, not a timed assertion).
bool PumpUntil(Engine::GameEngine& engine, const std::function<bool()>& condition);

// Response frame bytes for the loopback server.
Bytes ResponseFrame(CxShared::ServerRoutes route, const std::string& body, std::int32_t id = 0);
Bytes Concat(std::initializer_list<Bytes> parts);

}  // namespace Korvane::CxClient::Testing
