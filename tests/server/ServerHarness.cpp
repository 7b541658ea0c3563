/*
 * Runs a game server inside the test process and talks to it over real loopback sockets.
 * ServerHarness starts the server, then hands its io_context to a thread, so later access to the
 * server is posted to that context. TestClient has an io_context of its own that runs only while a
 * read waits: received bytes gather in pending_, Next cuts one frame at a time from them, and
 * Expect filters frames by route for calls such as Register, Login and Profile. Send puts the
 * client id into its frames, so ReadWelcome has to come before the first request.
 */
#include "tests/server/ServerHarness.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "shared/net/Frames.h"
#include "shared/net/Packet.h"
#include "shared/net/records/ProfileRecords.h"

namespace Korvane::CxServer::Testing {

using namespace CxShared;

const GameContent& SourceContent() {
    // Loaded on the first call and kept until the program ends, so the reference can be held by
    // any number of tests.
    static const GameContent content = GameContent::Load(std::filesystem::path(CX_SOURCE_DIR) / "assets");
    return content;
}

TempFolder::TempFolder() {
    // mkdtemp overwrites the six X's in place, so the pattern must be a writable string;
    // afterwards it holds the real folder name.
    std::string pattern = (std::filesystem::temp_directory_path() / "cx-server-test-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

ServerOptions FastOptions(const std::filesystem::path& dataDir) {
    ServerOptions options;
    options.host = "127.0.0.1";
    // Port 0 lets the system choose a free port; the harness asks the server for the real one
    // after Start.
    options.port = 0;
    options.serveFiles = false;
    options.dataDir = dataDir;
    options.tickInterval = 2ms;
    options.battleStartDelay = 0ms;
    options.matchWait = 0ms;
    options.secondReportWait = 300ms;
    options.validationWait = 300ms;
    // Every test client comes from 127.0.0.1.
    options.maxRegistrationsPerAddress = 1000;
    return options;
}

ServerHarness::ServerHarness(ServerOptions options, const GameContent& content) {
    server_ = std::make_unique<GameServer>(io_, std::move(options), content);
    // Start and Port run before the thread exists, so they cannot race with handlers. Start also
    // has to come before io_.run(), which returns as soon as the context has no work.
    server_->Start();
    port_ = server_->Port();
    thread_ = std::thread([this] { io_.run(); });
}

ServerHarness::~ServerHarness() {
    Stop();
}

// The posted handler may capture locals by reference because the caller blocks until the promise
// is set. An exception from fn is rethrown here by get(). Call it from a thread other than the
// server's and before Stop, since the wait ends only once io_ runs the handler.
void ServerHarness::OnServer(const std::function<void(GameServer&)>& fn) {
    std::promise<void> done;
    asio::post(io_, [&] {
        try {
            fn(*server_);
            done.set_value();
        } catch (...) {
            done.set_exception(std::current_exception());
        }
    });
    done.get_future().get();
}

void ServerHarness::Stop() {
    // After the first Stop the thread is no longer joinable, so the destructor's call does
    // nothing.
    if (!thread_.joinable())
        return;
    // The server is stopped on its own thread, where its handlers run. It is destroyed only after
    // the join, when none of them can still be running.
    asio::post(io_, [this] {
        server_->Stop();
        io_.stop();
    });
    thread_.join();
    server_.reset();
}

TestClient::TestClient(std::uint16_t port, const char* from) : socket_(io_) {
    socket_.open(asio::ip::tcp::v4());
    // Binding before connecting sets the source address the server sees; port 0 leaves the local
    // port to the system.
    socket_.bind(asio::ip::tcp::endpoint(asio::ip::make_address(from), 0));
    socket_.connect(asio::ip::tcp::endpoint(asio::ip::make_address("127.0.0.1"), port));
    socket_.set_option(asio::ip::tcp::no_delay(true));
}

std::int32_t TestClient::ReadWelcome() {
    const PacketRes welcome = Expect(ServerRoutes::Welcome);
    clientId_ = welcome.Id;
    return clientId_;
}

void TestClient::Send(ServerRoutes route, std::string_view body) {
    const std::vector<std::uint8_t> frame = BuildRequestFrame(route, clientId_, body);
    SendRaw(frame);
}

void TestClient::SendRaw(std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    // A write error is dropped, so sending on a dead link does not throw; later reads show the
    // closed connection.
    asio::write(socket_, asio::buffer(bytes.data(), bytes.size()), ec);
}

std::optional<PacketRes> TestClient::Next(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        // A frame is a 4-byte length in host byte order, then that many bytes. With length 10, 14
        // bytes must be pending; 10 go to Packet and 14 are erased. Buffered frames are served
        // before closed_ is checked, so those that came before a close are still delivered.
        if (pending_.size() >= 4) {
            std::int32_t length = 0;
            std::memcpy(&length, pending_.data(), 4);
            if (length > 0 && pending_.size() >= 4 + static_cast<std::size_t>(length)) {
                Packet packet(std::span(pending_.data() + 4, static_cast<std::size_t>(length)));
                pending_.erase(pending_.begin(), pending_.begin() + 4 + length);
                return packet.GetResultedPacketRes();
            }
        }
        if (closed_)
            return std::nullopt;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return std::nullopt;
        std::array<std::uint8_t, 65536> chunk{};
        std::size_t got = 0;
        // would_block marks a read whose handler has not run yet.
        std::error_code result = asio::error::would_block;
        socket_.async_read_some(asio::buffer(chunk), [&](std::error_code ec, std::size_t n) {
            result = ec;
            got = n;
        });
        // A context that ran out of work stays stopped, and run_for would return at once without
        // this restart.
        io_.restart();
        io_.run_for(deadline - now);
        if (result == asio::error::would_block) {
            // The handler refers to chunk, got and result on this stack frame, so it must finish
            // before the function returns. If the read completed just before the cancel, its bytes
            // are kept, or the next frame would start at the wrong place.
            socket_.cancel();
            io_.restart();
            io_.run();  // collect the cancelled read
            if (got > 0)
                pending_.insert(pending_.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
            return std::nullopt;
        }
        if (result) {
            closed_ = true;
            continue;
        }
        pending_.insert(pending_.end(), chunk.begin(), chunk.begin() + static_cast<long>(got));
    }
}

PacketRes TestClient::Expect(ServerRoutes route, std::chrono::milliseconds timeout) {
    // One deadline covers the whole wait, so a steady stream of ticks cannot prolong it.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        std::optional<PacketRes> frame = Next(std::max(left, 0ms));
        if (!frame) {
            ADD_FAILURE() << "no frame on route " << static_cast<int>(route) << " in time";
            throw std::runtime_error("no frame in time");
        }
        // Tested before the battle stream filter, so a wait for TimePacket or EventPacket gets
        // that frame instead of skipping it.
        if (frame->PacketType == route)
            return *frame;
        const bool battleStream =
            frame->PacketType == ServerRoutes::TimePacket || frame->PacketType == ServerRoutes::EventPacket;
        if (!battleStream) {
            ADD_FAILURE() << "expected route " << static_cast<int>(route) << ", got "
                          << static_cast<int>(frame->PacketType) << " " << frame->GetRaw().substr(0, 200);
            throw std::runtime_error("unexpected frame");
        }
        skipped.push_back(*frame);
    }
}

bool TestClient::ClosedByServer(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!closed_ && std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        // The time left is rounded down to whole milliseconds; the 1 ms floor makes Next really
        // read the socket instead of returning at once.
        Next(std::max(left, 1ms));
    }
    return closed_;
}

void TestClient::Cut() {
    std::error_code ignored;
    socket_.close(ignored);
    closed_ = true;
}

void TestClient::RoundTrip() {
    Send(ServerRoutes::Ping, "p");
    EXPECT_EQ(Expect(ServerRoutes::Ping).GetRaw(), "p");
}

RegisterResponse TestClient::Register(const std::string& name, const std::string& device) {
    RegisterRequest request;
    request.username = name;
    request.deviceId = device;
    SendRecord(ServerRoutes::Register, request);
    return ExpectRecord<RegisterResponse>(ServerRoutes::Register);
}

PacketRes TestClient::Login(const Identity& identity, bool recovery, int fromIndex,
                            const std::string& device) {
    LoginRequest request;
    request.userId = identity.userId;
    request.sessionId = identity.sessionId;
    request.deviceId = device;
    request.inGameRecovery = recovery;
    request.recoveryFromIndex = fromIndex;
    SendRecord(ServerRoutes::Login, request);
    return Expect(ServerRoutes::Login);
}

Identity TestClient::RegisterAndLogin(const std::string& name, const std::string& device) {
    // Id 0 means the greeting has not been read, so tests may also call ReadWelcome themselves
    // first.
    if (clientId_ == 0)
        ReadWelcome();
    const RegisterResponse registered = Register(name, device);
    Identity identity{registered.userId.value_or(""), registered.sessionId.value_or("")};
    const LoginResponse login = Login(identity, false, 0, device).GetContent<LoginResponse>();
    EXPECT_EQ(login.status, ResponseCode::Successfull);
    return identity;
}

PlayerProfile TestClient::Profile() {
    SendRecord(ServerRoutes::GetProfile, GetProfileRequest{});
    const auto response = ExpectRecord<GetProfileResponse>(ServerRoutes::GetProfile);
    EXPECT_EQ(response.request, ServerRoutes::GetProfile);
    return response.playerProfile.value_or(PlayerProfile{});
}

}  // namespace Korvane::CxServer::Testing
