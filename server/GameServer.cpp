/*
 * Accepts game connections, passes each client's frames to the handler of their route, and ties
 * accounts to connections. A socket goes through Admit, becomes a Connection and is greeted; its
 * frames then run through OnFrame and FindRoute to a handler. The connection maps are filled in
 * Accept and emptied in OnClosed, while Bind keeps at most one connection for each user. These
 * maps have no lock, as the code relies on the single network thread. Settle books a finished
 * battle on the account.
 */
#include "server/GameServer.h"

#include <algorithm>
#include <array>

#include <sys/resource.h>

#include <stdexcept>
#include <system_error>

#include "server/ServerLog.h"
#include "server/TutorialProgress.h"
#include "server/battle/BattleRewards.h"
#include "shared/net/Frames.h"
#include "shared/net/records/LoginRecords.h"
#include "shared/rules/EnumText.h"
#include "shared/rules/PlayerProfileEx.h"

namespace Korvane::CxServer {

using namespace CxShared;
using Serialization::Serializer;

// battles_ receives a reference to this object while it is still being built, so its constructor
// may keep the reference but must not call through it.
GameServer::GameServer(asio::io_context& io, ServerOptions options, GameContent content)
    : io_(io),
      options_(std::move(options)),
      content_(std::move(content)),
      accounts_(io, options_.dataDir, options_.saveDelay),
      battles_(io, options_, *this),
      acceptor_(io),
      acceptRetry_(io) {
    // One of the two paths is enough to turn TLS on, so a half-given pair fails while loading
    // instead of leaving the port on plain TCP.
    if (!options_.tlsCertificate.empty() || !options_.tlsKey.empty()) {
        tls_.emplace(asio::ssl::context::tls_server);
        // With the older versions switched off, TLS 1.2 is the lowest one accepted.
        tls_->set_options(asio::ssl::context::default_workarounds | asio::ssl::context::no_sslv2 |
                          asio::ssl::context::no_sslv3 | asio::ssl::context::no_tlsv1 |
                          asio::ssl::context::no_tlsv1_1 | asio::ssl::context::single_dh_use);
        // Throws (std::system_error) when either file is missing or the key does not fit.
        tls_->use_certificate_chain_file(options_.tlsCertificate.string());
        tls_->use_private_key_file(options_.tlsKey.string(), asio::ssl::context::pem);
    }
}

// Covers an owner that did not call Stop; after an earlier Stop it does nothing.
GameServer::~GameServer() {
    Stop();
}

// Ping, Register and Login are the routes open before a login; OnFrame drops the others while the
// connection has no user. Null means that no handler exists. The table is static, so the returned
// pointer stays valid.
const GameServer::Route* GameServer::FindRoute(ServerRoutes route) {
    using R = ServerRoutes;
    static const std::array kRoutes{
        Route{R::Ping, false, &GameServer::OnPing},
        Route{R::Register, false, &GameServer::OnRegister},
        Route{R::Login, false, &GameServer::OnLogin},
        Route{R::RecoverHid, true, &GameServer::OnRecoverHid},
        Route{R::RenameUsername, true, &GameServer::OnRename},
        Route{R::LinkAccount, true, &GameServer::OnLinkAccount},
        Route{R::ClientLog, true, &GameServer::OnClientReport},
        Route{R::RateAndComment, true, &GameServer::OnClientReport},
        Route{R::DeveloperCommand, true, &GameServer::OnClientReport},
        Route{R::GetProfile, true, &GameServer::OnGetProfile},
        Route{R::GetOtherPlayersProfile, true, &GameServer::OnGetOtherProfile},
        Route{R::GetLeaderBoard, true, &GameServer::OnLeaderboard},
        Route{R::GetActiveTournamentLeaderboard, true, &GameServer::OnTournamentLeaderboard},
        Route{R::ExecuteCommand, true, &GameServer::OnExecuteCommand},
        Route{R::ExecuteCommandBatch, true, &GameServer::OnExecuteCommandBatch},
        Route{R::OpenChest, true, &GameServer::OnOpenChest},
        Route{R::UnconsumedRewards, true, &GameServer::OnUnconsumedRewards},
        Route{R::ConsumeReward, true, &GameServer::OnConsumeReward},
        Route{R::HarborUpdateMissionStates, true, &GameServer::OnHarborMissions},
        Route{R::BourseConfig, true, &GameServer::OnMarketPrices},
        Route{R::StartBattle, true, &GameServer::OnStartBattle},
        Route{R::DontStartBattle, true, &GameServer::OnDontStartBattle},
        Route{R::BattleEnd, true, &GameServer::OnBattleEnd},
        Route{R::EventPacket, true, &GameServer::OnBattleEvent},
        Route{R::BattleEmote, true, &GameServer::OnBattleEmote},
        Route{R::ValidateBattleResult, true, &GameServer::OnValidation},
        Route{R::SendChat, true, &GameServer::OnSendChat},
        Route{R::HarborEvent, true, &GameServer::OnHarborEvent},
        Route{R::UpdateChat, true, &GameServer::OnUpdateChat},
    };
    for (const Route& entry : kRoutes) {
        if (entry.route == route)
            return &entry;
    }
    return nullptr;
}

// Whether the client acts on a frame of this route. OnFrame asks only after FindRoute has found
// nothing, which leaves six routes of the list that matter there: Welcome, TimePacket, Restart,
// ReplaceId, UserNotFound and ServerCustomMessage.
bool GameServer::ClientHandles(ServerRoutes route) {
    using R = ServerRoutes;
    static constexpr std::array kHandled{
        R::Welcome,
        R::EventPacket,
        R::TimePacket,
        R::GetProfile,
        R::Login,
        R::Register,
        R::StartBattle,
        R::DontStartBattle,
        R::BattleEnd,
        R::ExecuteCommand,
        R::GetLeaderBoard,
        R::ValidateBattleResult,
        R::Ping,
        R::ExecuteCommandBatch,
        R::GetOtherPlayersProfile,
        R::Restart,
        R::ReplaceId,
        R::UserNotFound,
        R::ServerCustomMessage,
        R::OpenChest,
        R::UnconsumedRewards,
        R::HarborEvent,
        R::UpdateChat,
        R::ConsumeReward,
        R::HarborUpdateMissionStates,
        R::BourseConfig,
    };
    return std::find(kHandled.begin(), kHandled.end(), route) != kHandled.end();
}

void GameServer::Start() {
    try {
        // The host must be a literal IP address. A host name makes make_address throw, which is
        // reported below like a port that is taken.
        const asio::ip::tcp::endpoint endpoint(asio::ip::make_address(options_.host), options_.port);
        acceptor_.open(endpoint.protocol());
        // Lets a restarted server bind while old connections on the port are still in TIME_WAIT.
        acceptor_.set_option(asio::ip::tcp::acceptor::reuse_address(true));
        acceptor_.bind(endpoint);
        acceptor_.listen();
    } catch (const std::system_error& failure) {
        throw std::runtime_error(fmt::format("cannot open the game port {}:{}: {}", options_.host,
                                             options_.port, failure.code().message()));
    }
    // With port 0 in the options the system has chosen one, so the real port is asked for.
    port_ = acceptor_.local_endpoint().port();
    // Every connection holds a descriptor; records, the file port and the log need a few more.
    constexpr std::size_t kSpareDescriptors = 64;
    connectionCap_ = options_.maxConnections;
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // A limit of 1024 leaves 960 connections. A limit of 64 or less would leave none or wrap
        // below zero in the unsigned subtraction, so it counts as 1.
        const auto usable = limit.rlim_cur > kSpareDescriptors ? limit.rlim_cur - kSpareDescriptors : 1;
        connectionCap_ = std::min<std::size_t>(connectionCap_, usable);
    }
    ServerLog::Info("Game server listening on {}:{} ({}, at most {} connections)", options_.host, port_,
                    tls_ ? "TLS" : "plain TCP", connectionCap_);
    Accept();
}

