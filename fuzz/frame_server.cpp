// The server's real frame reader fed a hostile client stream in chunks of varying size. Its frames
// must be exactly those a plain reading of the stream gives, in order, it must stop at the first
// refused length or malformed payload and report it, and it must never hold more than one frame's
// limit plus the chunk being fed.
//
// Input: byte 0 seeds the chunk sizes (1 to 256 bytes, varied per chunk), the rest is the stream.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "server/FrameReader.h"
#include "shared/net/Packet.h"
#include "shared/net/PacketReq.h"

namespace {

using Korvane::CxServer::FrameReader;
using Korvane::CxShared::Packet;
using Korvane::CxShared::PacketError;
using Korvane::CxShared::PacketReq;

constexpr std::size_t kLimit = 1 << 16;

void Check(bool condition) {
    if (!condition)
        std::abort();
}

struct Frame {
    std::int32_t route;
    std::int32_t id;
    std::string body;
    bool operator==(const Frame&) const = default;
};

Frame Describe(const PacketReq& req) {
    return {static_cast<std::int32_t>(req.PacketType), req.ClientId,
            req.HasContent() ? req.ContentRaw() : std::string()};
}

// The plain reading of what has arrived: frames are appended to `expected` and consumed from
// `pending`; false at a refused length or a malformed payload.
CX_FUZZ_CHECK bool ReadPlainly(std::vector<std::uint8_t>& pending, std::vector<Frame>& expected) {
    std::size_t at = 0;
    bool broken = false;
    while (pending.size() - at >= 4) {
        std::uint32_t raw = 0;
        std::memcpy(&raw, pending.data() + at, 4);
        const auto length = static_cast<std::int32_t>(raw);
        if (length <= 0 || static_cast<std::size_t>(length) > kLimit) {
            broken = true;
            break;
        }
        if (pending.size() - at - 4 < static_cast<std::size_t>(length))
            break;
        Packet payload(
            std::span<const std::uint8_t>(pending).subspan(at + 4, static_cast<std::size_t>(length)));
        at += 4 + static_cast<std::size_t>(length);
        try {
            expected.push_back(Describe(PacketReq(payload)));
        } catch (const PacketError&) {
            broken = true;
            break;
        }
    }
    pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(at));
    return !broken;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    std::uint32_t chunkSeed = data[0];
    std::span<const std::uint8_t> stream(data + 1, size - 1);

    FrameReader reader(kLimit);
    std::vector<Frame> got;
    std::vector<Frame> expected;
    std::vector<std::uint8_t> pending;
    bool broken = false;
    while (!stream.empty() && !broken) {
        chunkSeed = chunkSeed * 1103515245u + 12345u;
        const std::size_t chunk = std::min<std::size_t>(stream.size(), 1 + (chunkSeed >> 16) % 256);
        const auto bytes = stream.first(chunk);
        stream = stream.subspan(chunk);

        const std::optional<std::string> error = reader.Feed(bytes, [&](PacketReq&& frame) {
            got.push_back(Describe(frame));
            return true;
        });

        pending.insert(pending.end(), bytes.begin(), bytes.end());
        const bool expectBroken = !ReadPlainly(pending, expected);

        Check(error.has_value() == expectBroken);
        Check(got == expected);
        broken = expectBroken;
        if (!broken)
            Check(reader.BufferedBytes() <= kLimit + 4);
    }
    return 0;
}
