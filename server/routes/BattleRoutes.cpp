// Routes of battles: start and cancel, orders and emotes, the end report and validation answers.

#include "battle/BattleEvent.h"
#include "server/GameServer.h"
#include "server/ServerLog.h"
#include "shared/net/records/BattleRecords.h"
#include "shared/net/records/ChatRecords.h"
#include "shared/text/Utf8.h"

namespace Korvane::CxServer {

using namespace CxShared;

namespace {

constexpr std::size_t kMaxEmoteBytes = 64;
// Both limits count bytes, not characters: 200 bytes hold 200 ASCII letters but only 100
// characters of two bytes each.
constexpr std::size_t kMaxChatBytes = 200;

}  // namespace

void GameServer::OnStartBattle(Connection& connection, const PacketReq& frame) {
    const auto request = frame.GetContent<StartBattleRequest>();
    Account& account = AccountOf(connection);
    // While the player is still in a room the stored result is left alone; it is dropped only when
    // there is no room.
    if (account.undeliveredResult && !battles_.RoomOf(connection.userId)) {
        // The client has left the last battle behind: its result would end the next one.
        ServerLog::Info("Connection {}: the last battle's result is no longer sent", connection.ClientId());
        account.undeliveredResult.reset();
        // -1 means that no result is being waited for, so CountResultPing ignores later pings.
        connection.pingsSinceResult = -1;
        accounts_.Save(account);
    }
    // The mark is set or cleared before the request goes out, so one left by an earlier tournament
    // request cannot stick to an ordinary battle.
    if (request.mode == GameMode::Tournament) {
        tournamentBattles_.insert(connection.userId);
    } else {
        tournamentBattles_.erase(connection.userId);
    }
    battles_.RequestBattle(connection.userId, connection.ClientId(), request);
}

void GameServer::OnDontStartBattle(Connection& connection, const PacketReq&) {
    battles_.CancelRequest(connection.userId);
    tournamentBattles_.erase(connection.userId);
    ReplyRecord(connection, ServerRoutes::DontStartBattle, DontStartBattleResponse{});
}

void GameServer::OnBattleEnd(Connection& connection, const PacketReq& frame) {
    const auto request = frame.GetContent<BattleEndRequest>();
    if (battles_.Report(connection.userId, request))
        return;  // the room answers when it has settled
    // No battle of this player is running: nothing to reward.
    ServerLog::Info("Connection {}: battle end without a battle", connection.ClientId());
    BattleEndResponse response;
    response.battleResult = BattleResult::Desynch;
    response.chestReward = ChestType::None;
    ReplyRecord(connection, ServerRoutes::BattleEnd, response, ResStatusCode::ClientError);
}

// By the time a battle settles, the client id may be gone or the connection may stand for another
// user. Nothing is sent then; a result stored in the account goes out at the next login through
// DeliverUndeliveredResult.
void GameServer::SendResult(const std::string& userId, std::int32_t clientId,
                            const BattleEndResponse& response) {
    const auto found = connections_.find(clientId);
    if (found == connections_.end() || found->second->userId != userId)
        return;
    SendResultOn(*found->second, response);
}

void GameServer::SendResultOn(Connection& connection, const BattleEndResponse& response) {
    ReplyRecord(connection, ServerRoutes::BattleEnd, response);
    // Starts the count by which CountResultPing decides that the result has arrived. A repeated
    // send starts it afresh.
    connection.pingsSinceResult = 0;
}

// Sending does not clear the stored result. It stays until enough pings follow or the player
// starts another battle, so a connection lost in between costs nothing.
void GameServer::DeliverUndeliveredResult(Connection& connection, Account& account) {
    if (!account.undeliveredResult)
        return;
    ServerLog::Info("Connection {}: the last battle's result ({}) is sent again", connection.ClientId(),
                    static_cast<int>(account.undeliveredResult->battleResult));
    SendResultOn(connection, *account.undeliveredResult);
}

void GameServer::CountResultPing(Connection& connection) {
    // After a send the count is 0: the first ping makes it 1 and returns, the second makes it 2
    // and clears the result. One ping would prove little, as it may have been on its way before
    // the result arrived. At -1 the first test ends the check and nothing is counted.
    if (connection.pingsSinceResult < 0 || ++connection.pingsSinceResult < 2)
        return;
    connection.pingsSinceResult = -1;
    Account* account = accounts_.FindByUserId(connection.userId);
    if (!account || !account->undeliveredResult)
        return;
    account->undeliveredResult.reset();
    accounts_.Save(*account);
    ServerLog::Info("Connection {}: the client has the last battle's result", connection.ClientId());
}

void GameServer::OnBattleEvent(Connection& connection, const PacketReq& frame) {
    battles_.Order(connection.userId, frame.GetContent<CxClient::BattleEvent>());
}

void GameServer::OnBattleEmote(Connection& connection, const PacketReq& frame) {
    const auto emote = frame.GetContent<BattleEmote>();
    if (!emote.emoteCode || emote.emoteCode->empty() || emote.emoteCode->size() > kMaxEmoteBytes)
        return;
    // Checked before the task is counted, so an emote outside a battle earns no daily progress.
    if (!battles_.RoomOf(connection.userId))
        return;
    battles_.Emote(connection.userId, Serialization::Serializer::ToJson(emote));
    if (CountTaskProgress(AccountOf(connection), DailyTaskType::UseEmote))
        accounts_.Save(AccountOf(connection));
}

void GameServer::OnValidation(Connection& connection, const PacketReq& frame) {
    // The answer to the question the room asks when two reports disagree or one is missing.
    const auto answer = frame.GetContent<BattleValidationResponse>();
    if (!battles_.Validation(connection.userId, answer)) {
        ServerLog::Info("Connection {}: validation answer without a battle", connection.ClientId());
    }
}

void GameServer::OnSendChat(Connection& connection, const PacketReq& frame) {
    const auto request = frame.GetContent<SendChatLineRequest>();
    const std::string text = request.t.value_or("");
    if (text.empty() || text.size() > kMaxChatBytes || !Utf8::IsValid(text))
        return;
    // The bytes are read as unsigned on purpose: where char is signed, the bytes of non-ASCII
    // UTF-8 characters would be negative, fall below 0x20 and be refused. Control characters, line
    // breaks and tabs included, drop the whole line without a reply.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f)
            return;
    }
    BattleRoom* room = battles_.RoomOf(connection.userId);
    if (!room)
        return;
    // The sender's name comes from the account, not from the request.
    room->PostChat(connection.userId, AccountOf(connection).profile->username.value_or(""), text);
}

void GameServer::OnUpdateChat(Connection& connection, const PacketReq& frame) {
    const auto request = frame.GetContent<UpdateChatRequest>();
    if (BattleRoom* room = battles_.RoomOf(connection.userId))
        room->SendChatAfter(connection.userId, request.i);
}

}  // namespace Korvane::CxServer