void GameServer::Stop() {
    if (stopping_)
        return;
    // Set before anything is closed: the pending accept still completes, with an error, and this
    // flag keeps it from trying again.
    stopping_ = true;
    std::error_code ec;
    acceptor_.close(ec);
    acceptRetry_.cancel();
    // The closes below still reach battles_.Disconnected through OnClosed, so that call must be
    // allowed after StopAll.
    battles_.StopAll();
    // Closing calls back into OnClosed, which edits the map: close a copy.
    const auto connections = connections_;
    for (const auto& [id, connection] : connections)
        connection->Close("the server stops");
    connections_.clear();
    clientByUser_.clear();
    // Every change a client was told about is on disk before the stop returns.
    accounts_.Flush();
}

// Checks the limits but counts nothing: Accept raises the address's count after a true answer, and
// OnClosed lowers it and erases it at zero. The look-up by address creates a zero entry for a new
// one, which that count then uses.
bool GameServer::Admit(const asio::ip::address& address) {
    const char* refusal = nullptr;
    if (connections_.size() >= connectionCap_) {
        refusal = "too many connections";
    } else if (connectionsByAddress_[address] >= options_.maxConnectionsPerAddress) {
        refusal = "too many connections from the address";
    }
    if (!refusal)
        return true;
    // A flood of connections must not become a flood of log lines.
    if (refusedConnections_++ % 1000 == 0) {
        // The test uses the count before this refusal, so refusals 1, 1001, 2001 and so on are
        // logged.
        ServerLog::Info("Connection from {} refused: {} ({} refused so far)", address.to_string(), refusal,
                        refusedConnections_);
    }
    return false;
}

