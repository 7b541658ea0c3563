#pragma once
// The logged copy of an outgoing body never shows a credential: the session id of a login, and the
// provider token, authorisation code and id token of an account link, are replaced by a fixed mask.
// A client log upload is logged by its size only: its body is the log itself (logging it would
// feed every upload into the next one) and carries the player record with its linked accounts.
// The frame itself is sent unchanged.

#include <string>
#include <string_view>

#include "shared/net/ServerRoutes.h"

namespace Korvane::CxClient {

inline constexpr std::string_view kCredentialMask = "***";

// The body as it may be logged. A login or link body that does not parse is withheld whole.
std::string MaskCredentials(CxShared::ServerRoutes route, std::string_view body);

}  // namespace Korvane::CxClient
