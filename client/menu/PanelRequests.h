#pragma once
// The requests of the profile, leaderboard and tournament screens. By default they go out through
// the connection's request senders (NetReqHandler); tests give their own.

#include <memory>

#include "shared/net/records/LoginRecords.h"
#include "shared/net/records/ProfileRecords.h"

namespace Korvane::CxClient {

class IPanelRequests {
public:
    virtual ~IPanelRequests() = default;
    // An empty leaderboard request on GetLeaderBoard (17), with the time-out flag.
    virtual void SendGetLeaderboard() = 0;
    // An empty leaderboard request on GetActiveTournamentLeaderboard (45), with the time-out flag.
    virtual void SendGetActiveTournamentLeaderboard() = 0;
    // Another player's record on GetOtherPlayersProfile (23), with the time-out flag.
    virtual void SendGetOtherPlayerProfile(const CxShared::GetOtherPlayerProfileRequest& request) = 0;
    // The new name on RenameUsername (32); the server does not answer.
    virtual void SendRename(const CxShared::RenameUsername& request) = 0;
};

// The requests every screen uses unless given others.
IPanelRequests& PanelRequests();
// Null puts the connection's senders back.
void SetPanelRequests(std::shared_ptr<IPanelRequests> requests);

}  // namespace Korvane::CxClient