// A sliding window: each address keeps the times of its admitted registrations, oldest first. With
// a limit of 3 and a window of 60 minutes, registrations at minutes 0, 10 and 20 block a fourth
// until minute 60, when the first one leaves.
bool GameServer::AdmitRegistration(const asio::ip::address& address) {
    const auto now = std::chrono::steady_clock::now();
    // Forget the addresses whose registrations have all left the window.
    for (auto entry = registrationsByAddress_.begin(); entry != registrationsByAddress_.end();) {
        auto& times = entry->second;
        while (!times.empty() && now - times.front() >= options_.registrationWindow)
            times.pop_front();
        // erase returns the entry after the erased one, so the loop never steps from an iterator
        // that is gone.
        entry = times.empty() ? registrationsByAddress_.erase(entry) : std::next(entry);
    }
    auto& times = registrationsByAddress_[address];
    if (times.size() >= static_cast<std::size_t>(options_.maxRegistrationsPerAddress))
        return false;
    // Only admitted registrations are stored, so a refused try does not lengthen the wait.
    times.push_back(now);
    return true;
}

// One accept is pending at a time, and its completion starts the next. Each way out of the handler
// must therefore call Accept or arm the retry timer, unless the server is stopping; a path without
// either would end the accepting for good.
void GameServer::Accept() {
    acceptor_.async_accept([this](std::error_code ec, asio::ip::tcp::socket socket) {
        if (stopping_)
            return;
        if (ec) {
            // Out of descriptors or a similar passing trouble: try again a little later.
            ServerLog::Info("Accept failed: {}", ec.message());
            // An immediate retry would fail again at once and keep the thread spinning for as long
            // as the trouble lasts.
            acceptRetry_.expires_after(std::chrono::milliseconds(100));
            acceptRetry_.async_wait([this](std::error_code waitError) {
                if (!waitError && !stopping_ && acceptor_.is_open())
                    Accept();
            });
            return;
        }
        std::error_code peerError;
        // A client that has already hung up has no remote endpoint any more; it is dropped before
        // it is counted.
        const asio::ip::tcp::endpoint peer = socket.remote_endpoint(peerError);
        if (peerError || !Admit(peer.address())) {
            socket.close(peerError);
            if (acceptor_.is_open())
                Accept();
            return;
        }
        const std::int32_t clientId = nextClientId_++;
        // The handlers receive the connection as an argument. Capturing its shared_ptr would make
        // the connection own itself, and it would never be freed.
        Connection::Handlers handlers{
            [this](Connection& connection, PacketReq& frame) { OnFrame(connection, frame); },
            [this](Connection& connection) { OnClosed(connection); },
            // The greeting, once the stream is ready: the client takes its id from the frame's trailing id.
            [this](Connection& connection) {
                connection.Send(BuildResponseFrame(ServerRoutes::Welcome, ResStatusCode::Successfull,
                                                   content_.welcomeJson, connection.ClientId()));
            },
        };
        auto connection = std::make_shared<Connection>(std::move(socket), tls_ ? &*tls_ : nullptr, clientId,
                                                       options_.connection, std::move(handlers));
        // Entered and counted before Start, because a close from then on runs OnClosed, which
        // takes both back.
        connections_[clientId] = connection;
        ++connectionsByAddress_[peer.address()];
        ServerLog::Info("Connection {} from {}", clientId, connection->Peer());
        connection->Start();
        if (acceptor_.is_open())
            Accept();
    });
}

