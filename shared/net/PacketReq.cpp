/*
 * Parses a client payload in wire order (route, client id, body) and hands out one shared empty
 * string while no body is held.
 */
#include "shared/net/PacketReq.h"

#include "shared/net/Packet.h"

namespace Korvane::CxShared {

PacketReq::PacketReq(Packet& packet) {
    PacketType = static_cast<ServerRoutes>(packet.ReadInt());
    ClientId = packet.ReadInt();
    content_ = packet.ReadString();
}

const std::string& PacketReq::ContentRaw() const noexcept {
    static const std::string kNone;
    return content_ ? *content_ : kNone;
}

}  // namespace Korvane::CxShared
