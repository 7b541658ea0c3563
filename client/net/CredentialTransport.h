#pragma once
// Which requests may not travel in clear: the ones that hand out or prove the session
// (registration, login, account linking) go over plain TCP only to a loopback address, where no
// one else can listen; to any other host they need TLS.

#include <string_view>

#include "client/net/NetServices.h"
#include "shared/net/ServerRoutes.h"

namespace Korvane::CxClient {

// True for "localhost" and every loopback address literal (127.0.0.0/8, ::1, IPv4 mapped).
bool IsLoopbackHost(std::string_view host);

// True when a request on the route must not be sent with these settings.
bool RefusedInClear(const NetClientSettings& settings, CxShared::ServerRoutes route);

}  // namespace Korvane::CxClient