void GameServer::OnFrame(Connection& connection, PacketReq& frame) {
    // An id of 0 passes as well, since a client learns its own id only from the Welcome frame.
    if (frame.ClientId != 0 && frame.ClientId != connection.ClientId()) {
        ServerLog::Info("Connection {}: frame with client id {} dropped", connection.ClientId(),
                        frame.ClientId);
        return;
    }
    const Route* route = FindRoute(frame.PacketType);
    if (!route && ClientHandles(frame.PacketType)) {
        // A route only the server sends (the greeting, ticks, restart, ...): any answer on it would
        // be taken by the client as the real thing.
        ServerLog::Info("Connection {}: {} from a client dropped", connection.ClientId(),
                        EnumText(frame.PacketType));
        return;
    }
    if (!route) {
        ServerLog::Info("Connection {}: no route {}", connection.ClientId(),
                        static_cast<int>(frame.PacketType));
        ErrorResponse error;
        error.errorMessage = "unknown route";
        // The error can go out on the asked route only because ClientHandles has just said that
        // the client takes nothing on it.
        ReplyRecord(connection, frame.PacketType, error, ResStatusCode::NotFound);
        return;
    }
    if (route->needsLogin && connection.userId.empty()) {
        ServerLog::Info("Connection {}: {} before a login dropped", connection.ClientId(),
                        EnumText(frame.PacketType));
        return;
    }
    // An exception ends this frame only. The connection stays open, and what the handler changed
    // before it threw is not undone.
    try {
        (this->*(route->handler))(connection, frame);
    } catch (const std::exception& error) {
        // A body that does not read as its route's record: the client gets no answer on it.
        ServerLog::Info("Connection {}: {} refused: {}", connection.ClientId(), EnumText(frame.PacketType),
                        error.what());
    }
}

void GameServer::OnClosed(Connection& connection) {
    if (!connection.userId.empty()) {
        const auto bound = clientByUser_.find(connection.userId);
        // The binding may already name a newer connection of the same user, and then it must stay
        // and the user does not count as disconnected.
        if (bound != clientByUser_.end() && bound->second == connection.ClientId()) {
            clientByUser_.erase(bound);
            battles_.Disconnected(connection.userId);
        }
    }
    if (const auto counted = connectionsByAddress_.find(connection.PeerAddress());
        counted != connectionsByAddress_.end() && --counted->second == 0) {
        connectionsByAddress_.erase(counted);
    }
    // Keep the object alive until its own handler has returned.
    if (auto found = connections_.find(connection.ClientId()); found != connections_.end()) {
        // The map may hold the last reference to the connection whose callback is running now. The
        // posted empty handler holds another, which goes on a later turn of the io_context; it
        // must be posted before the erase.
        asio::post(io_, [keep = found->second] {});
        connections_.erase(found);
    }
}

void GameServer::Reply(Connection& connection, ServerRoutes route, ResStatusCode status,
                       std::string_view body) {
    if (route == ServerRoutes::TimePacket)
        return;  // never a body on the time route
    connection.Send(BuildResponseFrame(route, status, body, connection.ClientId()));
}

// The sender knows only an id, and the connection may have closed in the meantime: the frame is
// then dropped without an error.
void GameServer::SendFrame(std::int32_t clientId, std::vector<std::uint8_t> frame) {
    const auto found = connections_.find(clientId);
    if (found != connections_.end())
        found->second->Send(std::move(frame));
}

// For handlers that need a login. What it throws ends in OnFrame's catch, so the client gets no
// answer to that frame.
Account& GameServer::AccountOf(Connection& connection) {
    Account* account = accounts_.FindByUserId(connection.userId);
    if (!account)
        throw std::logic_error("the connection's account is gone");
    return *account;
}

