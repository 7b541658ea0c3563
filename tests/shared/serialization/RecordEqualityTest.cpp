// Member-wise record equality agrees with the written JSON: two records are equal exactly when they
// write the same text, for changes deep in lists, arrays, optionals and dictionaries.

#include "shared/serialization/RecordEquality.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "shared/model/profile/PlayerProfile.h"
#include "shared/serialization/Serializer.h"
#include "tests/shared/rules/RulesFixture.h"

namespace Korvane::CxShared {
namespace {

using Serialization::RecordsEqual;
using Serialization::Serializer;

struct Sample {
    float ratio = 0;
    Dictionary<std::string, int> counts;
    std::optional<std::vector<Sample>> nested;
    int unmapped = 0;  // not in the member list: neither written nor compared
    CX_RECORD(Sample, ratio, counts, nested)
};

TEST(RecordEqualityTest, AgreesWithTheWrittenJsonForEveryKindOfMember) {
    const PlayerProfile base = Testing::MakeProfile();
    struct Change {
        const char* what;
        std::function<void(PlayerProfile&)> apply;
    };
    const std::vector<Change> changes = {
        {"nothing", [](PlayerProfile&) {}},
        {"a number", [](PlayerProfile& p) { p.coin += 1; }},
        {"an optional text", [](PlayerProfile& p) { p.bio = p.bio.value_or("") + "!"; }},
        {"an optional emptied", [](PlayerProfile& p) { p.items.reset(); }},
        {"a list element deep down", [](PlayerProfile& p) { p.items->front().level += 1; }},
        {"a list shortened", [](PlayerProfile& p) { p.items->pop_back(); }},
        {"an array of lists", [](PlayerProfile& p) { p.decks->front().back() = p.decks->front().front(); }},
    };
    for (const Change& change : changes) {
        PlayerProfile changed = base;
        change.apply(changed);
        EXPECT_EQ(RecordsEqual(base, changed), Serializer::ToJson(base) == Serializer::ToJson(changed))
            << change.what;
    }
    PlayerProfile changed = base;
    changed.coin += 1;
    EXPECT_FALSE(RecordsEqual(base, changed));
}

TEST(RecordEqualityTest, DictionariesCompareInTheirWrittenOrderAndUnmappedMembersAreIgnored) {
    Sample a;
    a.counts["x"] = 1;
    a.counts["y"] = 2;
    Sample b = a;
    b.unmapped = 7;
    EXPECT_TRUE(RecordsEqual(a, b));

    Sample reordered;  // same entries, another enumeration order: another text
    reordered.counts["y"] = 2;
    reordered.counts["x"] = 1;
    EXPECT_FALSE(RecordsEqual(a, reordered));
    EXPECT_NE(Serializer::ToJson(a), Serializer::ToJson(reordered));

    b.counts["x"] = 3;
    EXPECT_FALSE(RecordsEqual(a, b));
}

TEST(RecordEqualityTest, NestedRecordsNotANumberAndTheSignOfZero) {
    Sample a;
    a.ratio = std::numeric_limits<float>::quiet_NaN();
    a.nested.emplace(2);
    Sample b = a;
    EXPECT_TRUE(RecordsEqual(a, b));  // two NaNs write the same text
    b.nested->back().ratio = 0.5f;
    EXPECT_FALSE(RecordsEqual(a, b));
    b.nested->back().ratio = -0.0f;
    a.nested->back().ratio = 0.0f;
    EXPECT_FALSE(RecordsEqual(a, b));  // "-0" and "0" are different texts
    b.nested.reset();
    EXPECT_FALSE(RecordsEqual(a, b));
}

}  // namespace
}  // namespace Korvane::CxShared
