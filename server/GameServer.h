#pragma once
// The game server: accepts connections (plain TCP or TLS) under its caps, greets each with its
// client id, and answers every route the client speaks. All of it (connections, routes, battles)
// runs on the thread that runs the io_context; only the record files are written by the account
// store's writer thread.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include <asio.hpp>
#include <asio/ssl.hpp>

#include "server/AccountStore.h"
#include "server/Connection.h"
#include "server/GameContent.h"
#include "server/ServerOptions.h"
#include "server/battle/BattleHost.h"
#include "server/battle/BattleService.h"
#include "shared/commands/CommandResponse.h"
#include "shared/model/profile/ProfileDailyTaskData.h"
#include "shared/net/PacketContent.h"
#include "shared/net/PacketReq.h"
#include "shared/net/ResStatusCode.h"
#include "shared/net/ServerRoutes.h"
#include "shared/net/records/RewardRecords.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared {
struct CommandResult;
struct RewardEntry;
struct UnconsumedReward;
}  // namespace Korvane::CxShared

namespace Korvane::CxServer {

class GameServer final : public BattleHost {
public:
    // Reads the accounts of the data folder. Throws when the folder cannot be used.
    GameServer(asio::io_context& io, ServerOptions options, GameContent content);
    ~GameServer() override;

    // Binds the game port and starts accepting; throws std::system_error when it cannot bind.
    void Start();
    // Closes the listener, every connection and every battle.
    void Stop();

    std::uint16_t Port() const { return port_; }
    const ServerOptions& Options() const { return options_; }
    const GameContent& Content() const { return content_; }
    AccountStore& Accounts() { return accounts_; }
    BattleService& Battles() { return battles_; }
    std::size_t ConnectionCount() const { return connections_.size(); }
    // The most connections held at once: the option, kept below the descriptor limit.
    std::size_t ConnectionCap() const { return connectionCap_; }

    // BattleHost
    void SendFrame(std::int32_t clientId, std::vector<std::uint8_t> frame) override;
    std::optional<CxShared::PlayerProfile> BattleProfile(const std::string& userId, int deckId) override;
    CxShared::PlayerProfile BotProfile() override;
    void BattleBegun(const std::string& userId, CxShared::GameMode mode) override;
    const CxShared::GameParam& Param() const override { return content_.param; }
    CxShared::BattleEndResponse Settle(const std::string& userId, CxShared::GameMode mode,
                                       CxShared::BattleResult result, int gainedCrowns, int lostCrowns,
                                       bool againstBot) override;
    void SendResult(const std::string& userId, std::int32_t clientId,
                    const CxShared::BattleEndResponse& response) override;

    // An entry of the record's unconsumed rewards as the client lists it (its package is the reason).
    static CxShared::UnconsumedReward AsUnconsumed(const CxShared::RewardEntry& entry);

    // A record as other players may see it: linked accounts keep only their kind.
    static CxShared::PlayerProfile PublicProfile(CxShared::PlayerProfile profile);

private:
    using Handler = void (GameServer::*)(Connection&, const CxShared::PacketReq&);
    struct Route {
        CxShared::ServerRoutes route;
        bool needsLogin;
        Handler handler;
    };
    static const Route* FindRoute(CxShared::ServerRoutes route);
    // Whether the client has a handler for frames of this route.
    static bool ClientHandles(CxShared::ServerRoutes route);

    void Accept();
    // Whether a new connection from the address stays under the caps (logs the refusals).
    bool Admit(const asio::ip::address& address);
    // Whether the address may register one more account now; counts it when it may.
    bool AdmitRegistration(const asio::ip::address& address);
    void OnFrame(Connection& connection, CxShared::PacketReq& frame);
    void OnClosed(Connection& connection);

    void Reply(Connection& connection, CxShared::ServerRoutes route, CxShared::ResStatusCode status,
               std::string_view body);
    template <class T>
    void ReplyRecord(Connection& connection, CxShared::ServerRoutes route, const T& record,
                     CxShared::ResStatusCode status = CxShared::ResStatusCode::Successfull) {
        Reply(connection, route, status, CxShared::Serialization::Serializer::ToJson(record));
    }
    // The account the connection logged in to; the routes that need one are only called with it.
    Account& AccountOf(Connection& connection);
    // Makes the connection the account's only one; an older connection of the account is closed.
    void Bind(Connection& connection, const std::string& userId);
    // Runs one reported command on the account's record and fills in the server's status.
    CxShared::CommandResponse RunReported(Account& account, CxShared::CommandResult& report);
    void SendLoginReply(Connection& connection, Account& account);
    // Stores a new account and answers the registration once it is on disk.
    void AddAccount(Connection& connection, Account account, const std::string& hid,
                    const std::string& userId, const std::string& sessionId);

