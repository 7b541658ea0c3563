// String text: escapes on writing, full decoding on reading, and safe handling of ill-formed input.
#include <gtest/gtest.h>

#include <string>

#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared::JsonStringTest {

using Serialization::SerializationError;
using Serialization::Serializer;

// Pins how strings travel through Serializer as JSON, with tables of raw bytes against JSON text
// for each direction. Writing escapes what needs it and keeps other valid UTF-8 as it is, while
// reading decodes the escapes. Ill-formed UTF-8 and lone surrogates become the replacement
// character U+FFFD (EF BF BD) instead of failing, but a broken escape raises SerializationError.
// Object keys are decoded by the same rules before they are matched to members.
struct WriteCase {
    std::string value;
    const char* json;
};

TEST(JsonString, WritingEscapesQuotesBackslashesAndControlCharacters) {
    // The rows with an explicit length need it where a NUL is inside, since a plain literal would
    // end there. The slash and 0x7F go out unescaped, while U+0085, U+2028 and U+2029 are escaped.
    // Ill-formed sequences cost one replacement character per byte, so the three-byte surrogate
    // gives three.
    const WriteCase cases[] = {
        {"plain", R"("plain")"},
        {"a\"b\\c/d", R"("a\"b\\c/d")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("\x01\x1f\x7f", 3), "\"\\u0001\\u001f\x7f\""},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80", "\"\xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"\xC2\x85|\xE2\x80\xA8|\xE2\x80\xA9", R"("\u0085|\u2028|\u2029")"},
        // Ill-formed UTF-8 never reaches the output.
        {"a\xFF" "b", "\"a\xEF\xBF\xBD" "b\""},
        {"\xC3", "\"\xEF\xBF\xBD\""},
        {"\xED\xA0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // an encoded surrogate
        {"\xC0\xAF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},                  // an overlong form
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Serializer::ToJson(c.value), c.json) << c.json;
    }
}

// The value is a std::string so that a row can hold an embedded NUL.
struct ReadCase {
    const char* json;
    std::string value;
};

TEST(JsonString, ReadingDecodesEveryEscapeAndReplacesIllFormedText) {
    const ReadCase cases[] = {
        {R"("a\"b\\c\/d")", "a\"b\\c/d"},
        {R"("\b\f\n\r\t")", "\b\f\n\r\t"},
        {R"("\u0041\u00e9\u20AC")", "A\xC3\xA9\xE2\x82\xAC"},
        {R"("\u0000")", std::string("\0", 1)},
        {R"("\ud83d\ude00")", "\xF0\x9F\x98\x80"},
        {R"("\uD83D\uDE00x")", "\xF0\x9F\x98\x80x"},
        {R"("\ud800")", "\xEF\xBF\xBD"},             // lone high surrogate
        {R"("\ud800x")", "\xEF\xBF\xBDx"},
        {R"("\ude00")", "\xEF\xBF\xBD"},             // lone low surrogate
        {R"("\ud800\u0041")", "\xEF\xBF\xBD" "A"},   // high surrogate followed by a non-surrogate
        {R"("\ud800\ud800\udc00")", "\xEF\xBF\xBD\xF0\x90\x80\x80"},
        {"\"\xC3\xA9\"", "\xC3\xA9"},
        {"\"a\xFF\"", "a\xEF\xBF\xBD"},
        {"\"\xF4\x90\x80\x80\"", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // above U+10FFFF
        {"\"\xE2\x82\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // truncated sequence
        {"\"tab\tinside\"", "tab\tinside"},            // raw control characters are tolerated
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Serializer::FromJson<std::string>(c.json), c.value) << c.json;
    }
}

TEST(JsonString, EscapedKeysMatchMembers) {
    struct Named {
        int name = 0;
        CX_RECORD(Named, name)
    };
    EXPECT_EQ(Serializer::FromJson<Named>(R"({"n\u0061me":5})").name, 5);
    // The unknown key holds an escaped quote and its value is an object; both must be skipped
    // correctly for name to be found after them.
    EXPECT_EQ(Serializer::FromJson<Named>(R"({"x\"y":{"\u00e9":1},"name":6})").name, 6);
}

TEST(JsonString, TruncatedEscapesFail) {
    // The texts stop inside an escape or before the closing quote, except the last, whose \z is
    // not a JSON escape.
    const char* cases[] = {R"("\)", R"("\u12)", R"("\ud83d\u)", "\"abc", R"("\z")"};
    for (const char* json : cases) {
        EXPECT_THROW(Serializer::FromJson<std::string>(json), SerializationError) << json;
    }
}

}  // namespace Korvane::CxShared::JsonStringTest
