#pragma once

#include <string>

#include "client/app/utility/PlayerProfileParameter.h"

namespace Korvane::CxShared {
struct PlayerProfile;
struct GameParam;
}  // namespace Korvane::CxShared

namespace Korvane::CxClient {

// A player record figure as the profile screen shows it.
class PlayerProfileTools {
public:
    // Arena and ShipLevel need the configuration tree: without it std::invalid_argument; a value
    // that is no parameter: std::out_of_range naming "type".
    static std::string GetParameter(const CxShared::PlayerProfile& target, PlayerProfileParameter type,
                                    const CxShared::GameParam* gameParam);
};

}  // namespace Korvane::CxClient
