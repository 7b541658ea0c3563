// Records whose mapping is compiled once in a .cpp must read and write exactly like the others, and a
// record derived from one must keep its own members.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "shared/serialization/Serializer.h"

namespace CompiledMappingTest {

// Checks that a record with a separately compiled mapping, Compiled, behaves like an ordinary one.
// It is exercised as a nested optional inside Holder, as the owner of a list of Inner records, and
// as the base of DerivedFromCompiled. Static assertions settle which types count as compiled, and
// the tests then compare the JSON text and the values read back.
struct Inner {
    int a = 0;
    CX_RECORD(Inner, a)
};

struct Compiled {
    std::optional<std::string> name;
    std::vector<Inner> inner;
    CX_RECORD(Compiled, name, inner)
};
CX_COMPILED_MAPPING(Compiled)

struct DerivedFromCompiled : Compiled {
    int extra = 0;
    CX_RECORD_DERIVED(DerivedFromCompiled, Compiled, extra)
};

struct Holder {
    std::optional<Compiled> held;
    CX_RECORD(Holder, held)
};

// Completes the CX_COMPILED_MAPPING declaration above for the same record.
CX_DEFINE_COMPILED_MAPPING(Compiled)

}  // namespace CompiledMappingTest

namespace {

using Korvane::CxShared::Serialization::CompiledRecord;
using Korvane::CxShared::Serialization::Serializer;
using namespace CompiledMappingTest;

static_assert(CompiledRecord<Compiled>);
static_assert(!CompiledRecord<DerivedFromCompiled>, "a derived record must not use its base's mapping");
static_assert(!CompiledRecord<Inner>);

TEST(CompiledMappingTest, RoundTripsAndPopulatesLikeGenericRecords) {
    const std::string text = R"({"held":{"name":"x","inner":[{"a":1},{"a":2}]}})";
    Holder holder = Serializer::FromJson<Holder>(text);
    EXPECT_EQ(Serializer::ToJson(holder), text);

    // Populating goes into the existing value: the absent name stays "x", and the list is appended
    // to, so 2 elements plus 1 make 3.
    Serializer::OverwtriteObject(R"({"held":{"inner":[{"a":3}]}})", holder);
    ASSERT_TRUE(holder.held.has_value());
    EXPECT_EQ(holder.held->name, "x");
    EXPECT_EQ(holder.held->inner.size(), 3u);
}

TEST(CompiledMappingTest, DerivedRecordKeepsItsOwnMembers) {
    DerivedFromCompiled value;
    value.name = "n";
    value.extra = 7;
    const std::string text = Serializer::ToJson(value);
    // The base's members are written first, then the derived record's own; an empty list is
    // written as [].
    EXPECT_EQ(text, R"({"name":"n","inner":[],"extra":7})");
    EXPECT_EQ(Serializer::FromJson<DerivedFromCompiled>(text).extra, 7);
}

}  // namespace
