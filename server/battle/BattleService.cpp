/*
 * Turns start requests into battle rooms and passes each player's later traffic to the room they
 * are in. A request ends in one of four ways: back into a running ticked room, a new unticked room
 * for one player, a ticked room with a waiting rival, or a timed wait that falls back to the bot.
 * Two maps keyed by user id carry the state: one for waits, one for rooms, where both players of a
 * battle share the same room. A finished room takes itself out of the map through the handler it
 * was given.
 */
#include "server/battle/BattleService.h"

#include <limits>
#include <set>

#include <fmt/format.h>

#include "server/ServerLog.h"
#include "server/battle/BattleRewards.h"

namespace Korvane::CxServer {

using namespace CxShared;

namespace {

BattleRoom::Player Seat(const std::string& userId, std::int32_t clientId, int deckId) {
    BattleRoom::Player player;
    player.userId = userId;
    player.clientId = clientId;
    player.deckId = deckId;
    return player;
}

}  // namespace

BattleService::BattleService(asio::io_context& io, const ServerOptions& options, BattleHost& host)
    : io_(io), options_(options), host_(host) {}

BattleService::~BattleService() {
    StopAll();
}

// A room that is done can still be in the map, so it counts as no room here and callers need no
// check of their own.
BattleRoom* BattleService::RoomOf(const std::string& userId) {
    const auto found = roomByUser_.find(userId);
    if (found == roomByUser_.end() || found->second->Done())
        return nullptr;
    return found->second.get();
}

std::size_t BattleService::RoomCount() const {
    // Two players of one battle are two map entries with the same room; the set counts them once.
    std::set<const BattleRoom*> rooms;
    for (const auto& [user, room] : roomByUser_) {
        if (!room->Done())
            rooms.insert(room.get());
    }
    return rooms.size();
}

void BattleService::Open(GameMode mode, bool ticked, std::vector<BattleRoom::Player> players) {
    const std::string id = fmt::format("b{}", nextBattle_++);
    auto room = std::make_shared<BattleRoom>(
        io_, options_, host_, id, mode, ticked, std::move(players), [this](BattleRoom& finished) {
            // Removes the entry of every player in the room, stepping with the iterator erase
            // returns because the erased one is invalid.
            for (auto it = roomByUser_.begin(); it != roomByUser_.end();) {
                it = it->second.get() == &finished ? roomByUser_.erase(it) : std::next(it);
            }
        });
    // The players were moved into the room, so they are read back from it. Registering comes
    // before Begin, so the room can already be found by user while it starts.
    for (const BattleRoom::Player& player : room->Players())
        roomByUser_[player.userId] = room;
    room->Begin();
}

void BattleService::StartAgainstBot(const std::string& userId, std::int32_t clientId, int deckId) {
    Open(GameMode::PVE, false, {Seat(userId, clientId, deckId)});
}

void BattleService::RequestBattle(const std::string& userId, std::int32_t clientId,
                                  const StartBattleRequest& request) {
    if (BattleRoom* room = RoomOf(userId)) {
        if (room->Ticked()) {
            room->Rejoin(userId, clientId);
            return;
        }
        // A battle against the bot that never reported: the client has left it.
        room->Abort();
        roomByUser_.erase(userId);
    }
    // Drops an older wait of the same player, so the search below can't pair them with themselves.
    CancelRequest(userId);

    if (BattleRewardRules::IsTutorial(request.mode)) {
        // The client plays the tutorial's battles offline, on a clock its dialogs can stop.
        Open(request.mode, false, {Seat(userId, clientId, request.deckId)});
        return;
    }
    // With a wait of zero or less nobody is queued, and the request becomes a PVE battle at once.
    const bool wantsRival = (request.mode == GameMode::PVP || request.mode == GameMode::Tournament) &&
                            options_.matchWait.count() > 0;
    if (!wantsRival) {
        StartAgainstBot(userId, clientId, request.deckId);
        return;
    }
    // At most one player waits per mode, since a second one asking for that mode is paired here.
    for (auto it = waiting_.begin(); it != waiting_.end(); ++it) {
        if (it->second.mode != request.mode)
            continue;
        // Copied out first, because the erase destroys the wait entry.
        BattleRoom::Player first = Seat(it->first, it->second.clientId, it->second.deckId);
        it->second.timer->cancel();
        waiting_.erase(it);
        Open(request.mode, true, {std::move(first), Seat(userId, clientId, request.deckId)});
        return;
    }
    Waiting& wait = waiting_[userId];
    wait.clientId = clientId;
    wait.deckId = request.deckId;
    wait.mode = request.mode;
    wait.timer = std::make_unique<asio::steady_timer>(io_, options_.matchWait);
    // A cancelled timer's handler may already be queued without an error, so the timer pointer
    // also tells whether this wait is still the current one.
    wait.timer->async_wait([this, userId, timer = wait.timer.get()](std::error_code ec) {
        const auto found = waiting_.find(userId);
        if (ec || found == waiting_.end() || found->second.timer.get() != timer)
            return;
        const Waiting alone = std::move(found->second);
        waiting_.erase(found);
        StartAgainstBot(userId, alone.clientId, alone.deckId);
    });
}

bool BattleService::CancelRequest(const std::string& userId) {
    const auto found = waiting_.find(userId);
    if (found == waiting_.end())
        return false;
    found->second.timer->cancel();
    waiting_.erase(found);
    return true;
}

void BattleService::Disconnected(const std::string& userId) {
    CancelRequest(userId);
    if (BattleRoom* room = RoomOf(userId))
        room->Detach(userId);
}

bool BattleService::Recover(const std::string& userId, std::int32_t clientId, int fromIndex) {
    BattleRoom* room = RoomOf(userId);
    if (!room)
        return false;
    // Returns false although the player is attached again: the largest index leaves no packets to
    // resend.
    if (!room->Ticked()) {
        // A battle played offline on the client: nothing to replay, but its result is answered on
        // the connection the player is back on.
        room->Attach(userId, clientId, std::numeric_limits<int>::max());
        return false;
    }
    room->Attach(userId, clientId, fromIndex);
    return true;
}

void BattleService::Order(const std::string& userId, const CxClient::BattleEvent& order) {
    if (BattleRoom* room = RoomOf(userId))
        room->Order(userId, order);
}

void BattleService::Emote(const std::string& userId, const std::string& body) {
    if (BattleRoom* room = RoomOf(userId))
        room->Emote(userId, body);
}

bool BattleService::Report(const std::string& userId, const BattleEndRequest& report) {
    BattleRoom* room = RoomOf(userId);
    if (!room)
        return false;
    room->Report(userId, report);
    return true;
}

bool BattleService::Validation(const std::string& userId, const BattleValidationResponse& answer) {
    BattleRoom* room = RoomOf(userId);
    if (!room)
        return false;
    room->Validation(userId, answer);
    return true;
}

void BattleService::StopAll() {
    for (auto& [user, wait] : waiting_)
        wait.timer->cancel();
    waiting_.clear();
    for (auto& [user, room] : roomByUser_)
        room->Abort();
    roomByUser_.clear();
}

}  // namespace Korvane::CxServer
