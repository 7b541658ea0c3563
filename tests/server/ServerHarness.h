#pragma once
// An in-process game server on an ephemeral loopback port, run on its own thread, and a small
// blocking client made of the shared frame code. Waits are for frames, with a time-out, never
// fixed sleeps.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <asio.hpp>

#include "server/GameContent.h"
#include "server/GameServer.h"
#include "shared/net/PacketContent.h"
#include "shared/net/PacketRes.h"
#include "shared/net/records/BattleRecords.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxServer::Testing {

using namespace std::chrono_literals;

// The content of the source tree, read once per test run.
const GameContent& SourceContent();

// A fresh folder under the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Options for fast tests: loopback, free port, no file port, quick ticks, no start delay.
ServerOptions FastOptions(const std::filesystem::path& dataDir);

class ServerHarness {
public:
    explicit ServerHarness(ServerOptions options, const GameContent& content = SourceContent());
    ~ServerHarness();

    std::uint16_t Port() const { return port_; }
    // Runs fn on the server's thread and waits for it.
    void OnServer(const std::function<void(GameServer&)>& fn);
    // Stops the server and its thread (also done by the destructor).
    void Stop();

private:
    asio::io_context io_;
    std::unique_ptr<GameServer> server_;
    std::thread thread_;
    std::uint16_t port_ = 0;
};

// Registered credentials.
struct Identity {
    std::string userId;
    std::string sessionId;
};

class TestClient {
public:
    // Connects from `from`, a loopback address (127.x.y.z), so tests can play several peers.
    explicit TestClient(std::uint16_t port, const char* from = "127.0.0.1");

    // Reads the greeting and keeps the client id it carries.
    std::int32_t ReadWelcome();
    std::int32_t ClientId() const { return clientId_; }

    void Send(CxShared::ServerRoutes route, std::string_view body);
    template <class T>
    void SendRecord(CxShared::ServerRoutes route, const T& record) {
        Send(route, CxShared::Serialization::Serializer::ToJson(record));
    }
    void SendRaw(std::span<const std::uint8_t> bytes);

    // The next frame, or nothing when none arrives in time (or the server closed the stream).
    std::optional<CxShared::PacketRes> Next(std::chrono::milliseconds timeout = 5s);
    // The next frame of that route, skipping ticks and battle events unless one of those is asked.
    CxShared::PacketRes Expect(CxShared::ServerRoutes route, std::chrono::milliseconds timeout = 5s);
    template <class T>
    T ExpectRecord(CxShared::ServerRoutes route) {
        return Expect(route).GetContent<T>();
    }
    // True when the server closes the connection within the time-out (frames before it are read).
    bool ClosedByServer(std::chrono::milliseconds timeout = 5s);
    // Sends a ping and waits for its answer: proves the connection still works and that every
    // reply to earlier requests has been read (answers come in request order).
    void RoundTrip();

    // Register with a device id, then log in; returns the identity.
    Identity RegisterAndLogin(const std::string& name = "Tester", const std::string& device = "device-1");
    CxShared::RegisterResponse Register(const std::string& name, const std::string& device);
    // Sends a login and returns the reply frame.
    CxShared::PacketRes Login(const Identity& identity, bool recovery = false, int fromIndex = 0,
                              const std::string& device = "device-1");
    CxShared::PlayerProfile Profile();

    bool Closed() const { return closed_; }
    // Closes the socket at once, unread frames and all: a link that dies.
    void Cut();
    // Frames Expect skipped (ticks and events while waiting for another route).
    std::vector<CxShared::PacketRes> skipped;

private:
    asio::io_context io_;
    asio::ip::tcp::socket socket_;
    std::vector<std::uint8_t> pending_;
    std::int32_t clientId_ = 0;
    bool closed_ = false;
};

}  // namespace Korvane::CxServer::Testing
