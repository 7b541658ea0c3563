/*
 * Pins down the byte buffer that frames are written to and read from. Writes append little-endian
 * bytes to the buffer, while value reads work at a read position on a separate readable copy.
 * Constructing from bytes, SetBytes and ToArray refresh that copy, so a test that writes and then
 * reads calls ToArray in between. A read that cannot be satisfied throws a PacketError naming the
 * type and leaves the position alone, which lets the caller try again once more bytes are there.
 */
#include "shared/net/Packet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "shared/net/PacketRes.h"

namespace Korvane::CxShared {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Expects `action` to throw PacketError with exactly `message`.
void ExpectPacketError(const std::function<void()>& action, const std::string& message) {
    try {
        action();
        // Records the failure without ending the test, so a caller looping over a table goes on to
        // its next row.
        ADD_FAILURE() << "expected: " << message;
    } catch (const PacketError& e) {
        EXPECT_EQ(std::string(e.what()), message);
    }
}

TEST(PacketTest, WritesAreLittleEndianInTheirNaturalWidths) {
    struct Case {
        const char* what;
        std::function<void(Packet&)> write;
        Bytes bytes;
    };
    // Floating-point values are stored as their IEEE bits, low byte first: 1.0f is 0x3F800000. A
    // string is preceded by its count in bytes, not characters, so the two characters of the UTF-8
    // row count as 3. Raw bytes get no count.
    const Case cases[] = {
        {"byte", [](Packet& p) { p.Write(std::uint8_t{0xAB}); }, {0xAB}},
        {"short", [](Packet& p) { p.Write(std::int16_t{-2}); }, {0xFE, 0xFF}},
        {"int 1", [](Packet& p) { p.Write(std::int32_t{1}); }, {0x01, 0x00, 0x00, 0x00}},
        {"int -2", [](Packet& p) { p.Write(std::int32_t{-2}); }, {0xFE, 0xFF, 0xFF, 0xFF}},
        {"long",
         [](Packet& p) { p.Write(std::int64_t{0x0102030405060708}); },
         {0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01}},
        {"float", [](Packet& p) { p.Write(1.0f); }, {0x00, 0x00, 0x80, 0x3F}},
        {"double", [](Packet& p) { p.Write(-2.5); }, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0}},
        {"true", [](Packet& p) { p.Write(true); }, {0x01}},
        {"false", [](Packet& p) { p.Write(false); }, {0x00}},
        {"empty string", [](Packet& p) { p.Write(""); }, {0x00, 0x00, 0x00, 0x00}},
        {"utf-8 string",
         [](Packet& p) { p.Write(std::string("h\xC3\xA9")); },
         {0x03, 0x00, 0x00, 0x00, 'h', 0xC3, 0xA9}},
        {"raw bytes",
         [](Packet& p) {
             p.Write(Bytes{1, 2, 3});
         },
         {0x01, 0x02, 0x03}},
    };
    for (const auto& c : cases) {
        Packet p;
        c.write(p);
        EXPECT_EQ(p.ToArray(), c.bytes) << c.what;
    }
}

TEST(PacketTest, LengthAndIntsGoInFront) {
    Packet p;
    p.Write(Bytes(10, 0xEE));
    // The length covers the ten bytes already written, 0x0A, and not its own four, which bring the
    // total to 14.
    p.WriteLength();
    ASSERT_EQ(p.Length(), 14);
    EXPECT_EQ(Bytes(p.ToArray().begin(), p.ToArray().begin() + 4), (Bytes{0x0A, 0x00, 0x00, 0x00}));

    Packet q(7);
    // Goes before the 7 that the constructor wrote, although it is called later.
    q.InsertInt(-1);
    EXPECT_EQ(q.ToArray(), (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x00, 0x00, 0x00}));
}

TEST(PacketTest, ConstructorsStartTheBuffer) {
    Packet route(5);
    EXPECT_EQ(route.ToArray(), (Bytes{5, 0, 0, 0}));
    // The constructor with one argument writes the number but leaves packetType at its default.
    // The one with two arguments also sets packetType from the first.
    EXPECT_EQ(route.packetType, ServerRoutes{});

    Packet withStatus(3, 200);
    EXPECT_EQ(withStatus.packetType, ServerRoutes::TimePacket);
    EXPECT_EQ(withStatus.ToArray(), (Bytes{3, 0, 0, 0, 200, 0, 0, 0}));

    Packet fromBytes(Bytes{9, 0, 0, 0});
    EXPECT_EQ(fromBytes.ReadInt(), 9);  // readable at once
}

