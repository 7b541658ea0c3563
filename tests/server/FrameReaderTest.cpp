// The frame assembler of a client connection: reassembly across reads, and a broken stream for
// every length or payload a client may not send.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "server/FrameReader.h"
#include "shared/net/Frames.h"

namespace Korvane::CxServer {
namespace {

using CxShared::PacketReq;
using CxShared::ServerRoutes;

// Feeds byte streams to a FrameReader and checks which frames come out and when the stream counts
// as broken. Well-formed frames come from Frame and are joined with Concat; broken ones are put
// together from LengthPrefix. Collected is the sink that notes the route and body of each
// delivered frame. Feed returns an empty optional while the stream is good, so EXPECT_FALSE on it
// means success and a value means broken.
struct Collected {
    std::vector<int> routes;
    std::vector<std::string> bodies;
    FrameReader::FrameHandler Handler() {
        // The handler keeps a pointer to this object, which must outlive it. Returning true tells
        // the reader to go on with the next frame.
        return [this](PacketReq&& frame) {
            routes.push_back(static_cast<int>(frame.PacketType));
            bodies.push_back(frame.ContentRaw());
            return true;
        };
    }
};

std::vector<std::uint8_t> Frame(ServerRoutes route, const std::string& body, std::int32_t clientId = 7) {
    return CxShared::BuildRequestFrame(route, clientId, body);
}

// The first stream is taken by value, so it can be extended without touching the caller's.
std::vector<std::uint8_t> Concat(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(FrameReader, ReassemblesFramesSplitAnywhere) {
    const std::vector<std::uint8_t> stream =
        Concat(Frame(ServerRoutes::Login, R"({"userId":"u"})"), Frame(ServerRoutes::Ping, "p"));
    // Every single split point, including inside the first length prefix (1+3, 2+2, 3+1).
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        // A fresh reader for each cut keeps leftovers of one round out of the next.
        FrameReader reader(1024);
        Collected got;
        ASSERT_FALSE(reader.Feed(std::span(stream.data(), cut), got.Handler())) << cut;
        ASSERT_FALSE(reader.Feed(std::span(stream.data() + cut, stream.size() - cut), got.Handler())) << cut;
        // 5 and 21 are the numbers of Login and Ping, here in the order they were sent.
        ASSERT_EQ(got.routes, (std::vector<int>{5, 21})) << "cut at " << cut;
        EXPECT_EQ(got.bodies[0], R"({"userId":"u"})");
        // After the last frame nothing may stay behind in the buffer.
        EXPECT_EQ(reader.BufferedBytes(), 0u);
    }
}

TEST(FrameReader, DeliversAFrameOverThreeReadsOnceAndKeepsClientId) {
    const std::vector<std::uint8_t> frame = Frame(ServerRoutes::GetProfile, "{}", 42);
    FrameReader reader(1024);
    int calls = 0;
    std::int32_t clientId = -1;
    auto handler = [&](PacketReq&& req) {
        ++calls;
        clientId = req.ClientId;
        return true;
    };
    // The division rounds down, so the last read takes the remainder: 20 bytes would be fed as 6,
    // 6 and 8.
    const std::size_t third = frame.size() / 3;
    ASSERT_FALSE(reader.Feed(std::span(frame.data(), third), handler));
    ASSERT_FALSE(reader.Feed(std::span(frame.data() + third, third), handler));
    // Two thirds of a frame must not reach the handler.
    EXPECT_EQ(calls, 0);
    ASSERT_FALSE(reader.Feed(std::span(frame.data() + 2 * third, frame.size() - 2 * third), handler));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(clientId, 42);
}

TEST(FrameReader, StopsWhenTheHandlerClosesTheConnection) {
    const std::vector<std::uint8_t> stream =
        Concat(Frame(ServerRoutes::Ping, "p"), Frame(ServerRoutes::Ping, "p"));
    FrameReader reader(1024);
    int calls = 0;
    // A handler that returns false ends the delivery, but the stream is not broken: Feed reports
    // no error, and the second frame in the same bytes is never handed over.
    EXPECT_FALSE(reader.Feed(stream, [&](PacketReq&&) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
}

std::vector<std::uint8_t> LengthPrefix(std::int32_t length) {
    // Turns any 32-bit number into its four bytes in the machine's own order. The test below uses
    // it for the route, client id and string count as well as for lengths.
    std::vector<std::uint8_t> bytes(4);
    std::memcpy(bytes.data(), &length, 4);
    return bytes;
}

TEST(FrameReader, BreaksTheStreamOnLengthsAndPayloadsAClientMayNotSend) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
    };
    // The announced 12 bytes are really there, as three numbers of four bytes. Only the string
    // count inside them promises more than follows.
    std::vector<std::uint8_t> truncatedBody = LengthPrefix(12);
    // route 5, client 0, then a string count of 100 with no bytes behind it
    for (std::int32_t value : {5, 0, 100}) {
        const auto part = LengthPrefix(value);
        truncatedBody.insert(truncatedBody.end(), part.begin(), part.end());
    }
    // The length is correct here too, but its 4 bytes hold just the route.
    std::vector<std::uint8_t> routeOnly = LengthPrefix(4);
    const auto route = LengthPrefix(5);
    routeOnly.insert(routeOnly.end(), route.begin(), route.end());
    // The limit is 1024, so 1025 is the first length too many, and 0x7fffffff is the largest a
    // signed 32-bit number can hold. Neither has any payload behind it, so the reader must refuse
    // on the prefix alone.
    const std::vector<Case> cases{
        {"zero length", LengthPrefix(0)},
        {"negative length", LengthPrefix(-5)},
        {"length above the limit", LengthPrefix(1025)},
        {"largest length", LengthPrefix(0x7fffffff)},
        {"string count past the payload", truncatedBody},
        {"payload without client id and body", routeOnly},
    };
    for (const Case& c : cases) {
        // Each case needs its own reader, since the one before it has seen a broken stream.
        FrameReader reader(1024);
        Collected got;
        const auto broken = reader.Feed(c.bytes, got.Handler());
        EXPECT_TRUE(broken.has_value()) << c.name;
        EXPECT_TRUE(got.routes.empty()) << c.name;
        // Nothing was allocated for the announced length.
        EXPECT_LE(reader.BufferedBytes(), c.bytes.size()) << c.name;
    }
}

TEST(FrameReader, AcceptsAFrameExactlyAtTheLimit) {
    const std::vector<std::uint8_t> frame = Frame(ServerRoutes::ClientLog, std::string(100, 'x'));
    // The limit counts the payload without the four bytes of the length prefix. A frame of 116
    // bytes would need a limit of 112.
    const std::size_t payload = frame.size() - 4;
    FrameReader exact(payload);
    Collected got;
    EXPECT_FALSE(exact.Feed(frame, got.Handler()));
    EXPECT_EQ(got.routes.size(), 1u);
    // One byte less and the same frame breaks the stream, so the two readers together pin the
    // limit from both sides.
    FrameReader tooSmall(payload - 1);
    EXPECT_TRUE(tooSmall.Feed(frame, got.Handler()).has_value());
}

}  // namespace
}  // namespace Korvane::CxServer
