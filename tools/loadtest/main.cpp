// loadtest: simulated players against a game server on this machine, over loopback only.
//
//   loadtest load  [--port N] [--tls-ca FILE] [--clients N] [--flooders N] [--seconds N]
//       N players (from many loopback source addresses) register, log in again on a new
//       connection (timed: connect, hand-shake, greeting, login), then ping, report commands,
//       play PVP battles against each other and chat in them, while the flooders rename without
//       pause. Reports latency percentiles and every player whose ping went unanswered for 5 s.
//   loadtest login [--port N] [--tls-ca FILE] [--runs N]
//       One player's full login (connect, hand-shake, greeting, login answer), N times in a row.
//   loadtest crash --server BIN --assets DIR [--tls-dir DIR] [--runs N] [--clients N]
//       Runs a server of its own, and N times: players report commands, the server is killed
//       (SIGKILL) at a random moment and started again; then every record must read back, hold
//       every change acknowledged more than the loss bound before the kill, and parse.
//
// Exit status 0 when every check held, 1 when one failed, 2 for bad arguments.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "shared/commands/CommandResult.h"
#include "shared/net/PacketContent.h"
#include "shared/net/records/BattleRecords.h"
#include "shared/net/records/ChatRecords.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/serialization/Serializer.h"
#include "tools/loadtest/LoadClient.h"
#include "tools/loadtest/Stats.h"

extern char** environ;

