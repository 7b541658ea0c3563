#pragma once
// Battles of the server: answers start requests (a battle against the bot, a ticked tutorial
// battle, or, when two players ask within the wait, a ticked battle between them), routes each
// player's orders, emotes and result to the room they are in, and keeps rooms across reconnects.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <asio.hpp>

#include "battle/BattleEvent.h"
#include "server/ServerOptions.h"
#include "server/battle/BattleHost.h"
#include "server/battle/BattleRoom.h"

namespace Korvane::CxServer {

class BattleService {
public:
    BattleService(asio::io_context& io, const ServerOptions& options, BattleHost& host);
    ~BattleService();

    void RequestBattle(const std::string& userId, std::int32_t clientId,
                       const CxShared::StartBattleRequest& request);
    // Leaves the matchmaking wait; true when the player was waiting.
    bool CancelRequest(const std::string& userId);

    // The running room of the player, or null.
    BattleRoom* RoomOf(const std::string& userId);

    // The player's connection closed: out of the wait, and detached from a running room.
    void Disconnected(const std::string& userId);
    // A recovery login: true when the player is in a ticked room, which then resends from the index.
    bool Recover(const std::string& userId, std::int32_t clientId, int fromIndex);

    void Order(const std::string& userId, const CxClient::BattleEvent& order);
    void Emote(const std::string& userId, const std::string& body);
    // False when the player is in no battle.
    bool Report(const std::string& userId, const CxShared::BattleEndRequest& report);
    bool Validation(const std::string& userId, const CxShared::BattleValidationResponse& answer);

    bool IsWaiting(const std::string& userId) const { return waiting_.contains(userId); }
    std::size_t RoomCount() const;

    // Stops every room and wait (the server is stopping).
    void StopAll();

private:
    struct Waiting {
        std::int32_t clientId = 0;
        int deckId = 0;
        CxShared::GameMode mode{};
        std::unique_ptr<asio::steady_timer> timer;
    };

    void Open(CxShared::GameMode mode, bool ticked, std::vector<BattleRoom::Player> players);
    void StartAgainstBot(const std::string& userId, std::int32_t clientId, int deckId);

    asio::io_context& io_;
    const ServerOptions& options_;
    BattleHost& host_;
    std::map<std::string, Waiting> waiting_;
    std::map<std::string, std::shared_ptr<BattleRoom>> roomByUser_;
    std::uint64_t nextBattle_ = 1;
};

}  // namespace Korvane::CxServer
