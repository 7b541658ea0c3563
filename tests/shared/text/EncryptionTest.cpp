/*
 * Checks the packing of text into Base64 over a four-byte length, lowest byte first, followed by
 * gzip data, and the way back. Most bad inputs are made by packing bytes by hand or by unpacking a
 * good text, changing its bytes and encoding it again, so they pass the Base64 step and reach the
 * check under test. The decode limit is shared state, which one test lowers and then restores.
 */
#include "shared/text/Encryption.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shared/text/Base64.h"

namespace Korvane::CxShared {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Unbase(const std::string& text) {
    return Base64::Decode(text);
}

// The packed form of `text` with its stored length replaced.
std::string WithStoredLength(const std::string& text, std::int32_t length) {
    Bytes packed = Unbase(Encryption::Encode(text));
    // The unsigned copy gives negative lengths a defined bit pattern: -1 becomes four bytes of
    // 0xFF.
    const auto n = static_cast<std::uint32_t>(length);
    for (int i = 0; i < 4; ++i)
        packed[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(n >> (8 * i));
    return Base64::Encode(packed);
}

// Passes only if an EncryptionError is thrown and its message contains the fragment, so a failure
// for another reason does not count.
void ExpectDecodeError(const std::string& text, const std::string& fragment) {
    try {
        Encryption::Decode(text);
        ADD_FAILURE() << "expected an error containing: " << fragment;
    } catch (const EncryptionError& e) {
        EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
    }
}

TEST(EncryptionTest, PackedFormStartsWithTheUtf8ByteCountAndAGzipMember) {
    struct Case {
        std::string text;
        Bytes head;
    };
    const Case cases[] = {
        {"abc", {0x03, 0x00, 0x00, 0x00}},
        {"\xC3\xA9\xC3\xA9", {0x04, 0x00, 0x00, 0x00}},  // two letters of two bytes each
        {"", {0x00, 0x00, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        const Bytes packed = Unbase(Encryption::Encode(c.text));
        // Six bytes are needed before the length and both gzip marker bytes can be read by index.
        ASSERT_GE(packed.size(), 6u);
        EXPECT_EQ(Bytes(packed.begin(), packed.begin() + 4), c.head) << c.text;
        EXPECT_EQ(packed[4], 0x1F) << "gzip magic";
        EXPECT_EQ(packed[5], 0x8B) << "gzip magic";
    }
}

TEST(EncryptionTest, RoundTrips) {
    // Builds a long text of varied numbers. The largest product, 199999 * 7919 = 1583792081, still
    // fits a 32-bit int.
    std::string large;
    for (int i = 0; i < 200000; ++i)
        large += std::to_string(i * 7919 % 10007) + ",";
    const std::string cases[] = {
        "",
        "plain ASCII text {\"k\":1}",
        "h\xC3\xA9llo w\xC3\xB6rld \xE2\x9C\x93 \xF0\x9F\x98\x80",
        large,
    };
    for (const auto& text : cases) {
        const std::string packed = Encryption::Encode(text);
        EXPECT_EQ(packed.find('\n'), std::string::npos);
        EXPECT_EQ(Encryption::Decode(packed), text) << text.substr(0, 40);
    }
}

TEST(EncryptionTest, StoredLengthLargerThanTheDataReturnsWhatWasUnpacked) {
    // The stored length is an upper bound here: three bytes arrive where ten were announced, and
    // the result is not filled up with zeros.
    const std::string decoded = Encryption::Decode(WithStoredLength("abc", 10));
    EXPECT_EQ(decoded, "abc");
    EXPECT_EQ(decoded.find('\0'), std::string::npos);
}

TEST(EncryptionTest, StoredLengthSmallerThanTheDataCutsTheText) {
    EXPECT_EQ(Encryption::Decode(WithStoredLength("abcdef", 2)), "ab");
    // A cut inside a multi-byte letter leaves a replacement character, not a broken sequence.
    EXPECT_EQ(Encryption::Decode(WithStoredLength("a\xC3\xA9", 2)), "a\xEF\xBF\xBD");
    // A small stored length over a large body stops early instead of unpacking it all.
    EXPECT_EQ(Encryption::Decode(WithStoredLength(std::string(4 << 20, 'z'), 1000)), std::string(1000, 'z'));
}

TEST(EncryptionTest, BadLengthsAreRejectedWithoutAllocating) {
    ExpectDecodeError(WithStoredLength("abc", -1), "negative length");
    ExpectDecodeError(WithStoredLength("abc", 0x7FFFFFFF), "exceeds the limit");

    const std::int32_t saved = Encryption::MaxDecodedBytes();
    Encryption::SetMaxDecodedBytes(100);
    // The limit applies to the stored length, not to the three real bytes: 101 is refused and
    // exactly 100 is accepted.
    ExpectDecodeError(WithStoredLength("abc", 101), "exceeds the limit");
    EXPECT_EQ(Encryption::Decode(WithStoredLength("abc", 100)), "abc");
    Encryption::SetMaxDecodedBytes(saved);
}

TEST(EncryptionTest, MalformedInputFailsWithAClearError) {
    ExpectDecodeError("not base64!", "not valid Base64");
    ExpectDecodeError("", "too short");
    ExpectDecodeError(Base64::Encode(Bytes{1, 0, 0}), "too short");
    ExpectDecodeError(Base64::Encode(Bytes{3, 0, 0, 0, 'a', 'b', 'c', 'd'}), "not valid gzip");

    Bytes truncated = Unbase(Encryption::Encode(std::string(5000, 'q') + "tail"));
    // A gzip member ends with an eight-byte trailer, so cutting twelve bytes also removes the last
    // four bytes of compressed data.
    truncated.resize(truncated.size() - 12);
    ExpectDecodeError(Base64::Encode(truncated), "ends before");
    // Even a zero stored length checks that the body is gzip.
    ExpectDecodeError(Base64::Encode(Bytes{0, 0, 0, 0, 'x', 'y', 'z', 'w'}), "not valid gzip");
}

TEST(EncryptionTest, IllFormedUtf8IsReplaced) {
    // The literal is split because a hex escape takes every hex digit that follows, and b is one.
    EXPECT_EQ(Encryption::Decode(Encryption::Encode("a\xFF"
                                                    "b")),
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
}  // namespace Korvane::CxShared
