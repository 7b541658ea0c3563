/*
 * Parses a server payload in wire order, where the route read first decides whether a double or a
 * string follows the status.
 */
#include "shared/net/PacketRes.h"

#include "shared/net/Packet.h"

namespace Korvane::CxShared {

PacketRes::PacketRes(Packet& packet) {
    const std::int32_t route = packet.ReadInt();
    const std::int32_t status = packet.ReadInt();
    PacketType = static_cast<ServerRoutes>(route);
    StatusCode = static_cast<ResStatusCode>(status);
    if (PacketType == ServerRoutes::TimePacket) {
        Time = packet.ReadDouble();
    } else {
        content_ = packet.ReadString();
    }
    // Read after the branch, since the id sits behind whichever body the route selected.
    Id = packet.ReadInt();
}

const std::string& PacketRes::GetRaw() const noexcept {
    static const std::string kNone;
    return content_ ? *content_ : kNone;
}

}  // namespace Korvane::CxShared