// Makes the connection the user's only one: it leaves its former account, closes another
// connection of the new account, and is then entered itself. When user U moves from connection 5
// to 9, the entry for 5 is erased, 5 is closed, and U points to 9.
void GameServer::Bind(Connection& connection, const std::string& userId) {
    // A repeated login to the same account keeps the binding, the ping count and the battle as
    // they are.
    if (connection.userId == userId)
        return;
    if (!connection.userId.empty()) {
        // The connection changes account: it leaves the old one's binding.
        const auto old = clientByUser_.find(connection.userId);
        if (old != clientByUser_.end() && old->second == connection.ClientId()) {
            clientByUser_.erase(old);
            battles_.Disconnected(connection.userId);
        }
    }
    const auto previous = clientByUser_.find(userId);
    if (previous != clientByUser_.end() && previous->second != connection.ClientId()) {
        const auto other = connections_.find(previous->second);
        clientByUser_.erase(previous);
        // OnClosed reports a disconnect only for a connection with a user. With userId cleared it
        // stays silent, and the call after this block reports it once, even if the old connection
        // is no longer in the map.
        if (other != connections_.end()) {
            other->second->userId.clear();  // its close must not unbind the new connection
            other->second->Close("the account logged in on another connection");
        }
        // A running battle stops sending to the old connection; a recovery login attaches the new one.
        battles_.Disconnected(userId);
    }
    connection.userId = userId;
    connection.pingsSinceResult = -1;  // pings on it no longer prove another account's result
    clientByUser_[userId] = connection.ClientId();
}

// Works on a copy, so the account keeps its links. In the copy each linked account keeps its type
// and loses its other fields.
PlayerProfile GameServer::PublicProfile(PlayerProfile profile) {
    if (profile.linkedAccounts) {
        for (LinkedAccount& link : *profile.linkedAccounts)
            link = LinkedAccount{link.type, {}, {}, {}, {}, {}};
    }
    return profile;
}

// A deck id outside the list, such as -1, or 3 when there are three decks, leaves the profile's
// own selection. The choice is made on the copy, so it does not change the account.
std::optional<PlayerProfile> GameServer::BattleProfile(const std::string& userId, int deckId) {
    Account* account = accounts_.FindByUserId(userId);
    if (!account || !account->profile)
        return std::nullopt;
    PlayerProfile profile = PublicProfile(*account->profile);
    // The deck the player asked to play, when there is one.
    if (profile.decks && deckId >= 0 && deckId < static_cast<int>(profile.decks->size()))
        profile.selectedDeck = deckId;
    return profile;
}

PlayerProfile GameServer::BotProfile() {
    return content_.bot;
}

// Books one finished battle on the user's account and returns the reply for the client. In the
// tournament test below, the erase must stand before the mode: the other way round, a Tournament
// mode would skip it, and the mark would count the user's next battle as a tournament one.
BattleEndResponse GameServer::Settle(const std::string& userId, GameMode mode, BattleResult result,
                                     int gainedCrowns, int lostCrowns, bool againstBot) {
    Account* account = accounts_.FindByUserId(userId);
    if (!account || !account->profile) {
        // Without a profile there is nothing to book, so the reply carries no chest and no win or
        // loss.
        BattleEndResponse none;
        none.battleResult = BattleResult::Desynch;
        none.chestReward = ChestType::None;
        return none;
    }
    BattleEndResponse response = BattleRewardRules::Apply(*account->profile, content_.param, mode, result,
                                                          gainedCrowns, lostCrowns, againstBot);
    CountBattle(*account, mode, result);
    // A tournament battle against the bot is played as a bot battle: the request said what it was.
    if (tournamentBattles_.erase(userId) > 0 || mode == GameMode::Tournament)
        CountTournamentBattle(*account, result);
    // The tutorial gets the result from the reply, whereas the counters above get the one passed
    // in.
    TutorialProgress::BattleSettled(*account, content_.steps, mode, response.battleResult);
    // Sending the reply does not prove that the client has it, so it stays on the account as
    // undelivered. It is set before Save, so that it is in place when the account is handed over
    // for saving.
    account->undeliveredResult = response;
    accounts_.Save(*account);
    return response;
}

}  // namespace Korvane::CxServer
