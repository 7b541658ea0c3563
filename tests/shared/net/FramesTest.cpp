/*
 * Checks the frame builders byte by byte and then by parsing their output back. A frame is a
 * little-endian 32-bit payload length followed by the payload, which starts with the route. The
 * parser expects the payload alone, so tests strip the prefix with PayloadOf before calling
 * GetResultedPacketReq or GetResultedPacketRes. A response ends with an id after its content, and
 * tests that shorten the payload show how a missing tail is reported.
 */
#include "shared/net/Frames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/net/Packet.h"
#include "shared/net/PacketReq.h"
#include "shared/net/PacketRes.h"

namespace Korvane::CxShared {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The payload of a whole frame (everything after the length prefix).
Bytes PayloadOf(const Bytes& frame) {
    // Needs at least four bytes, or the range would be invalid.
    return Bytes(frame.begin() + 4, frame.end());
}

TEST(FramesTest, RequestFrameLayout) {
    const Bytes frame = BuildRequestFrame(ServerRoutes::Login, 7, "{\"a\":1}");
    // The length does not count itself: 4 + 4 + 4 bytes of integers and 7 of body make 19.
    const Bytes expected = {0x13, 0,   0,   0,  // payload length 19
                            0x05, 0,   0,   0,  // route
                            0x07, 0,   0,   0,  // client id
                            0x07, 0,   0,   0,  // body byte count
                            '{',  '"', 'a', '"', ':', '1', '}'};
    EXPECT_EQ(frame, expected);
}

TEST(FramesTest, RequestFrameParsesAsPacketReq) {
    const PacketReq req =
        Packet(PayloadOf(BuildRequestFrame(ServerRoutes::Ping, 12, "p"))).GetResultedPacketReq();
    EXPECT_EQ(req.PacketType, ServerRoutes::Ping);
    EXPECT_EQ(req.ClientId, 12);
    EXPECT_EQ(req.ContentRaw(), "p");
}

TEST(FramesTest, ResponseFrameParsesAsPacketRes) {
    const Bytes frame = BuildResponseFrame(ServerRoutes::GetProfile, ResStatusCode::NotFound, "{}", 31);
    // Here 18 is 4 + 4 + 4 + 2 + 4, with the id last. The bytes 0x94 0x01 are 0x0194, or 404.
    const Bytes expected = {18, 0, 0, 0, 4, 0, 0, 0, 0x94, 0x01, 0, 0, 2, 0, 0, 0, '{', '}', 31, 0, 0, 0};
    EXPECT_EQ(frame, expected);

    Packet payload(PayloadOf(frame));
    const PacketRes res = payload.GetResultedPacketRes();
    EXPECT_EQ(res.PacketType, ServerRoutes::GetProfile);
    EXPECT_EQ(res.StatusCode, ResStatusCode::NotFound);
    EXPECT_EQ(res.Id, 31);
    // Time stays at -1 in a response that carries a body.
    EXPECT_EQ(res.Time, -1.0);
    EXPECT_TRUE(res.HasContent());
    EXPECT_EQ(res.GetRaw(), "{}");
    EXPECT_EQ(res.ToString(), "{}");
    // The dispatcher reads the route from the source packet, which has not moved.
    EXPECT_EQ(payload.ReadPos(), 0);
    EXPECT_EQ(payload.ReadInt(), 4);
}

TEST(FramesTest, TimeFrameCarriesADoubleInsteadOfABody) {
    const double time = 1718000000123.25;
    const Bytes frame = BuildTimeFrame(ResStatusCode::Successfull, time, 9);
    // Prefix, route, status, double and id. No byte count stands before the double.
    ASSERT_EQ(frame.size(), 4u + 4 + 4 + 8 + 4);
    const PacketRes res = Packet(PayloadOf(frame)).GetResultedPacketRes();
    EXPECT_EQ(res.PacketType, ServerRoutes::TimePacket);
    EXPECT_EQ(res.Time, time);
    EXPECT_EQ(res.Id, 9);
    EXPECT_FALSE(res.HasContent());
    EXPECT_EQ(res.GetRaw(), "");
    // The time route has no room for a body, so the general builder refuses it.
    EXPECT_THROW(BuildResponseFrame(ServerRoutes::TimePacket, ResStatusCode::Successfull, "{}", 0),
                 std::invalid_argument);
}

TEST(FramesTest, WelcomeCarriesTheClientIdInTheTrailingId) {
    const PacketRes res =
        Packet(PayloadOf(BuildResponseFrame(ServerRoutes::Welcome, ResStatusCode::Successfull, "", 77)))
            .GetResultedPacketRes();
    EXPECT_EQ(res.PacketType, ServerRoutes::Welcome);
    EXPECT_EQ(res.Id, 77);
}

TEST(FramesTest, MissingTrailingIdFailsWithTheIntError) {
    Bytes payload =
        PayloadOf(BuildResponseFrame(ServerRoutes::GetProfile, ResStatusCode::Successfull, "{}", 1));
    // Removes exactly the trailing id and leaves the body whole, so the read that fails is the
    // id's.
    payload.resize(payload.size() - 4);
    try {
        Packet(payload).GetResultedPacketRes();
        FAIL() << "expected an error";
    } catch (const PacketError& e) {
        EXPECT_STREQ(e.what(), "Could not read value of type 'int'!");
    }
    Bytes time = PayloadOf(BuildTimeFrame(ResStatusCode::Successfull, 1.0, 1));
    // Five bytes take the id and the last byte of the double, so the time itself can no longer be
    // read.
    time.resize(time.size() - 5);
    EXPECT_THROW(Packet(time).GetResultedPacketRes(), PacketError);
}

}  // namespace
}  // namespace Korvane::CxShared