TEST(PacketTest, ReadsReturnWhatWasWrittenAndAdvance) {
    Packet p;
    p.Write(std::uint8_t{200});
    p.Write(std::int16_t{-12345});
    p.Write(std::int32_t{std::numeric_limits<std::int32_t>::min()});
    p.Write(std::int64_t{-1234567890123456789});
    p.Write(3.25f);
    p.Write(0.1);
    p.Write(true);
    p.Write("");
    p.Write("text");
    // Called for its side effect: without the refresh the reads below would find nothing and
    // throw.
    p.ToArray();

    EXPECT_EQ(p.ReadByte(), 200);
    EXPECT_EQ(p.ReadShort(), -12345);
    EXPECT_EQ(p.ReadInt(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(p.ReadLong(), -1234567890123456789);
    EXPECT_EQ(p.ReadFloat(), 3.25f);
    EXPECT_EQ(p.ReadDouble(), 0.1);
    EXPECT_TRUE(p.ReadBool());
    const std::int32_t beforeEmpty = p.ReadPos();
    EXPECT_EQ(p.ReadString(), "");
    // An empty string still takes up the four bytes of its count.
    EXPECT_EQ(p.ReadPos(), beforeEmpty + 4);
    EXPECT_EQ(p.ReadString(), "text");
    EXPECT_EQ(p.UnreadLength(), 0);
}

// Writing true gives 1, but reading accepts each non-zero byte, here 2 and 255.
TEST(PacketTest, AnyNonZeroByteReadsAsTrue) {
    Packet p(Bytes{0x00, 0x02, 0xFF});
    EXPECT_FALSE(p.ReadBool());
    EXPECT_TRUE(p.ReadBool());
    EXPECT_TRUE(p.ReadBool());
}

TEST(PacketTest, ReadsWithoutMovingLeaveThePosition) {
    Packet p;
    p.Write(42);
    p.Write("abc");
    p.ToArray();
    EXPECT_EQ(p.ReadInt(false), 42);
    EXPECT_EQ(p.ReadInt(false), 42);
    EXPECT_EQ(p.ReadPos(), 0);
    p.ReadInt();
    EXPECT_EQ(p.ReadString(false), "abc");
    EXPECT_EQ(p.ReadPos(), 4);
    // The position is at the count of "abc", whose bytes are 3, 0, 0, 0, so three raw bytes give
    // 3, 0, 0.
    EXPECT_EQ(p.ReadBytes(3, false), (Bytes{3, 0, 0}));
    EXPECT_EQ(p.ReadPos(), 4);
    EXPECT_EQ(p.ReadString(), "abc");
    // 4 for the int, 4 for the count and 3 for the text.
    EXPECT_EQ(p.ReadPos(), 11);
}

TEST(PacketTest, FailedReadsNameTheirTypeAndKeepThePosition) {
    struct Case {
        const char* type;
        std::function<void(Packet&)> read;
    };
    const Case cases[] = {
        {"byte", [](Packet& p) { p.ReadByte(); }},     {"byte[]", [](Packet& p) { p.ReadBytes(4); }},
        {"short", [](Packet& p) { p.ReadShort(); }},   {"int", [](Packet& p) { p.ReadInt(); }},
        {"long", [](Packet& p) { p.ReadLong(); }},     {"float", [](Packet& p) { p.ReadFloat(); }},
        {"double", [](Packet& p) { p.ReadDouble(); }}, {"bool", [](Packet& p) { p.ReadBool(); }},
        {"string", [](Packet& p) { p.ReadString(); }},
    };
    for (const auto& c : cases) {
        const std::string message = std::string("Could not read value of type '") + c.type + "'!";
        Packet empty;
        ExpectPacketError([&] { c.read(empty); }, message);

        // At the end of a buffer, and one byte short of a value that runs past it.
        Packet atEnd(Bytes{1});
        // Moves to the end first, so the failing read starts at position 1 and a wrong jump back
        // to 0 would show.
        atEnd.ReadByte();
        ExpectPacketError([&] { c.read(atEnd); }, message);
        EXPECT_EQ(atEnd.ReadPos(), 1) << c.type;
    }
    Packet shortInt(Bytes{1, 2, 3});
    ExpectPacketError([&] { shortInt.ReadInt(); }, "Could not read value of type 'int'!");
    ExpectPacketError([&] { shortInt.ReadLong(); }, "Could not read value of type 'long'!");
    ExpectPacketError([&] { shortInt.ReadBytes(4); }, "Could not read value of type 'byte[]'!");
    // A negative count fails with the same error as one that is too large.
    ExpectPacketError([&] { shortInt.ReadBytes(-1); }, "Could not read value of type 'byte[]'!");
    EXPECT_EQ(shortInt.ReadPos(), 0);
    // None of the failed reads used anything up, so a read that fits still gets the three bytes.
    EXPECT_EQ(shortInt.ReadBytes(3), (Bytes{1, 2, 3}));
}

TEST(PacketTest, ValueReadsSeeOnlyTheReadableCopy) {
    Packet p;
    p.Write(1);
    p.ToArray();
    p.Write(2);  // after the refresh: in the buffer, not in the readable copy

    EXPECT_EQ(p.ReadInt(), 1);
    // UnreadLength goes by the buffer, 8 bytes less the 4 read, so it can report bytes that a
    // value read still refuses.
    EXPECT_EQ(p.UnreadLength(), 4);
    // The buffer holds the bytes, but no value read may run past the readable copy.
    ExpectPacketError([&] { p.ReadInt(false); }, "Could not read value of type 'int'!");
    ExpectPacketError([&] { p.ReadByte(false); }, "Could not read value of type 'byte'!");
    ExpectPacketError([&] { p.ReadString(false); }, "Could not read value of type 'string'!");
    // ReadBytes copies from the buffer itself and sees them at once.
    EXPECT_EQ(p.ReadBytes(4, false), (Bytes{2, 0, 0, 0}));
    // The refresh keeps the position at 4, so the next read gets the second int.
    p.ToArray();
    EXPECT_EQ(p.ReadInt(), 2);
}

TEST(PacketTest, StringCountIsCheckedAgainstTheReadableCopy) {
    // Count 8 with only 4 string bytes refreshed; the other 4 exist only in the buffer.
    Packet p;
    p.Write(std::int32_t{8});
    p.Write(Bytes{'a', 'b', 'c', 'd'});
    p.ToArray();
    p.Write(Bytes{'e', 'f', 'g', 'h'});
    // Measured against the buffer, a count of 8 would fit. Accepting it would read past the end of
    // the readable copy.
    ExpectPacketError([&] { p.ReadString(); }, "Could not read value of type 'string'!");
    // The count itself was readable, yet the position stays in front of it, so the same call works
    // after the refresh.
    EXPECT_EQ(p.ReadPos(), 0);
    p.ToArray();
    EXPECT_EQ(p.ReadString(), "abcdefgh");
}

TEST(PacketTest, MalformedStringCountsFailBeforeAllocating) {
    struct Case {
        const char* what;
        std::int32_t count;
    };
    // The huge row guards the form of the bound check: position plus count, 4 + 2147483647,
    // overflows 32 bits. The last row asks for 5 bytes where 4 follow.
    const Case cases[] = {
        {"negative", -1},
        {"most negative", std::numeric_limits<std::int32_t>::min()},
        {"huge", std::numeric_limits<std::int32_t>::max()},
        {"past the end", 5},
    };
    for (const auto& c : cases) {
        Packet p;
        p.Write(c.count);
        p.Write(Bytes{'a', 'b', 'c', 'd'});
        p.ToArray();
        ExpectPacketError([&] { p.ReadString(); }, "Could not read value of type 'string'!");
        EXPECT_EQ(p.ReadPos(), 0) << c.what;
    }
}

TEST(PacketTest, StringCountAboveTheCapFails) {
    // The cap is static and shared by all packets, so the old value is kept and put back for the
    // tests that run later.
    const std::int32_t saved = Packet::MaxStringBytes();
    Packet::SetMaxStringBytes(3);
    Packet p;
    p.Write("abcd");
    p.Write("abc");
    p.ToArray();
    ExpectPacketError([&] { p.ReadString(); }, "Could not read value of type 'string'!");
    // A failed check above does not end the test, so the cap is restored in that case too. The
    // refused string is still in place and can now be read.
    Packet::SetMaxStringBytes(saved);
    EXPECT_EQ(p.ReadString(), "abcd");
    EXPECT_EQ(p.ReadString(), "abc");
}

TEST(PacketTest, InvalidUtf8IsReplacedAndThePositionFollowsTheCount) {
    Packet p;
    p.Write(
        std::string("a\xFF"
                    "b\xE2\x82"));
    p.Write(7);
    p.ToArray();
    // The lone 0xFF becomes one replacement character, and the cut-off sequence E2 82 becomes one
    // as well, not one per byte.
    EXPECT_EQ(p.ReadString(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    // 4 for the count and 5 for the bytes as sent. The repaired text is 8 bytes long, and moving
    // by that would miss the 7 that follows.
    EXPECT_EQ(p.ReadPos(), 9);
    EXPECT_EQ(p.ReadInt(), 7);
}

TEST(PacketTest, NullStringCannotBeWritten) {
    Packet p;
    const char* none = nullptr;
    EXPECT_THROW(p.Write(none), PacketError);
    // The refused write leaves nothing behind, not even a count.
    EXPECT_EQ(p.Length(), 0);
}

TEST(PacketTest, ResetEmptiesOnlyWhenAsked) {
    Packet p(Bytes{1, 2, 3, 4, 5});
    p.ReadInt();
    p.Reset(false);
    // Reset(false) keeps the five bytes and the position at 4, which leaves one byte unread.
    EXPECT_EQ(p.Length(), 5);
    EXPECT_EQ(p.UnreadLength(), 1);
    p.Reset(true);
    EXPECT_EQ(p.Length(), 0);
    EXPECT_EQ(p.UnreadLength(), 0);
    EXPECT_THROW(p.ReadByte(), PacketError);  // the readable copy went too
    // An emptied packet can be filled again, and SetBytes makes the new byte readable at once.
    p.SetBytes(Bytes{9});
    EXPECT_EQ(p.ReadByte(), 9);
}

TEST(PacketTest, CloneCopiesBytesRouteAndOptionallyThePosition) {
    Packet p(4, 200);
    p.Write(17);
    p.ToArray();
    p.ReadInt();
    p.Write(99);  // not refreshed in p, but a clone's readable copy is fresh

    // The argument says whether to reset the position. With false the clone goes on at 4, behind
    // the route, and reads 200 next; with true it starts again at the route.
    Packet kept = p.Clone(false);
    EXPECT_EQ(kept.packetType, ServerRoutes::GetProfile);
    EXPECT_EQ(kept.ReadPos(), 4);
    EXPECT_EQ(kept.ReadInt(), 200);
    EXPECT_EQ(kept.ReadInt(), 17);
    EXPECT_EQ(kept.ReadInt(), 99);

    Packet reset = p.Clone(true);
    EXPECT_EQ(reset.ReadPos(), 0);
    EXPECT_EQ(reset.ReadInt(), 4);
    // Reading from the clones did not move the source.
    EXPECT_EQ(p.ReadPos(), 4);
}

TEST(PacketTest, DisposeReleasesOnceAndRefusesWrites) {
    Packet p(Bytes{1, 2, 3, 4});
    p.ReadByte();
    p.Dispose();
    EXPECT_TRUE(p.IsDisposed());
    EXPECT_EQ(p.Length(), 0);
    EXPECT_EQ(p.ReadPos(), 0);
    // A second Dispose changes nothing and does not throw.
    p.Dispose();
    EXPECT_TRUE(p.IsDisposed());
    // After Dispose, writes, SetBytes and reads throw instead of starting a new buffer.
    EXPECT_THROW(p.Write(1), PacketError);
    EXPECT_THROW(p.SetBytes(Bytes{1}), PacketError);
    EXPECT_THROW(p.ReadInt(), PacketError);
    EXPECT_EQ(p.Length(), 0);
}

TEST(PacketTest, DiscardReadBytesKeepsOnlyTheUnread) {
    Packet p(Bytes{1, 0, 0, 0, 2, 0, 0, 0, 3});
    p.ReadInt();
    // Drops the four bytes already read and moves the position back to 0, so it still points at
    // the first unread byte, the 2.
    p.DiscardReadBytes();
    EXPECT_EQ(p.ReadPos(), 0);
    EXPECT_EQ(p.Length(), 5);
    EXPECT_EQ(p.ReadInt(), 2);
    // Completes a value split between two chunks: the 3 left over and these three zeros form the
    // int 3.
    p.SetBytes(Bytes{0, 0, 0});
    EXPECT_EQ(p.ReadInt(), 3);
    EXPECT_EQ(p.UnreadLength(), 0);
}

}  // namespace
}  // namespace Korvane::CxShared
