#include "shared/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/Utf8.h"

namespace Korvane::CxShared {
namespace {

constexpr const char* R = "\xEF\xBF\xBD";  // U+FFFD

TEST(Utf8Test, IllFormedSubpartsBecomeOneReplacementEach) {
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"ascii", "plain text", "plain text"},
        {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80",
         "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
        {"stray continuation",
         "a\x80"
         "b",
         std::string("a") + R + "b"},
        {"invalid lead", "\xFF", R},
        {"overlong two bytes", "\xC0\xAF", std::string(R) + R},
        {"overlong three bytes", "\xE0\x80\xAF", std::string(R) + R + R},
        {"surrogate", "\xED\xA0\x80", std::string(R) + R + R},
        {"above U+10FFFF", "\xF4\x90\x80\x80", std::string(R) + R + R + R},
        {"truncated at the end", "\xE2\x82", R},
        {"truncated before ascii",
         "\xE2\x82"
         "A",
         std::string(R) + "A"},
        {"truncated four bytes", "\xF0\x9F\x98", R},
        // The standard's worked example: a, F1 80 80, E1 80, C2, b, 80, c, 80 BF, d.
        {"mixed", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         std::string("a") + R + R + R + "b" + R + "c" + R + R + "d"},
        {"embedded nul kept", std::string("a\0b", 3), std::string("a\0b", 3)},
        // Long ASCII runs are skipped eight bytes at a time: faults just before, inside and after
        // such a word, and a sequence across its edge.
        {"fault after a word", "abcdefgh\xFF", std::string("abcdefgh") + R},
        {"fault in the eighth byte", "abcdefg\xFFijklmnop", std::string("abcdefg") + R + "ijklmnop"},
        {"fault in the first byte",
         "\xFF"
         "bcdefghijklmnop",
         std::string(R) + "bcdefghijklmnop"},
        {"sequence across a word's edge", "abcdefg\xE2\x82\xACijklmnop", "abcdefg\xE2\x82\xACijklmnop"},
        {"truncated after two words", "abcdefghijklmnop\xE2\x82", std::string("abcdefghijklmnop") + R},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf8::Sanitize(c.in), c.out) << c.what;
        EXPECT_EQ(Utf8::IsValid(c.in), c.in == c.out) << c.what;
    }
}

// The replacement walk sequence by sequence, the plain way, against which the run-wise one is held:
// every string of up to four bytes drawn from leads, continuations and ASCII, alone and placed
// around an ASCII word so that faults fall on each side of the eight-byte skips.
std::string SanitizeSlowly(std::string_view bytes) {
    std::string out;
    for (std::size_t pos = 0, subpart = 0; pos < bytes.size();) {
        const std::size_t n = CxBase::Utf8::SequenceLength(bytes, pos, &subpart);
        out.append(n == 0 ? CxBase::Utf8::kReplacement : bytes.substr(pos, n));
        pos += n == 0 ? subpart : n;
    }
    return out;
}

TEST(Utf8Test, RunWiseReplacementMatchesTheSequenceBySequenceWalk) {
    const std::string alphabet("a\x80\x8F\x90\x9F\xA0\xBF\xC0\xC2\xDF\xE0\xE1\xED\xEF\xF0\xF4\xF5\xFF", 18);
    const std::string word = "ijklmnop";
    std::size_t checked = 0;
    for (std::size_t length = 1; length <= 4; ++length) {
        std::size_t count = 1;
        for (std::size_t i = 0; i < length; ++i)
            count *= alphabet.size();
        for (std::size_t n = 0; n < count; ++n) {
            std::string core;
            for (std::size_t i = 0, rest = n; i < length; ++i, rest /= alphabet.size())
                core += alphabet[rest % alphabet.size()];
            for (const std::string& in : {core, word + core, core + word, "abcdefg" + core + word + core}) {
                const std::string expected = SanitizeSlowly(in);
                ASSERT_EQ(Utf8::Sanitize(in), expected) << testing::PrintToString(in);
                ASSERT_EQ(Utf8::IsValid(in), in == expected) << testing::PrintToString(in);
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 400000u);
}

}  // namespace
}  // namespace Korvane::CxShared
