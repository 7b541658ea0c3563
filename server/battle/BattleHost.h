#pragma once
// What the battles need of the server around them: sending to a connection, the players' records,
// and settling a result on a record.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/model/config/GameParam.h"
#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/records/BattleRecords.h"

namespace Korvane::CxServer {

class BattleHost {
public:
    virtual ~BattleHost() = default;
    // Sends a whole frame to the connection with that client id, if it is still open.
    virtual void SendFrame(std::int32_t clientId, std::vector<std::uint8_t> frame) = 0;
    // The record as the battle shows it (the requested deck selected), or nothing for an unknown user.
    virtual std::optional<CxShared::PlayerProfile> BattleProfile(const std::string& userId, int deckId) = 0;
    // The configuration tree battles are played with.
    virtual const CxShared::GameParam& Param() const = 0;
    // A battle of the player's has begun: what its start counts on the record is counted before the
    // client hears of it, so the client's own report of it agrees.
    virtual void BattleBegun(const std::string& userId, CxShared::GameMode mode) = 0;
    // The built-in opponent's record.
    virtual CxShared::PlayerProfile BotProfile() = 0;
    // Applies the result to the player's record, saves it (with the reply, kept until the
    // player's client has it), and returns the reply.
    virtual CxShared::BattleEndResponse Settle(const std::string& userId, CxShared::GameMode mode,
                                               CxShared::BattleResult result, int gainedCrowns,
                                               int lostCrowns, bool againstBot) = 0;
    // Sends a settled result to the player's connection with that client id, if it is still open.
    virtual void SendResult(const std::string& userId, std::int32_t clientId,
                            const CxShared::BattleEndResponse& response) = 0;
};

}  // namespace Korvane::CxServer
