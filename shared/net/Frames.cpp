/*
 * Builds complete frames by writing the fields into a Packet in wire order, then putting the
 * length in front and returning the bytes. The length must come last because it counts what is
 * already there.
 */
#include "shared/net/Frames.h"

#include <stdexcept>

#include "shared/net/Packet.h"

namespace Korvane::CxShared {

std::vector<std::uint8_t> BuildRequestFrame(ServerRoutes route, std::int32_t clientId,
                                            std::string_view body) {
    Packet packet(static_cast<std::int32_t>(route));
    packet.Write(clientId);
    packet.Write(body);
    // With the body "ab" the payload is 4 + 4 + 4 + 2 = 14 bytes, so the frame is 18.
    packet.WriteLength();
    return packet.ToArray();
}

std::vector<std::uint8_t> BuildResponseFrame(ServerRoutes route, ResStatusCode status, std::string_view body,
                                             std::int32_t id) {
    if (route == ServerRoutes::TimePacket) {
        throw std::invalid_argument("The time route carries a time, not a body");
    }
    Packet packet(static_cast<std::int32_t>(route), static_cast<std::int32_t>(status));
    packet.Write(body);
    packet.Write(id);
    packet.WriteLength();
    return packet.ToArray();
}

std::vector<std::uint8_t> BuildTimeFrame(ResStatusCode status, double time, std::int32_t id) {
    Packet packet(static_cast<std::int32_t>(ServerRoutes::TimePacket), static_cast<std::int32_t>(status));
    // Eight raw bytes without a count, giving a fixed payload of 20.
    packet.Write(time);
    packet.Write(id);
    packet.WriteLength();
    return packet.ToArray();
}

}  // namespace Korvane::CxShared
