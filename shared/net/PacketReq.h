#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/net/ServerRoutes.h"

namespace Korvane::CxShared {

class Packet;

// A frame payload from a client, parsed (the server's view): route, client id, JSON body.
class PacketReq {
public:
    PacketReq() = default;
    // Reads the payload from the packet's read position with moving reads; throws PacketError
    // when a part is missing or malformed.
    explicit PacketReq(Packet& packet);

    ServerRoutes PacketType{};
    std::int32_t ClientId = -1;

    // The JSON body (the text "p" on the Ping route); empty before a parse.
    const std::string& ContentRaw() const noexcept;
    bool HasContent() const noexcept { return content_.has_value(); }

    // Parse the body with the JSON serializer; defined in "shared/net/PacketContent.h".
    template <class T>
    T GetContent() const;

private:
    std::optional<std::string> content_;
};

}  // namespace Korvane::CxShared
