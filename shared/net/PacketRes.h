#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/net/ResStatusCode.h"
#include "shared/net/ServerRoutes.h"

namespace Korvane::CxShared {

class Packet;

// A frame payload from the server, parsed: route, status, then on the TimePacket route the server
// time as a float64 and otherwise the JSON body as a string, then the trailing id.
class PacketRes {
public:
    PacketRes() = default;
    // Reads the payload from the packet's read position with moving reads. Throws PacketError
    // when any part is missing or malformed (a missing trailing id fails with the int error).
    explicit PacketRes(Packet& packet);

    ServerRoutes PacketType{};
    ResStatusCode StatusCode{};
    // Trailing id; on the Welcome route the client id the server assigned.
    std::int32_t Id = -1;
    // Server time in milliseconds; only on the TimePacket route.
    double Time = -1.0;

    // The JSON body; empty when the frame has none (the TimePacket route).
    const std::string& GetRaw() const noexcept;
    std::string ToString() const { return GetRaw(); }
    bool HasContent() const noexcept { return content_.has_value(); }

    // Parse the body with the JSON serializer; defined in "shared/net/PacketContent.h".
    template <class T>
    T GetContent() const;
    template <class T>
    void OverwriteContent(T& target) const;

private:
    std::optional<std::string> content_;
};

}  // namespace Korvane::CxShared
