#pragma once
// Bodies of the harbor and market routes. The harbor event reply uses one-letter keys.

#include <optional>
#include <vector>

#include "shared/model/config/ConfigEnums.h"
#include "shared/model/config/PartType.h"
#include "shared/model/factory/BourseConfigDTO.h"
#include "shared/model/factory/FactoryEnums.h"
#include "shared/model/factory/HarborShipMission.h"
#include "shared/model/profile/RewardItem.h"
#include "shared/net/ResponseCode.h"
#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

struct HarborEventRequest {
    int index = 0;  // the last mission event the client holds
    HarborShipType shipType{};

    CX_RECORD(HarborEventRequest, index, shipType)
};

// One harbor event of a mission and what it left behind.
struct HarborEventResponse {
    ResponseCode status{};
    IslandEventType t{};                       // the event
    std::optional<RewardItem> r;               // its reward
    double tm = 0;                             // its time, ms since 1970 UTC
    int i = 0;                                 // its index in the mission
    int h = 0;                                 // the ship's health after it
    IslandEventType b{};                       // a second event kind
    std::optional<std::vector<RewardItem>> c;  // the collected rewards after it, when present
    std::optional<HarborShipMission> m;        // the whole mission after it, when present

    CX_RECORD(HarborEventResponse, status, t, r, tm, i, h, b, c, m)
};

struct HarborUpdateMissionStatesRequest {
    CX_RECORD(HarborUpdateMissionStatesRequest)
};

struct HarborUpdateMissionStatesResponse {
    // One entry per slot; a null entry leaves the client's copy of that slot's mission as it is.
    std::optional<std::vector<std::optional<HarborShipMission>>> harborShipMissions;

    CX_RECORD(HarborUpdateMissionStatesResponse, harborShipMissions)
};

struct BourseConigRequest {
    CX_RECORD(BourseConigRequest)
};

// The market price list; an empty one is also the request body of its route.
struct BourseConfigResponse {
    ResponseCode status{};
    std::optional<BourseConfigDTO> bourseConfig;

    CX_RECORD(BourseConfigResponse, status, bourseConfig)
};

struct BououseTradeRequest {
    bool isSell = false;
    int amount = 0;
    PartType partType{};
    int slot = 0;

    CX_RECORD(BououseTradeRequest, isSell, amount, partType, slot)
};

struct BourseTradeResponse {
    ResponseCode status{};
    int price = 0;
    int slot = 0;

    CX_RECORD(BourseTradeResponse, status, price, slot)
};

}  // namespace Korvane::CxShared
