/*
 * Declares the JSON bodies for fetching the player's own or another player's profile and the
 * leaderboard. Each struct names its fields in CX_RECORD, so a new field has to be added there as
 * well.
 */
#pragma once
// Bodies of the profile and leaderboard routes.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "shared/model/profile/PlayerProfile.h"
#include "shared/net/ResponseCode.h"
#include "shared/net/ServerRoutes.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct GetProfileRequest {
    CX_RECORD(GetProfileRequest)
};

struct GetOtherPlayerProfileRequest {
    std::optional<std::string> hid;  // the other player's id

    // Declared explicitly because the constructor below suppresses the implicit one, and an empty
    // record could not be created otherwise.
    GetOtherPlayerProfileRequest() = default;
    explicit GetOtherPlayerProfileRequest(std::string hid) : hid(std::move(hid)) {}

    CX_RECORD(GetOtherPlayerProfileRequest, hid)
};

struct GetProfileResponse {
    ResponseCode status{};
    std::optional<PlayerProfile> playerProfile;
    ServerRoutes request{};  // the route being answered

    CX_RECORD(GetProfileResponse, status, playerProfile, request)
};

struct GetLeaderboardRequest {
    CX_RECORD(GetLeaderboardRequest)
};

struct LeaderboardItem {
    int rank = 0;
    std::optional<std::string> username;
    std::optional<std::string> hid;
    int trophy = 0;
    int xp = 0;

    LeaderboardItem() = default;
    // Does not take a rank: an item built with trophy 120 and xp 40 keeps rank 0 until it is
    // assigned.
    LeaderboardItem(std::string username, std::string hid, int trophy, int xp)
        : username(std::move(username)), hid(std::move(hid)), trophy(trophy), xp(xp) {}

    CX_RECORD(LeaderboardItem, rank, username, hid, trophy, xp)
};

struct GetLeaderboardResponse {
    ResponseCode status{};
    // Being optional, an absent list stays distinct from a present list with no entries.
    std::optional<std::vector<LeaderboardItem>> LeaderboardItems;
    std::optional<LeaderboardItem> CurrentPlayerPosition;  // the asking player's own line

    CX_RECORD(GetLeaderboardResponse, status, LeaderboardItems, CurrentPlayerPosition)
};

}  // namespace Korvane::CxShared
