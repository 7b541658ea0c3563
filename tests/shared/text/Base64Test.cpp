/*
 * Checks that Base64 encoding and decoding undo each other and that decoding is strict. Known
 * pairs fix the exact text, a run over all byte values covers the full alphabet, and malformed
 * texts must raise Base64Error instead of giving partial bytes.
 */
#include "shared/text/Base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Korvane::CxShared {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Of(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

TEST(Base64Test, StandardVectors) {
    // Lengths zero to six cover each remainder of three twice or more: "foob" is one full group
    // plus one byte, hence two padding characters.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(Base64::Encode(Of(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), Of(plain));
    }
}

TEST(Base64Test, EveryByteValueRoundTripsWithBothSpecialCharacters) {
    Bytes all;
    for (int i = 0; i < 256; ++i)
        all.push_back(static_cast<std::uint8_t>(i));
    // The 256 bytes give 344 characters, long enough to show that no line breaks are inserted.
    const std::string text = Base64::Encode(all);
    EXPECT_NE(text.find('+'), std::string::npos);
    EXPECT_NE(text.find('/'), std::string::npos);
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(Base64::Decode(text), all);
}

TEST(Base64Test, MalformedTextIsRejected) {
    const char* cases[] = {
        "Zg=",       // length not a multiple of 4
        "Zm9v\n",    // line break
        "Zm 9",      // space
        "Zm9-",      // URL-safe alphabet
        "Zg==Zg==",  // padding inside
        "Z===",      // three padding characters
        "====",      // padding only
        "Zm=v",      // padding before data
    };
    for (const char* text : cases) {
        EXPECT_THROW(Base64::Decode(text), Base64::Base64Error) << text;
    }
}

}  // namespace
}  // namespace Korvane::CxShared
