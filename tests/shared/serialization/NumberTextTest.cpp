// Number text: shortest round-trip floats and doubles in the peers' format, and integer reading rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared::NumberTextTest {

using Serialization::SerializationError;
using Serialization::Serializer;

// Pins the text form of numbers and the rules for reading them back through Serializer. Floating
// values are written with the fewest digits that restore the same value, and SameBits confirms the
// round trip bit by bit, which == could not do because it treats 0.0 and -0.0 as equal. Floating
// types turn an overflow into infinity, but integer types refuse a value that has a fraction or
// lies outside their own range. Failures arrive as SerializationError.
template <class F>
bool SameBits(F a, F b) {
    return std::memcmp(&a, &b, sizeof(F)) == 0;
}

// The text serves twice: as the expected output and as the input for reading back.
struct DoubleCase {
    double value;
    const char* text;
};

TEST(NumberText, DoublesWriteTheShortestFormAndReadBack) {
    // Plain notation covers 0.0001 up to below 1E+15; outside that the exponent form takes over,
    // with a sign and at least two digits, as in 1E-05. Whole numbers in plain notation keep a
    // trailing .0, so 1e14 ends in .0 while 1e15 becomes 1E+15.
    const DoubleCase cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {1.0, "1.0"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.3333333333333333"},
        {123.456, "123.456"},
        {0.001, "0.001"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {1e-5, "1E-05"},
        {1.25e-7, "1.25E-07"},
        {1e14, "100000000000000.0"},
        {123456789012345.6, "123456789012345.6"},
        {1e15, "1E+15"},
        {1234567890123456.0, "1.234567890123456E+15"},
        {1.5e20, "1.5E+20"},
        {1e21, "1E+21"},
        {1700000000000.0, "1700000000000.0"},
        {1709288130500.25, "1709288130500.25"},
        {5e-324, "5E-324"},
        {1.7976931348623157e308, "1.7976931348623157E+308"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Serializer::ToJson(c.value), c.text) << c.text;
        EXPECT_TRUE(SameBits(Serializer::FromJson<double>(c.text), c.value)) << c.text;
    }
}

struct FloatCase {
    float value;
    const char* text;
};

TEST(NumberText, FloatsWriteTheShortestFormOfTheirOwnWidth) {
    // One third needs only eight digits to be unique as a float, against sixteen as a double, so a
    // float must not be widened before it is written. 16777217 is 2^24 + 1, halfway between two
    // floats, and rounds to the even one.
    const FloatCase cases[] = {
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {16777216.0f, "16777216.0"},
        {16777217.0f, "16777216.0"},  // not representable: the nearest float
        {1e21f, "1E+21"},
        {1e14f, "100000000000000.0"},
        {1e15f, "1E+15"},
        {1e-5f, "1E-05"},
        {0.0001f, "0.0001"},
        {1.1f, "1.1"},
        {-0.0f, "-0.0"},
        {3.4028235e38f, "3.4028235E+38"},
        {1e-45f, "1E-45"},
        {7.038531e-26f, "7.038531E-26"},  // misread when a float is read through a double
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Serializer::ToJson(c.value), c.text) << c.text;
        EXPECT_TRUE(SameBits(Serializer::FromJson<float>(c.text), c.value)) << c.text;
    }
}

TEST(NumberText, SpecialValuesAreWrittenAsStringsAndReadBack) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Serializer::ToJson(std::numeric_limits<double>::quiet_NaN()), "\"NaN\"");
    EXPECT_EQ(Serializer::ToJson(inf), "\"Infinity\"");
    EXPECT_EQ(Serializer::ToJson(-std::numeric_limits<float>::infinity()), "\"-Infinity\"");
    // NaN is not equal to itself, so isnan is needed here in place of a comparison.
    EXPECT_TRUE(std::isnan(Serializer::FromJson<double>("\"NaN\"")));
    EXPECT_EQ(Serializer::FromJson<float>("\"Infinity\""), std::numeric_limits<float>::infinity());
    EXPECT_EQ(Serializer::FromJson<double>("\"-Infinity\""), -inf);
    // The quoted names must match in exact case, other quoted numbers are refused, and the
    // unquoted word is no JSON value.
    EXPECT_THROW(Serializer::FromJson<double>("\"nan\""), SerializationError);
    EXPECT_THROW(Serializer::FromJson<double>("\"1.5\""), SerializationError);
    EXPECT_THROW(Serializer::FromJson<double>("NaN"), SerializationError);
}

