// Date-times and identifiers: their text forms in JSON and the calendar helpers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared::DateTimeGuidTest {

using Serialization::SerializationError;
using Serialization::Serializer;

// Pins the JSON text of DateTime and Guid values and the calendar arithmetic behind the dates.
// Most cases go through Serializer in one or both directions, and Stamped shows the same types as
// members of a record. Text with a zone offset is turned into UTC on reading, so a local value
// comes back as the same instant but not as local time. The LocalZone fixture changes the
// process-wide TZ setting around its test and puts it back afterwards.
struct Stamped {
    DateTime when;
    std::optional<DateTime> maybeWhen;
    Guid id;
    CX_RECORD(Stamped, when, maybeWhen, id)
};

// Pairs a value with its JSON text without the quotes, which the loop adds.
struct WriteCase {
    DateTime value;
    const char* text;
};

TEST(DateTimeText, WritesIsoWithTrimmedFractionAndZoneByKind) {
    // A tick is 100 ns, so the fraction has at most seven digits: 1234567 ticks give .1234567 and
    // 1 tick gives .0000001, while 500 ms is trimmed to .5. A Z marks the UTC values, and values
    // without a stated kind get no suffix.
    const WriteCase cases[] = {
        {DateTime(), "0001-01-01T00:00:00"},
        {DateTime(2024, 3, 1, 10, 15, 30, 500, DateTimeKind::Utc), "2024-03-01T10:15:30.5Z"},
        {DateTime(2024, 3, 1, 10, 15, 30, DateTimeKind::Utc), "2024-03-01T10:15:30Z"},
        {DateTime(2024, 3, 1, 10, 15, 30, 123), "2024-03-01T10:15:30.123"},
        {DateTime(2024, 3, 1, 10, 15, 30, DateTimeKind::Utc).AddTicks(1234567), "2024-03-01T10:15:30.1234567Z"},
        {DateTime(2024, 3, 1, 10, 15, 30, DateTimeKind::Utc).AddTicks(1), "2024-03-01T10:15:30.0000001Z"},
        {DateTime::MaxValue(), "9999-12-31T23:59:59.9999999"},
        {DateTime(2000, 2, 29, 23, 59, 59, DateTimeKind::Utc), "2000-02-29T23:59:59Z"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Serializer::ToJson(c.value), std::string("\"") + c.text + "\"") << c.text;
        const DateTime read = Serializer::FromJson<DateTime>(std::string("\"") + c.text + "\"");
        EXPECT_EQ(read.Ticks(), c.value.Ticks()) << c.text;
        // The kind is checked apart from the ticks, because losing the Z would keep the same ticks
        // and still change the meaning.
        EXPECT_EQ(read.Kind(), c.value.Kind()) << c.text;
    }
}

TEST(DateTimeText, ReadsOffsetsAsUtcAndTruncatesExtraFractionDigits) {
    const DateTime expected(2024, 3, 1, 10, 15, 30, DateTimeKind::Utc);
    // The offset is subtracted to reach UTC: 12:15:30 minus 2 hours and 05:15:30 plus 5 hours both
    // give 10:15:30. The colon and the offset's minutes may be left out.
    const char* utcForms[] = {
        "\"2024-03-01T12:15:30+02:00\"", "\"2024-03-01T05:15:30-05:00\"", "\"2024-03-01T12:15:30+0200\"",
        "\"2024-03-01T12:15:30+02\"",
    };
    for (const char* json : utcForms) {
        const DateTime read = Serializer::FromJson<DateTime>(json);
        EXPECT_EQ(read, expected) << json;
        EXPECT_EQ(read.Kind(), DateTimeKind::Utc) << json;
    }
    // Nine fraction digits are cut to seven, not rounded; rounding .123456789 would have given
    // 1234568 ticks.
    EXPECT_EQ(Serializer::FromJson<DateTime>("\"2024-03-01T10:15:30.123456789Z\""), expected.AddTicks(1234567));
    // A date without a time reads as midnight.
    EXPECT_EQ(Serializer::FromJson<DateTime>("\"2024-03-01\""), DateTime(2024, 3, 1));
}

TEST(DateTimeText, InvalidTextFails) {
    // Ranges are checked against the real calendar: 1900 is no leap year, being divisible by 100
    // but not by 400. Hour 24, a missing seconds part, a bare point without digits and trailing
    // characters are refused too, and so is null, since a plain DateTime has no empty state.
    const char* cases[] = {
        "\"\"",        "\"garbage\"",           "\"2024-13-01T00:00:00\"", "\"2024-02-30T00:00:00\"",
        "\"2023-02-29\"", "\"1900-02-29\"",        "\"2024-03-01T24:00:00\"", "\"2024-03-01T10:60:00\"",
        "\"2024-03-01T10:15:30.\"", "\"2024-03-01T10:15:30Zx\"", "\"2024-03-01T10:15\"", "\"0000-01-01\"",
        "\"0001-01-01T00:00:00+01:00\"",  // before year 1 in UTC
        "\"2024-03-01T10:15:30+15:00\"", "null", "0",
    };
    for (const char* json : cases) {
        EXPECT_THROW(Serializer::FromJson<DateTime>(json), SerializationError) << json;
    }
}

TEST(DateTimeText, OptionalDateTimeCarriesNull) {
    const auto read = Serializer::FromJson<Stamped>(R"({"when":"2024-03-01T10:15:30Z","maybeWhen":null})");
    EXPECT_FALSE(read.maybeWhen.has_value());
    EXPECT_EQ(read.when.Year(), 2024);
    // An empty optional is written as null, not left out, and the default DateTime is the first
    // moment of year 1.
    EXPECT_EQ(Serializer::ToJson(Stamped{}),
              R"({"when":"0001-01-01T00:00:00","maybeWhen":null,"id":"00000000-0000-0000-0000-000000000000"})");
}

