#pragma once
// One battle the server takes part in. Against the bot and in the tutorial the client runs it
// offline and the room only waits for the result. A ticked room (two players) is the clock and the
// relay: it sends a tick every interval, stamps and relays each order to every player with the
// owner as that player sees it, and keeps every battle packet it sent to each player so that a
// reconnecting client gets them again from the count it has processed.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <asio.hpp>

#include "battle/BattleEvent.h"
#include "server/ServerOptions.h"
#include "server/battle/BattleHost.h"
#include "server/battle/BattleReferee.h"
#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxServer {

class BattleRoom : public std::enable_shared_from_this<BattleRoom> {
public:
    struct Player {
        std::string userId;
        std::int32_t clientId = 0;  // 0 while the player has no connection
        int deckId = 0;
        std::vector<std::vector<std::uint8_t>> packets;  // every event and tick frame sent, in order
        // The highest order number (`eid`) taken from this player: a client numbers its orders
        // and sends the unrelayed ones again after a rejoin, so a number at or below it is a copy.
        std::int32_t lastOrderNumber = 0;
        std::optional<CxShared::BattleEndRequest> report;
        std::optional<CxShared::BattleValidationResponse> validation;  // the answer to the server's question
        // The two records of the start reply, for replaying the battle from this player's side.
        std::optional<CxShared::PlayerProfile> startOurs, startTheirs;
    };

    // Called once when the room has settled every player; the owner then forgets the room.
    using FinishedHandler = std::function<void(BattleRoom&)>;

    BattleRoom(asio::io_context& io, const ServerOptions& options, BattleHost& host, std::string id,
               CxShared::GameMode mode, bool ticked, std::vector<Player> players, FinishedHandler finished);

    // Sends each player its start-battle reply and, for a ticked room, starts the clock after the
    // start delay.
    void Begin();

    // A player's order: only card orders are relayed, each once (a numbered order the room has
    // taken already is dropped). The relay keeps the player's number in `eid` (every player gets
    // the same), so the sender sees which of its orders arrived; an unnumbered one gets the room's.
    void Order(const std::string& userId, CxClient::BattleEvent order);
    // A player's emote body, relayed to the other player.
    void Emote(const std::string& userId, const std::string& body);
    // Battle chat: a player posts a line (sent to every player of the room under the poster's
    // name), or asks for the lines after the index it holds.
    void PostChat(const std::string& userId, const std::string& name, const std::string& text);
    void SendChatAfter(const std::string& userId, int index);
    // A player's battle-end report; settles when the room has what it needs.
    void Report(const std::string& userId, const CxShared::BattleEndRequest& report);
    // A player's answer to the validation question (for this room's id); the room decides once
    // every connected player has answered or the wait is over.
    void Validation(const std::string& userId, const CxShared::BattleValidationResponse& answer);
    // A player's connection closed, or a new one takes over (resending from `fromIndex`, clamped).
    void Detach(const std::string& userId);
    void Attach(const std::string& userId, std::int32_t clientId, int fromIndex);
    // A player who asks for a battle again while this one runs is put back into it: a start reply
    // in recovery mode, then every battle packet from the first.
    void Rejoin(const std::string& userId, std::int32_t clientId);
    // Ends the room at once, every player unsettled (the server is stopping).
    void Abort();

    const std::string& Id() const { return id_; }
    CxShared::GameMode Mode() const { return mode_; }
    bool Ticked() const { return ticked_; }
    const std::vector<Player>& Players() const { return players_; }
    double BattleTime() const { return battleTime_; }
    // Settled or aborted: the room takes no more input.
    bool Done() const { return done_; }

private:
    Player* Find(const std::string& userId);
    void ScheduleTick();
    void Tick();
    void Deliver(Player& player, std::vector<std::uint8_t> frame);
    void SettleWhenReady();
    // Reports that disagree or one that is missing: asks every connected player on the validation
    // route, then decides with the server's replay.
    void AskValidation();
    // Two players who disagree, one who never reported, or a battle left without a result: the
    // referee's replay decides when it can.
    void Decide();
    // Each player's packets as the referee replays them.
    std::vector<RefereeView> RefereeViews() const;
    // With --replay-agreed: whether the referee's replay agrees with two agreeing reports (logged).
    void CheckAgreedReports(const CxShared::BattleEndRequest& a, const CxShared::BattleEndRequest& b);
    struct Crowns {
        int gained = 0;
        int lost = 0;
    };
    void Settle(const std::vector<CxShared::BattleResult>& results,
                const std::vector<Crowns>* crowns = nullptr);
    CxShared::StartBattleResponse StartFor(const Player& player, bool recovery);

    asio::io_context& io_;
    const ServerOptions& options_;
    BattleHost& host_;
    std::string id_;
    CxShared::GameMode mode_;
    bool ticked_;
    std::vector<Player> players_;
    FinishedHandler finished_;
    asio::steady_timer tickTimer_;
    asio::steady_timer reportTimer_;
    std::chrono::steady_clock::time_point nextTick_{};
    int ticks_ = 0;
    int ticksAlone_ = 0;  // consecutive ticks with no player connected
    double battleTime_ = 0;
    std::int32_t nextEventId_ = 1;
    bool reportTimerRunning_ = false;
    bool validating_ = false;
    int orders_ = 0;
    std::vector<std::vector<std::uint8_t>> chat_;  // the lines as frames; line i is at i - 1
    bool done_ = false;
};

}  // namespace Korvane::CxServer
