#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "shared/net/ResStatusCode.h"
#include "shared/net/ServerRoutes.h"

namespace Korvane::CxShared {

// Whole frames (int32 payload length, then the payload) ready to be written to the stream.

// Client to server: route, client id (0 before the Welcome), body string.
std::vector<std::uint8_t> BuildRequestFrame(ServerRoutes route, std::int32_t clientId, std::string_view body);

// Server to client on any route but TimePacket: route, status, body string, id.
// Throws std::invalid_argument for the TimePacket route, which carries a time instead.
std::vector<std::uint8_t> BuildResponseFrame(ServerRoutes route, ResStatusCode status, std::string_view body,
                                             std::int32_t id);

// Server to client on the TimePacket route: route 3, status, float64 time, id.
std::vector<std::uint8_t> BuildTimeFrame(ResStatusCode status, double time, std::int32_t id);

}  // namespace Korvane::CxShared