TEST(DateTimeCalendar, UnixMillisecondsAndDateParts) {
    const DateTime t = DateTime::FromUnixMilliseconds(1709288130500);
    EXPECT_EQ(t, DateTime(2024, 3, 1, 10, 15, 30, 500, DateTimeKind::Utc));
    EXPECT_EQ(t.Kind(), DateTimeKind::Utc);
    EXPECT_EQ(t.ToUnixMilliseconds(), 1709288130500);
    EXPECT_EQ(t.Year(), 2024);
    EXPECT_EQ(t.Month(), 3);
    EXPECT_EQ(t.Day(), 1);
    EXPECT_EQ(t.Hour(), 10);
    EXPECT_EQ(t.Minute(), 15);
    EXPECT_EQ(t.Second(), 30);
    EXPECT_EQ(t.Millisecond(), 500);
    // Weekdays count from Sunday as 0, so Friday is 5 and Monday is 1.
    EXPECT_EQ(t.DayOfWeek(), 5);  // a Friday
    // 31 days of January, 29 of February in a leap year and 1 of March make 61.
    EXPECT_EQ(t.DayOfYear(), 61);
    EXPECT_EQ(t.Date(), DateTime(2024, 3, 1));
    EXPECT_EQ(DateTime::UnixEpoch().ToUnixMilliseconds(), 0);
    EXPECT_EQ(DateTime(1, 1, 1).DayOfWeek(), 1);  // a Monday
    // Before 1970 the milliseconds round down.
    EXPECT_EQ(DateTime::UnixEpoch().AddTicks(-1).ToUnixMilliseconds(), -1);
    // This is the lowest millisecond count that fits, landing on tick 0; one millisecond less is
    // out of range.
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-62135596800000).Ticks(), 0);
    EXPECT_THROW(DateTime::FromUnixMilliseconds(-62135596800001), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
    EXPECT_THROW(DateTime::MaxValue().AddTicks(1), std::out_of_range);
    EXPECT_EQ(DateTime(2024, 2, 28).AddDays(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2023, 12, 31, 23, 59, 59).AddSeconds(1), DateTime(2024, 1, 1));
}

// Local values carry the machine's offset; the zone is pinned here so the case is reproducible.
class LocalZone : public ::testing::Test {
protected:
    // Saves the current TZ before replacing it. The text is copied into a string because the
    // pointer from getenv may stop being valid once setenv changes the variable.
    void SetUp() override {
        const char* previous = std::getenv("TZ");
        hadZone_ = previous != nullptr;
        if (hadZone_) {
            previous_ = previous;
        }
        // POSIX counts the offset westward, so the minus sign in EET-2 means east of UTC.
        setenv("TZ", "EET-2", 1);  // two hours east of UTC, no daylight saving rule
        // Makes the C library take up the changed variable; TearDown does the same after restoring
        // it.
        tzset();
    }
    // Runs even when the test body fails, so later tests in this process get the former zone back.
    void TearDown() override {
        if (hadZone_) {
            setenv("TZ", previous_.c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    // Tells a TZ that was not set from one set to an empty string: the first must be removed
    // again, the second restored.
    bool hadZone_ = false;
    std::string previous_;
};

TEST_F(LocalZone, LocalValuesWriteTheirOffsetAndConvertToUtc) {
    const DateTime local(2024, 1, 15, 12, 0, 0, DateTimeKind::Local);
    EXPECT_EQ(Serializer::ToJson(local), "\"2024-01-15T12:00:00+02:00\"");
    EXPECT_EQ(local.ToUniversalTime(), DateTime(2024, 1, 15, 10, 0, 0, DateTimeKind::Utc));
    // The +02:00 text comes back as 10:00 UTC, the same instant as noon local time.
    EXPECT_EQ(Serializer::FromJson<DateTime>(Serializer::ToJson(local)), local.ToUniversalTime());
}

TEST(GuidText, WritesLowerCaseGroupsAndReadsEitherCaseOrBraces) {
    Guid guid;
    for (size_t i = 0; i < guid.Bytes.size(); ++i) {
        // Gives the bytes 0x0A, 0x1A and so on up to 0xFA for index 15. The sixteen values differ,
        // so a swapped byte or group would show in the text, which follows the stored order.
        guid.Bytes[i] = static_cast<std::uint8_t>(0x10 * i + 0x0A);
    }
    const std::string text = "0a1a2a3a-4a5a-6a7a-8a9a-aabacadaeafa";
    EXPECT_EQ(Serializer::ToJson(guid), "\"" + text + "\"");
    EXPECT_EQ(Serializer::FromJson<Guid>("\"0A1A2A3A-4A5A-6A7A-8A9A-AABACADAEAFA\""), guid);
    EXPECT_EQ(Serializer::FromJson<Guid>("\"{" + text + "}\""), guid);
    // In order: a digit short, a missing hyphen at the correct total length, a character that is
    // not hexadecimal, an unclosed brace, empty text and null.
    const char* invalid[] = {
        "\"0a1a2a3a-4a5a-6a7a-8a9a-aabacadaeaf\"", "\"0a1a2a3a4a5a-6a7a-8a9a-aabacadaeafa0\"",
        "\"0a1a2a3a-4a5a-6a7a-8a9a-aabacadaeafg\"", "\"{0a1a2a3a-4a5a-6a7a-8a9a-aabacadaeafa\"", "\"\"", "null",
    };
    for (const char* json : invalid) {
        EXPECT_THROW(Serializer::FromJson<Guid>(json), SerializationError) << json;
    }
}

}  // namespace Korvane::CxShared::DateTimeGuidTest