namespace Korvane::LoadTest {
namespace {

using namespace std::chrono_literals;
using namespace CxShared;
using Clock = std::chrono::steady_clock;
using Serialization::Serializer;

constexpr auto kPingTimeout = 5000ms;  // the client's own battle time-out
// Bounds each step by itself (socket writes, greeting, each answer), so a whole login may take
// several times this before it fails.
constexpr auto kStepTimeout = 10000ms;

struct Options {
    std::string mode;
    Target target;
    int clients = 500;
    // Counted within clients: with the defaults, players 0 to 9 flood and 10 to 499 play.
    int flooders = 10;
    int seconds = 20;
    int runs = 20;
    int lossBoundMs = 600;  // the server's save delay, its write and a loaded machine's slack
    std::string server;
    std::string assets;
    std::string tlsDir;
};

// Player i's source address: 127.1.x.y, a couple of players per address.
std::string SourceAddress(int i) {
    return fmt::format("127.1.{}.{}", i / 250, i % 250 + 1);
}

// What Register returns and Login sends back on a later connection. A value absent from the
// registration answer is an empty string.
struct Identity {
    std::string userId;
    std::string sessionId;
};

// Waits for the greeting before anything is sent, because the id in it goes into every later
// request frame. On a throw the unique_ptr closes the connection.
std::unique_ptr<LoadClient> Connect(const Target& target, SSL_CTX* tls, const std::string& from) {
    auto client = std::make_unique<LoadClient>(target, tls, from, kStepTimeout);
    const auto welcome = client->Await(ServerRoutes::Welcome, kStepTimeout);
    if (!welcome)
        throw std::runtime_error("no greeting");
    client->SetClientId(welcome->Id);
    return client;
}

// The device id is built from the name, and Login builds it the same way, so pass both the same
// name to present the same device.
Identity Register(LoadClient& client, const std::string& name) {
    RegisterRequest request;
    request.username = name;
    request.deviceId = "load-" + name;
    // The result of Send needs no check: a failed write marks the client closed, so Await soon
    // comes back empty and the throw below reports it.
    client.Send(ServerRoutes::Register, Serializer::ToJson(request));
    const auto reply = client.Await(ServerRoutes::Register, kStepTimeout);
    if (!reply)
        throw std::runtime_error("no registration answer");
    const auto answer = reply->GetContent<RegisterResponse>();
    return {answer.userId.value_or(""), answer.sessionId.value_or("")};
}

// Returns the whole answer because RunCrash reads the stored bio from its profile. A missing
// answer and any status but Successfull both throw.
LoginResponse Login(LoadClient& client, const Identity& identity, const std::string& name) {
    LoginRequest request;
    request.userId = identity.userId;
    request.sessionId = identity.sessionId;
    request.deviceId = "load-" + name;
    client.Send(ServerRoutes::Login, Serializer::ToJson(request));
    const auto reply = client.Await(ServerRoutes::Login, kStepTimeout);
    if (!reply)
        throw std::runtime_error("no login answer");
    LoginResponse answer = reply->GetContent<LoginResponse>();
    if (answer.status != ResponseCode::Successfull)
        throw std::runtime_error("login refused");
    return answer;
}

std::string BioCommand(const std::string& bio) {
    CommandResult report;
    report.Name = "UpdateBio";
    report.ClientStatus = CommandStatusCode::Succeeded;
    // JsonContent holds JSON text, not the bare string, so the bio is encoded first: seq 7 goes in
    // with quotes around it.
    report.JsonContent = nlohmann::json(bio).dump();
    return Serializer::ToJson(report);
}

// ---- load ----

struct LoadFigures {
    // All player threads write here at once: Samples locks itself and the counters are atomic.
    // RunLoad reads them after joining the threads.
    Samples fullLogin;
    Samples ping;
    // Each player adds to exactly one of ready and failed, so after the join they sum to the
    // number of clients.
    std::atomic<int> ready{0};
    std::atomic<int> failed{0};
    std::atomic<int> timedOut{0};
    // Counts players that saw a battle start, so two players in one battle add 2.
    std::atomic<int> battles{0};
    std::atomic<long> renames{0};
    std::atomic<long> commands{0};
    std::atomic<long> chats{0};
};

// Body of one player's thread: set up an account and a timed login, wait for the common start,
// then flood or play until end. Set-up errors are caught and counted here, because an exception
// leaving a thread would end the whole process.
void Player(const Options& o, SSL_CTX* tls, int index, bool flooder, LoadFigures& figures,
            Clock::time_point start, Clock::time_point end) {
    const std::string from = SourceAddress(index);
    const std::string name = fmt::format("Load{}", index);
    std::unique_ptr<LoadClient> client;
    try {
        Identity identity;
        {
            auto first = Connect(o.target, tls, from);
            identity = Register(*first, name);
        }
        // The first connection is closed by now, so the sample covers a fresh connect, greeting
        // and login but not the registration.
        const auto began = Clock::now();
        client = Connect(o.target, tls, from);
        Login(*client, identity, name);
        figures.fullLogin.Add(Clock::now() - began);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "player %d: %s\n", index, error.what());
        ++figures.failed;
        return;
    }
    ++figures.ready;
    // Early players wait here so that the load begins together; one that finishes its set-up after
    // start goes on at once.
    std::this_thread::sleep_until(start);
    if (flooder) {
        RenameUsername rename;
        // Flooders never read the answers, so renames counts frames written, not renames accepted.
        // They send no pings either and cannot end up in timedOut. The name cycles from Flood0 to
        // Flood99999.
        for (long n = 0; Clock::now() < end; ++n) {
            rename.username = fmt::format("Flood{}", n % 100000);
            if (!client->Send(ServerRoutes::RenameUsername, Serializer::ToJson(rename)))
                break;
            ++figures.renames;
        }
        return;
    }
    // Seeded with the index: players differ from each other, but each draws the same numbers in
    // every run.
    std::mt19937 random(static_cast<unsigned>(index));
    // Every other pair of players asks for a PVP battle at once: the server pairs them.
    const bool battler = index % 4 < 2;
    if (battler) {
        StartBattleRequest request;
        request.mode = GameMode::PVP;
        client->Send(ServerRoutes::StartBattle, Serializer::ToJson(request));
    }
    // The first command falls 0 to 1999 ms from now, which spreads the players out; after that
    // each waits at least 2 s between commands.
    auto nextCommand = Clock::now() + std::chrono::milliseconds(random() % 2000);
    auto nextChat = Clock::now() + 2s;
    // Set once and never cleared, so a player counts at most one battle and may chat from then
    // until the end.
    bool inBattle = false;
    while (Clock::now() < end) {
        const auto sent = Clock::now();
        client->Send(ServerRoutes::Ping, "p");
        std::optional<PacketRes> pong;
        // Other frames can arrive ahead of the pong. Each one uses up part of the same 5 s rather
        // than starting the wait anew.
        while (!pong && Clock::now() - sent < kPingTimeout) {
            auto frame = client->Next(
                std::chrono::duration_cast<std::chrono::milliseconds>(kPingTimeout - (Clock::now() - sent)));
            if (!frame)
                break;
            if (frame->PacketType == ServerRoutes::Ping)
                pong = frame;
            // Next removes the frame from the buffer, so a battle start has to be noticed here as
            // well as in the waiting loop further down.
            if (frame->PacketType == ServerRoutes::StartBattle && !inBattle) {
                inBattle = true;
                ++figures.battles;
            }
        }
        // Also reached when the server has closed the connection, since Next then returns nothing;
        // both cases count in timedOut and end this player.
        if (!pong) {
            ++figures.timedOut;
            std::fprintf(stderr, "player %d: ping unanswered for 5 s\n", index);
            return;
        }
        figures.ping.Add(Clock::now() - sent);
        if (Clock::now() >= nextCommand) {
            client->Send(ServerRoutes::ExecuteCommand, BioCommand(fmt::format("load {}", random() % 1000)));
            ++figures.commands;
            nextCommand = Clock::now() + 2s;
        }
        if (inBattle && Clock::now() >= nextChat) {
            SendChatLineRequest line;
            line.t = "good luck";
            client->Send(ServerRoutes::SendChat, Serializer::ToJson(line));
            ++figures.chats;
            nextChat = Clock::now() + 3s;
        }
        // Until the next ping, take what the server sends (ticks, events, answers).
        const auto nextPing = sent + 200ms;
        while (Clock::now() < nextPing) {
            // The cast rounds down; the added millisecond makes up for the lost fraction, so 7.6
            // ms left is passed as 8, not 7.
            auto frame = client->Next(
                std::chrono::duration_cast<std::chrono::milliseconds>(nextPing - Clock::now()) + 1ms);
            if (frame && frame->PacketType == ServerRoutes::StartBattle && !inBattle) {
                inBattle = true;
                ++figures.battles;
            }
            // On a closed connection Next returns at once, and this loop would spin until
            // nextPing. The next ping then goes unanswered and ends the player.
            if (client->Closed())
                break;
        }
    }
}

int RunLoad(const Options& o) {
    SSL_CTX* tls = o.target.tlsCa.empty() ? nullptr : LoadClient::MakeTlsContext(o.target.tlsCa);
    LoadFigures figures;
    // Players connect in the first part, all play together in the second.
    const auto setup = std::chrono::seconds(std::max(10, o.clients / 20));
    const auto start = Clock::now() + setup;
    const auto end = start + std::chrono::seconds(o.seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < o.clients; ++i) {
        // The threads hold references to o and figures, which is sound because they are joined
        // before this function returns. The first o.flooders indexes become flooders.
        threads.emplace_back(Player, std::cref(o), tls, i, i < o.flooders, std::ref(figures), start, end);
        // Spaces out the connection attempts: 500 players take at least a second to launch, well
        // inside the set-up time.
        std::this_thread::sleep_for(2ms);
    }
    for (std::thread& thread : threads)
        thread.join();
    // Freed only after the join, when no player can still open a connection with it.
    if (tls)
        SSL_CTX_free(tls);
    std::printf("players: %d (%d flooding), ready %d, failed %d, %s\n", o.clients, o.flooders,
                figures.ready.load(), figures.failed.load(), o.target.tlsCa.empty() ? "plain TCP" : "TLS");
    std::printf("full login (connect%s, greeting, login): %s\n",
                o.target.tlsCa.empty() ? "" : ", TLS hand-shake", figures.fullLogin.Report().c_str());
    std::printf("ping round trip while %d flood renames: %s\n", o.flooders, figures.ping.Report().c_str());
    std::printf(
        "renames sent by the flooders: %ld in %d s; commands %ld; battles joined %d; chat lines %ld\n",
        figures.renames.load(), o.seconds, figures.commands.load(), figures.battles.load(),
        figures.chats.load());
    std::printf("players whose ping went unanswered for 5 s: %d\n", figures.timedOut.load());
    // Only failed set-ups and unanswered pings decide the exit status. Slow percentiles, or no
    // battle at all, are just reported.
    return figures.failed == 0 && figures.timedOut == 0 ? 0 : 1;
}

// ---- login ----

int RunLogin(const Options& o) {
    SSL_CTX* tls = o.target.tlsCa.empty() ? nullptr : LoadClient::MakeTlsContext(o.target.tlsCa);
    // One account serves every run, so registration stays outside the timing. Any failure throws
    // through to main, and no partial figures are printed.
    Identity identity;
    {
        auto first = Connect(o.target, tls, SourceAddress(0));
        identity = Register(*first, "Timed");
    }
    Samples logins;
    for (int i = 0; i < o.runs; ++i) {
        const auto began = Clock::now();
        auto client = Connect(o.target, tls, SourceAddress(0));
        Login(*client, identity, "Timed");
        // The sample is taken before client goes out of scope, so closing the connection is not
        // timed. It does close before the next run, which leaves one connection open at a time.
        logins.Add(Clock::now() - began);
    }
    if (tls)
        SSL_CTX_free(tls);
    std::printf("full login one after another (connect%s, greeting, login): %s\n",
                o.target.tlsCa.empty() ? "" : ", TLS hand-shake", logins.Report().c_str());
    return 0;
}

// ---- crash ----

class ServerProcess {
public:
    ServerProcess(const Options& o, const std::filesystem::path& dataDir, std::uint16_t port,
                  const std::filesystem::path& log) {
        std::vector<std::string> args{
            o.server,         "--host",     "127.0.0.1",      "--port",   std::to_string(port),
            "--no-file-port", "--data-dir", dataDir.string(), "--assets", o.assets};
        if (!o.tlsDir.empty()) {
            args.insert(args.end(),
                        {"--tls-cert", o.tlsDir + "/server.pem", "--tls-key", o.tlsDir + "/server.key"});
        }
        // argv points into the strings of args, so it is built after the last insert; growing args
        // later could move them. The list must end with a null pointer.
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // Opened for appending because every restart in RunCrash uses the same log, and the output
        // of earlier servers has to survive.
        posix_spawn_file_actions_addopen(&files, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, o.server.c_str(), &files, nullptr, argv.data(), environ) != 0) {
            throw std::runtime_error("cannot start " + o.server);
        }
        posix_spawn_file_actions_destroy(&files);
    }
    ~ServerProcess() { Stop(SIGTERM); }
    // Returns only once the process has ended and been reaped, so a successor can take over its
    // port and data folder. Clearing pid_ makes a second call, such as the destructor's after a
    // kill, do nothing.
    void Stop(int signal) {
        if (pid_ <= 0)
            return;
        ::kill(pid_, signal);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// Binds to port 0 so that the kernel picks an unused loopback port, reads the choice back with
// getsockname, and closes the socket so that the server can bind it.
std::uint16_t FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A server just started refuses connections until it listens, so any failure of Connect is retried
// every 50 ms. After 30 s the latest error is passed on; the limit is checked between attempts, so
// the last one may run past it.
std::unique_ptr<LoadClient> ConnectWhenUp(const Target& target, SSL_CTX* tls, const std::string& from) {
    const auto giveUp = Clock::now() + 30s;
    for (;;) {
        try {
            return Connect(target, tls, from);
        } catch (const std::exception&) {
            if (Clock::now() > giveUp)
                throw;
            std::this_thread::sleep_for(50ms);
        }
    }
}

// One player's confirmed changes in one run, each with the time its answer arrived. A single
// thread appends, with rising numbers, so the first entry missing from disk is also the oldest
// loss.
struct Acknowledged {
    std::mutex mutex;
    std::vector<std::pair<long, Clock::time_point>> seqs;  // in order
};

// Registers the players once, then repeats a cycle: load the server with numbered bio changes,
// kill it, parse the files it left, restart it on the same data and log every player in. The
// number in the bio that comes back is compared with the changes the server had acknowledged.
int RunCrash(const Options& o) {
    // TLS in this mode follows --tls-dir, not --tls-ca: the clients trust its ca.pem, and the
    // server gets server.pem and server.key from the same folder.
    SSL_CTX* tls = o.tlsDir.empty() ? nullptr : LoadClient::MakeTlsContext(o.tlsDir + "/ca.pem");
    Target target = o.target;
    // mkdtemp writes the chosen name over the X's, so this must be a writable array.
    char pattern[] = "/tmp/loadtest-crash-XXXXXX";
    if (!::mkdtemp(pattern))
        throw std::runtime_error("mkdtemp failed");
    const std::filesystem::path folder = pattern;
    const std::filesystem::path data = folder / "data";
    std::mt19937 random(std::random_device{}());
    target.port = FreePort();
    auto server = std::make_unique<ServerProcess>(o, data, target.port, folder / "server.log");

    std::vector<Identity> identities(static_cast<std::size_t>(o.clients));
    // Carried across runs, so a number is never used twice and an old bio cannot pass for a newer
    // one. Starting at 1 leaves 0 to mean nothing stored. Each thread touches only its own
    // element.
    std::vector<long> nextSeq(identities.size(), 1);
    for (int i = 0; i < o.clients; ++i) {
        auto client = ConnectWhenUp(target, tls, SourceAddress(i));
        identities[static_cast<std::size_t>(i)] = Register(*client, fmt::format("Crash{}", i));
    }
    int failures = 0;
    double worstLossMs = 0;
    long acknowledged = 0;
    for (int run = 1; run <= o.runs; ++run) {
        std::vector<Acknowledged> acks(identities.size());
        std::atomic<bool> stop{false};
        std::vector<std::thread> threads;
        for (int i = 0; i < o.clients; ++i) {
            threads.emplace_back([&, i] {
                const auto at = static_cast<std::size_t>(i);
                std::mt19937 pause(static_cast<unsigned>(run * 1000 + i));
                try {
                    auto client = ConnectWhenUp(target, tls, SourceAddress(i));
                    Login(*client, identities[at], fmt::format("Crash{}", i));
                    while (!stop) {
                        const long seq = nextSeq[at]++;
                        client->Send(ServerRoutes::ExecuteCommand, BioCommand(fmt::format("seq {}", seq)));
                        // One change at a time: the next is sent only after this one is answered.
                        // A change cut off by the kill gets no entry, so its loss is not held
                        // against the server.
                        const auto reply = client->Await(ServerRoutes::ExecuteCommand, 3000ms);
                        if (!reply)
                            return;  // the server is gone
                        // A refused change uses up its number without being recorded; gaps in seqs
                        // are normal.
                        if (reply->GetContent<CommandResult>().ServerStatus != CommandStatusCode::Succeeded)
                            continue;
                        std::lock_guard lock(acks[at].mutex);
                        acks[at].seqs.emplace_back(seq, Clock::now());
                        std::this_thread::sleep_for(std::chrono::milliseconds(pause() % 3));
                    }
                } catch (const std::exception&) {
                }
            });
        }
        // The kill comes 300 to 1999 ms after the threads start, at a different point each run.
        std::this_thread::sleep_for(std::chrono::milliseconds(300 + random() % 1700));
        // Taken before the signal, so an answer noted after it gives a negative age and cannot
        // count as a loss.
        const auto killed = Clock::now();
        server->Stop(SIGKILL);
        // Set after the kill so that the load is still running when it strikes. Players waiting
        // for an answer leave when the connection drops, or after their 3 s.
        stop = true;
        for (std::thread& thread : threads)
            thread.join();

        // Every file in the folder reads as a whole record.
        int unreadable = 0;
        // Done while no server runs, so the files are exactly as the kill left them.
        for (const auto& entry : std::filesystem::directory_iterator(data / "accounts")) {
            if (entry.path().extension() != ".json")
                continue;
            std::ifstream file(entry.path());
            try {
                if (nlohmann::json::parse(file).is_discarded())
                    ++unreadable;
            } catch (const std::exception&) {
                ++unreadable;
            }
        }
        server = std::make_unique<ServerProcess>(o, data, target.port, folder / "server.log");
        int lost = 0;
        int missing = 0;
        for (int i = 0; i < o.clients; ++i) {
            const auto at = static_cast<std::size_t>(i);
            // Stays 0 when the bio does not start with the expected prefix; every change
            // acknowledged in this run then counts as not on disk.
            long onDisk = 0;
            try {
                auto client = ConnectWhenUp(target, tls, SourceAddress(i));
                const LoginResponse login = Login(*client, identities[at], fmt::format("Crash{}", i));
                const std::string bio = login.playerProfile ? login.playerProfile->bio.value_or("") : "";
                // The bio holds only the latest change, so seq 41 means everything up to 41 was
                // saved.
                if (bio.starts_with("seq "))
                    onDisk = std::stol(bio.substr(4));
            } catch (const std::exception& error) {
                std::fprintf(stderr, "run %d: player %d does not read back: %s\n", run, i, error.what());
                ++missing;
                continue;
            }
            std::lock_guard lock(acks[at].mutex);
            // With 41 on disk and 40 to 43 acknowledged, 42 is the first one missing. Acknowledged
            // 350 ms before the kill, it raises worstLossMs to 350 but is within the default bound
            // of 600; at 700 ms it would add to lost. Later entries are younger, so the loop stops
            // there and a player adds at most 1.
            for (const auto& [seq, when] : acks[at].seqs) {
                if (seq <= onDisk)
                    continue;
                // An acknowledged change not on disk: how long before the kill it was acknowledged.
                const double age = std::chrono::duration<double, std::milli>(killed - when).count();
                worstLossMs = std::max(worstLossMs, age);
                if (age > o.lossBoundMs)
                    ++lost;
                break;
            }
            // Players that did not read back were skipped above, so their changes are not in this
            // total.
            acknowledged += static_cast<long>(acks[at].seqs.size());
        }
        std::printf(
            "run %2d: killed after the load ran; unreadable files %d, records missing %d, changes lost "
            "beyond %d ms %d\n",
            run, unreadable, missing, o.lossBoundMs, lost);
        std::fflush(stdout);
        // A run counts once however many of its checks failed.
        if (unreadable || missing || lost)
            ++failures;
    }
    server->Stop(SIGTERM);
    if (tls)
        SSL_CTX_free(tls);
    std::printf(
        "%d runs, %d players, %ld changes acknowledged; oldest acknowledged change lost to a kill: %.1f ms "
        "before it; failed runs %d\n",
        o.runs, o.clients, acknowledged, worstLossMs, failures);
    // With an error code, a folder that cannot be removed neither throws nor changes the result.
    std::error_code ec;
    if (failures == 0)
        std::filesystem::remove_all(folder, ec);
    else
        std::printf("kept %s for a look\n", folder.c_str());
    return failures == 0 ? 0 : 1;
}

// Returns nothing for bad arguments, which main turns into the usage text and status 2. Options
// are read as name and value pairs after the mode, and a repeated one keeps its last value.
std::optional<Options> Parse(int argc, char** argv) {
    if (argc < 2)
        return std::nullopt;
    Options o;
    o.mode = argv[1];
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        const std::string value = argv[i + 1];
        if (name == "--port")
            o.target.port = static_cast<std::uint16_t>(std::stoi(value));
        else if (name == "--tls-ca")
            o.target.tlsCa = value;
        else if (name == "--clients")
            o.clients = std::stoi(value);
        else if (name == "--flooders")
            o.flooders = std::stoi(value);
        else if (name == "--seconds")
            o.seconds = std::stoi(value);
        else if (name == "--runs")
            o.runs = std::stoi(value);
        else if (name == "--loss-bound-ms")
            o.lossBoundMs = std::stoi(value);
        else if (name == "--server")
            o.server = value;
        else if (name == "--assets")
            o.assets = value;
        else if (name == "--tls-dir")
            o.tlsDir = value;
        else
            return std::nullopt;
    }
    // The loop above stops before a trailing name without a value; the odd count catches it here.
    // For "load --port" argc is 3, and (3 - 2) % 2 is 1.
    if ((argc - 2) % 2 != 0 || o.clients < 1 || o.clients > 2000 || o.seconds < 1 || o.seconds > 3600 ||
        o.runs < 1 || o.runs > 1000 || o.flooders < 0 || o.flooders > o.clients) {
        return std::nullopt;
    }
    // Only crash starts a server, so only it needs these two; the other modes accept and ignore
    // them.
    if (o.mode == "crash" && (o.server.empty() || o.assets.empty()))
        return std::nullopt;
    if (o.mode != "load" && o.mode != "crash" && o.mode != "login")
        return std::nullopt;
    return o;
}

}  // namespace
}  // namespace Korvane::LoadTest

int main(int argc, char** argv) {
    using namespace Korvane::LoadTest;
    const std::optional<Options> options = Parse(argc, argv);
    if (!options) {
        std::fputs(
            "usage: loadtest load [--port N] [--tls-ca FILE] [--clients N] [--flooders N] [--seconds N]\n"
            "       loadtest login [--port N] [--tls-ca FILE] [--runs N]\n"
            "       loadtest crash --server BIN --assets DIR [--tls-dir DIR] [--runs N] [--clients N]\n"
            "                      [--loss-bound-ms N]\n",
            stderr);
        return 2;
    }
    // Writing to a connection the server has closed would otherwise end the process. Plain sends
    // pass MSG_NOSIGNAL, but SSL_write has no such flag.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        if (options->mode == "login")
            return RunLogin(*options);
        // Parse lets three modes through and login is handled above, so anything but load is
        // crash.
        return options->mode == "load" ? RunLoad(*options) : RunCrash(*options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "loadtest: %s\n", error.what());
        return 1;
    }
}
