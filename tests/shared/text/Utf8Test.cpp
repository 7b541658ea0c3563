#include "shared/text/Utf8.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace Korvane::CxShared
