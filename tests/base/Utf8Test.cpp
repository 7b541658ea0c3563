/*
 * Checks the UTF-8 helpers against fixed tables of code points and bytes. Well-formed text makes a
 * round trip: Append writes a code point, then DecodeAt and SequenceLength must agree on its value
 * and length. Ill-formed text goes straight to SequenceLength and DecodeAt, which report an error
 * in different ways. The tests share no state and can run in any order.
 */
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace Korvane::CxBase::Utf8 {
namespace {

TEST(Utf8Test, EveryEncodedLengthDecodesBackToItsCodePoint) {
    struct Case {
        char32_t codePoint;
        std::string bytes;
    };
    // The values sit on both sides of each change in length (0x7F and 0x80, 0x7FF and 0x800,
    // 0xFFFF and 0x10000) and of the surrogate gap. NUL is built with an explicit count because
    // the literal "\0" would convert to an empty string.
    const Case cases[] = {
        {0x00, std::string(1, '\0')},
        {0x41, "A"},
        {0x7F, "\x7F"},
        {0x80, "\xC2\x80"},
        {0x7FF, "\xDF\xBF"},
        {0x800, "\xE0\xA0\x80"},
        {0xD7FF, "\xED\x9F\xBF"},
        {0xE000, "\xEE\x80\x80"},
        {0xFFFD, "\xEF\xBF\xBD"},
        {0xFFFF, "\xEF\xBF\xBF"},
        {0x10000, "\xF0\x90\x80\x80"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0x10FFFF, "\xF4\x8F\xBF\xBF"},
    };
    for (const auto& c : cases) {
        // The leading "x" proves that Append keeps existing text and that decoding works from an
        // offset other than 0.
        std::string out = "x";
        Append(out, c.codePoint);
        EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<unsigned>(c.codePoint);
        const CodePoint decoded = DecodeAt(out, 1);
        EXPECT_EQ(decoded.value, c.codePoint);
        EXPECT_EQ(decoded.length, c.bytes.size());
        EXPECT_EQ(SequenceLength(out, 1), c.bytes.size());
    }
}

// Each ill-formed start: no length, the maximal subpart one replacement covers, and the decoder's
// single replaced byte.
TEST(Utf8Test, IllFormedSequencesHaveNoLengthAndTheirMaximalSubpart) {
    struct Case {
        const char* what;
        std::string bytes;
        size_t subpart;
    };
    // One literal is split before its "A" because a hex escape takes in every hex digit that
    // follows, and A is one.
    const Case cases[] = {
        {"stray continuation", "\x80", 1},
        {"invalid lead", "\xFF", 1},
        {"overlong lead", "\xC0\xAF", 1},
        {"overlong three bytes", "\xE0\x80\xAF", 1},
        {"encoded surrogate", "\xED\xA0\x80", 1},
        {"overlong four bytes", "\xF0\x80\x80\x80", 1},
        {"above U+10FFFF", "\xF4\x90\x80\x80", 1},
        {"two of three, then ascii",
         "\xE2\x82"
         "A",
         2},
        {"three of four at the end", "\xF0\x9F\x98", 3},
        {"lead alone at the end", "\xC3", 1},
    };
    for (const auto& c : cases) {
        // Starts at 0, which no case expects, so a call that left it unwritten would fail.
        size_t subpart = 0;
        EXPECT_EQ(SequenceLength(c.bytes, 0, &subpart), 0u) << c.what;
        EXPECT_EQ(subpart, c.subpart) << c.what;
        const CodePoint decoded = DecodeAt(c.bytes, 0);
        EXPECT_EQ(decoded.value, U'\xFFFD') << c.what;
        // The length tells an error from a genuine U+FFFD, which decodes with length 3 in the test
        // above.
        EXPECT_EQ(decoded.length, 1u) << c.what;
    }
}

}  // namespace
}  // namespace Korvane::CxBase::Utf8