    // What the server does by itself on what it sees (features/ProgressRoutes.cpp).
    // Brings the record up to the server's clock: the day's tasks, voyages past their events.
    // True when the record changed.
    bool CatchUp(Account& account);
    // Gives the day's daily tasks when the record's are older; true when the record changed.
    bool StartPlayerDay(Account& account);
    bool AdvanceVoyages(Account& account);  // features/HarborRoutes.cpp
    // The running tournament entered, an ended one settled first (features/TournamentRoutes.cpp).
    bool EnterTournament(Account& account);
    // Pays every record of the ended occurrence by rank and moves them on.
    void SettleTournament(const std::string& id);
    void CountTournamentBattle(Account& account, CxShared::BattleResult result);
    bool GrantOffers(Account& account);
    bool CountTaskProgress(Account& account, CxShared::DailyTaskType type);  // true: the record changed
    void CountBattle(Account& account, CxShared::GameMode mode, CxShared::BattleResult result);
    // The server's own verdict on a report it does not run (a task the client says it has done).
    std::optional<CxShared::CommandStatusCode> JudgeOnServer(Account& account,
                                                             const CxShared::CommandResult& report);
    // After a reported command succeeded: a claimed chest prize is opened, task actions counted.
    void AfterReported(Connection& connection, Account& account, const CxShared::CommandResult& report,
                       const CxShared::CommandResponse& response);
    CxShared::GiveRewardsResponseOLD OpenTaskChest(Account& account,
                                                   const CxShared::GiveRewardsRequest& request);
    // A pack bought in the stand-in store: its prizes queued, answered on the consume route
    // (features/OfferStore.cpp).
    void BuyOffer(Connection& connection, Account& account, const CxShared::GiveRewardsRequest& request);

    // A settled result the player's client may not have (routes/BattleRoutes.cpp): written to the
    // connection, which then counts pings as proof; sent again after a login until proven.
    void SendResultOn(Connection& connection, const CxShared::BattleEndResponse& response);
    void DeliverUndeliveredResult(Connection& connection, Account& account);
    void CountResultPing(Connection& connection);

    // Routes; account and session (AccountRoutes.cpp).
    void OnPing(Connection&, const CxShared::PacketReq&);
    void OnRegister(Connection&, const CxShared::PacketReq&);
    void OnLogin(Connection&, const CxShared::PacketReq&);
    void OnRecoverHid(Connection&, const CxShared::PacketReq&);
    void OnRename(Connection&, const CxShared::PacketReq&);
    void OnLinkAccount(Connection&, const CxShared::PacketReq&);
    void OnClientReport(Connection&, const CxShared::PacketReq&);  // logs, ratings, developer commands
    // Profile reads, commands and rewards (ProfileRoutes.cpp).
    void OnGetProfile(Connection&, const CxShared::PacketReq&);
    void OnGetOtherProfile(Connection&, const CxShared::PacketReq&);
    void OnLeaderboard(Connection&, const CxShared::PacketReq&);
    void OnExecuteCommand(Connection&, const CxShared::PacketReq&);
    void OnExecuteCommandBatch(Connection&, const CxShared::PacketReq&);
    void OnOpenChest(Connection&, const CxShared::PacketReq&);
    void OnUnconsumedRewards(Connection&, const CxShared::PacketReq&);
    void OnConsumeReward(Connection&, const CxShared::PacketReq&);
    void OnHarborMissions(Connection&, const CxShared::PacketReq&);
    void OnTournamentLeaderboard(Connection&, const CxShared::PacketReq&);
    void OnMarketPrices(Connection&, const CxShared::PacketReq&);
    void OnHarborEvent(Connection&, const CxShared::PacketReq&);
    // Battles (BattleRoutes.cpp).
    void OnStartBattle(Connection&, const CxShared::PacketReq&);
    void OnDontStartBattle(Connection&, const CxShared::PacketReq&);
    void OnBattleEnd(Connection&, const CxShared::PacketReq&);
    void OnBattleEvent(Connection&, const CxShared::PacketReq&);
    void OnBattleEmote(Connection&, const CxShared::PacketReq&);
    void OnValidation(Connection&, const CxShared::PacketReq&);
    void OnSendChat(Connection&, const CxShared::PacketReq&);
    void OnUpdateChat(Connection&, const CxShared::PacketReq&);

    asio::io_context& io_;
    ServerOptions options_;
    GameContent content_;
    AccountStore accounts_;
    BattleService battles_;
    std::optional<asio::ssl::context> tls_;
    asio::ip::tcp::acceptor acceptor_;
    asio::steady_timer acceptRetry_;
    std::uint16_t port_ = 0;
    std::int32_t nextClientId_ = 1;
    std::map<std::int32_t, std::shared_ptr<Connection>> connections_;
    std::map<std::string, std::int32_t, std::less<>> clientByUser_;
    std::map<asio::ip::address, std::size_t> connectionsByAddress_;
    std::map<asio::ip::address, std::deque<std::chrono::steady_clock::time_point>> registrationsByAddress_;
    std::size_t connectionCap_ = 0;
    std::uint64_t refusedConnections_ = 0;
    std::set<std::string, std::less<>> tournamentBattles_;  // players whose battle is a tournament battle
    bool stopping_ = false;
};

}  // namespace Korvane::CxServer