TEST(NumberText, FloatingMembersAcceptIntegerAndOutOfRangeTokens) {
    EXPECT_EQ(Serializer::FromJson<double>("5"), 5.0);
    EXPECT_EQ(Serializer::FromJson<float>("-12"), -12.0f);
    // A number too large for the type becomes infinity with its sign kept; one too small becomes a
    // signed zero.
    EXPECT_EQ(Serializer::FromJson<double>("1e400"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(Serializer::FromJson<double>("-1e400"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(Serializer::FromJson<float>("1e39"), std::numeric_limits<float>::infinity());
    // The largest float is about 3.40282347e38, and this lies past the midpoint to the next step,
    // so it rounds up to infinity.
    EXPECT_EQ(Serializer::FromJson<float>("3.4028236e38"), std::numeric_limits<float>::infinity());
    // The smallest positive float is about 1.4e-45; 7e-46 is just under half of it, so it rounds
    // to zero and keeps the minus sign.
    EXPECT_TRUE(SameBits(Serializer::FromJson<float>("-7e-46"), -0.0f));
    EXPECT_EQ(Serializer::FromJson<float>("16777217"), 16777216.0f);
    EXPECT_TRUE(SameBits(Serializer::FromJson<double>("-1e-400"), -0.0));
    // With zero digits the huge exponent has no effect, so this must not be taken for an overflow.
    EXPECT_TRUE(SameBits(Serializer::FromJson<double>("0.000e999999"), 0.0));
    // Thirty digits do not fit a 64-bit integer, so a double has to be read from the digits
    // directly.
    EXPECT_EQ(Serializer::FromJson<double>("123456789012345678901234567890"), 1.2345678901234568e29);
}

// The value is compared only when ok is true; failing rows carry 0 as a filler.
struct IntegerCase {
    const char* json;
    bool ok;
    long long value;
};

TEST(NumberText, Int32ReadsWholeNumbersInRangeOnly) {
    // What counts is the value, not the notation: 5.0, 1e2 and -2.5e1 are whole and accepted,
    // while 5.5 and -2.5e-1 are not. Quoted numbers, booleans and null are refused, not converted.
    const IntegerCase cases[] = {
        {"0", true, 0},
        {"-0", true, 0},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648LL},
        {"5.0", true, 5},
        {"1e2", true, 100},
        {"-2.5e1", true, -25},
        {"-2.5e-1", false, 0},  // fractional
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"5.5", false, 0},
        {"1e400", false, 0},
        {"99999999999999999999", false, 0},
        {"\"5\"", false, 0},
        {"true", false, 0},
        {"null", false, 0},
    };
    for (const auto& c : cases) {
        if (c.ok) {
            EXPECT_EQ(Serializer::FromJson<std::int32_t>(c.json), c.value) << c.json;
        } else {
            EXPECT_THROW(Serializer::FromJson<std::int32_t>(c.json), SerializationError) << c.json;
        }
    }
}

TEST(NumberText, OtherWidthsCheckTheirOwnRange) {
    EXPECT_EQ(Serializer::FromJson<std::uint8_t>("255"), 255);
    EXPECT_THROW(Serializer::FromJson<std::uint8_t>("256"), SerializationError);
    EXPECT_THROW(Serializer::FromJson<std::uint8_t>("-1"), SerializationError);
    // Minus zero is still zero, so an unsigned type takes it although it refuses -1.
    EXPECT_EQ(Serializer::FromJson<std::uint8_t>("-0"), 0);
    EXPECT_EQ(Serializer::FromJson<std::int8_t>("-128"), -128);
    EXPECT_THROW(Serializer::FromJson<std::int8_t>("128"), SerializationError);
    EXPECT_THROW(Serializer::FromJson<std::uint16_t>("65536"), SerializationError);
    EXPECT_THROW(Serializer::FromJson<std::uint32_t>("4294967296"), SerializationError);
    EXPECT_EQ(Serializer::FromJson<std::int64_t>("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(Serializer::FromJson<std::int64_t>("9223372036854775808"), SerializationError);
    // The 64-bit limit is about 9.223e18, so 9.3e18 is too large while -9.2e18 below still fits.
    EXPECT_THROW(Serializer::FromJson<std::int64_t>("9.3e18"), SerializationError);
    EXPECT_EQ(Serializer::FromJson<std::int64_t>("-9.2e18"), -9200000000000000000LL);
    EXPECT_EQ(Serializer::FromJson<std::uint64_t>("18446744073709551615"), std::numeric_limits<std::uint64_t>::max());
    EXPECT_THROW(Serializer::FromJson<std::uint64_t>("18446744073709551616"), SerializationError);
    // Written out this is 18446744073709552000, which is 385 above the largest value, so the
    // exponent form needs an exact range check.
    EXPECT_THROW(Serializer::FromJson<std::uint64_t>("1.8446744073709552e19"), SerializationError);
}

TEST(NumberText, RangeErrorNamesTheNumberAndType) {
    try {
        Serializer::FromJson<std::uint8_t>("  300");
        // Without this the test would pass when no exception is thrown.
        FAIL() << "no error";
    } catch (const SerializationError& error) {
        EXPECT_EQ(error.Reason(), "JSON integer 300 is too large or small for Byte");
        // The two leading blanks put the number at byte 2; the offset counts from the start of the
        // text, not from the first token.
        EXPECT_EQ(error.Offset(), 2u);
    }
}

}  // namespace Korvane::CxShared::NumberTextTest
