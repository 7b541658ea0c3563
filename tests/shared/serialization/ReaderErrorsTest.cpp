// Malformed text and unconvertible values: every failure is a SerializationError that names where it
// happened, and a populate that fails midway keeps what it had already set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared::ReaderErrorsTest {

using Serialization::SerializationError;
using Serialization::Serializer;

// Pins what happens when JSON cannot be read: a SerializationError carrying the reason, member
// path, line, column and byte offset. Three, with its lists, dictionary and raw JSON, is the usual
// target, and ErrorOf hands back the error so its position can be inspected. Other tests populate
// an existing object and check what survives a failure halfway through. The last ones cover the
// nesting limit and values of the wrong kind.
struct Item {
    int v = 0;
    CX_RECORD(Item, v)
};

// The defaults 1, 2 and 3 let a test tell an untouched member from one that was set.
struct Three {
    int a = 1;
    int b = 2;
    int c = 3;
    std::vector<Item> items;
    Dictionary<std::string, Item> byName;
    JsonText anything;
    CX_RECORD(Three, a, b, c, items, byName, anything)
};

SerializationError ErrorOf(std::string_view json) {
    try {
        Serializer::FromJson<Three>(json);
    } catch (const SerializationError& error) {
        return error;
    }
    // ADD_FAILURE records the failure without leaving the function, which FAIL could not do here
    // because a value must be returned. The dummy error then lets the caller's checks carry on.
    ADD_FAILURE() << "no error for " << json;
    return SerializationError("none");
}

TEST(ReaderErrors, MalformedTextFails) {
    const char* cases[] = {
        "",
        " ",
        "{",
        "}",
        R"({"a":})",
        R"({"a":1,})",
        R"({"a" 1})",
        R"({a:1})",
        R"({'a':1})",
        R"({"a":1}x)",
        R"({"a":1}{})",
        R"({"a":tru})",
        R"({"a":nul})",
        R"({"a":-})",
        R"({"a":1.})",
        R"({"a":1e})",
        R"({"a":01})",
        R"({"a":+1})",
        R"({"a":.5})",
        R"({"anything":[1,]})",
        R"({"anything":[1 2]})",
        R"({"anything":"abc)",
        R"({"anything":"\x"})",
        R"({"anything":"\u12G4"})",
        R"({"anything":"\u12"})",
        R"({"zz":{"k":[1,}})",
        R"({"zz":"\q"})",
        "\xEF\xBB\xBF",
        R"({"a":1,"a")",
    };
    // The zz rows use a key that Three does not declare: a value that will be skipped must still
    // be well formed.
    for (const char* json : cases) {
        EXPECT_THROW(Serializer::FromJson<Three>(json), SerializationError) << json;
    }
}

TEST(ReaderErrors, MessageNamesLineColumnOffsetAndPath) {
    const SerializationError error = ErrorOf("{\"a\":1,\n  \"b\":x}");
    EXPECT_EQ(error.Line(), 2u);
    EXPECT_EQ(error.Column(), 7u);
    EXPECT_EQ(error.Offset(), 14u);
    EXPECT_EQ(error.Path(), "b");
    EXPECT_EQ(std::string(error.what()),
              "Unexpected character 'x', expected a value (path 'b', line 2, column 7, byte offset 14)");
}

TEST(ReaderErrors, PositionCountsTheLineBreaksBeforeTheError) {
    struct Case {
        std::string json;
        size_t line, column, offset;
    };
    const Case cases[] = {
        {"x", 1, 1, 0},
        {"", 1, 1, 0},
        {"{\"a\":x}", 1, 6, 5},
        {"{\n\n\n\"a\":x}", 4, 5, 8},
        {"{\"a\":1,\n", 2, 1, 8},              // the end of the text, just after a break
        {"\n\n\n", 4, 1, 3},                   // nothing but breaks
        {"{\"a\":\r\nx}", 2, 1, 7},            // a carriage return is not a break of its own
        {"{\"a\":1,\"b\":\"\n\n", 1, 12, 11},  // a string cut short is placed at its opening quote
    };
    for (const Case& c : cases) {
        const SerializationError error = ErrorOf(c.json);
        // PrintToString shows the line breaks as escapes, so a failing row stays readable.
        EXPECT_EQ(error.Line(), c.line) << testing::PrintToString(c.json);
        EXPECT_EQ(error.Column(), c.column) << testing::PrintToString(c.json);
        EXPECT_EQ(error.Offset(), c.offset) << testing::PrintToString(c.json);
    }
}

TEST(ReaderErrors, PathFollowsNestedListsAndDictionaries) {
    EXPECT_EQ(ErrorOf(R"({"items":[{"v":1},{"v":"bad"}]})").Path(), "items[1].v");
    EXPECT_EQ(ErrorOf(R"({"byName":{"first":{"v":true}}})").Path(), "byName.first.v");
    // A key with a blank is put in brackets and quotes, where a simple key such as first is joined
    // with a dot.
    EXPECT_EQ(ErrorOf(R"({"byName":{"a b":{"v":[]}}})").Path(), "byName['a b'].v");
    EXPECT_EQ(ErrorOf(R"({"unknown":{"deep":[1,2,}})").Path(), "unknown");  // skipped values: their key
    // The key A matches member a regardless of case, and the path uses the declared spelling.
    EXPECT_EQ(ErrorOf(R"({"A":"x"})").Path(), "a");                         // the member's own key
}

TEST(ReaderErrors, UnconvertibleValueNamesItsPosition) {
    const SerializationError error = ErrorOf(R"({"c":1.5})");
    EXPECT_EQ(error.Reason(), "Input string '1.5' is not a valid integer");
    // The offset marks the start of the number, not the point that makes it invalid.
    EXPECT_EQ(error.Offset(), 5u);
    EXPECT_EQ(error.Path(), "c");
}

TEST(ReaderErrors, PopulateFailingMidwayKeepsTheMembersAlreadySet) {
    Three target;
    target.items.push_back(Item{9});
    // Members are set in the order of the text, so a and b are done when the second item fails and
    // c is not reached. The list is appended to, which leaves the old 9 followed by the new 1.
    EXPECT_THROW(
        Serializer::OverwtriteObject(R"({"a":10,"b":20,"items":[{"v":1},{"v":"x"}],"c":30})", target),
        SerializationError);
    EXPECT_EQ(target.a, 10);
    EXPECT_EQ(target.b, 20);
    EXPECT_EQ(target.c, 3);
    // The element that failed is not kept; the one read before it is.
    ASSERT_EQ(target.items.size(), 2u);
    EXPECT_EQ(target.items[1].v, 1);
}

TEST(ReaderErrors, FailedArrayKeepsItsOldContents) {
    struct WithArray {
        Array<int> values{1, 2};
        CX_RECORD(WithArray, values)
    };
    WithArray target;
    // Unlike the vector above, an Array is replaced as a whole once it has been read, so the 5
    // that was read before the bad element is dropped.
    EXPECT_THROW(Serializer::OverwtriteObject(R"({"values":[5,"x"]})", target), SerializationError);
    EXPECT_EQ(target.values, (Array<int>{1, 2}));
}

TEST(ReaderErrors, FailingStringOrRawValueLeavesTheMemberUnchanged) {
    struct Texts {
        std::string name = "old";
        JsonText raw{"[1]"};
        CX_RECORD(Texts, name, raw)
    };
    Texts target;
    // The part before the bad escape decodes well, yet it must not reach the member.
    EXPECT_THROW(Serializer::OverwtriteObject(R"({"name":"ab\u00e9\q"})", target), SerializationError);
    EXPECT_EQ(target.name, "old");
    EXPECT_THROW(Serializer::OverwtriteObject(R"({"raw":{"a":[1,2})", target), SerializationError);
    EXPECT_EQ(target.raw.Text, "[1]");
}

TEST(ReaderErrors, NestingIsBoundedAt512Levels) {
    // Builds that many opening brackets and as many closing ones, for example [[]] for 2.
    const auto nested = [](int depth) {
        return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
    };
    EXPECT_NO_THROW(Serializer::FromJson<JsonText>(nested(512)));
    EXPECT_THROW(Serializer::FromJson<JsonText>(nested(513)), SerializationError);
    // Skipped values and typed members count the same levels.
    EXPECT_NO_THROW(Serializer::FromJson<Three>("{\"skip\":" + nested(511) + "}"));
    // The enclosing object takes one level itself, so 511 brackets inside it reach 512 and 512 go
    // one too far.
    EXPECT_THROW(Serializer::FromJson<Three>("{\"skip\":" + nested(512) + "}"), SerializationError);
    // Input this deep must end with an error at the limit, before recursion could exhaust the
    // stack.
    const std::string deep(100000, '[');
    EXPECT_THROW(Serializer::FromJson<Three>("{\"anything\":" + deep), SerializationError);
    try {
        Serializer::FromJson<std::vector<JsonText>>(std::string(600, '['));
    } catch (const SerializationError& error) {
        EXPECT_EQ(error.Reason(), "The JSON nesting is deeper than 512 levels");
        // The first 512 brackets occupy offsets 0 to 511, so the one that breaks the limit is at
        // 512.
        EXPECT_EQ(error.Offset(), 512u);
    }
}

TEST(ReaderErrors, WrongTokenKindsFail) {
    // Kinds are not converted into one another: a quoted "1" is no integer, a list needs [ and a
    // dictionary needs {. The last three rows show that the root must be an object as well.
    const char* cases[] = {
        R"({"a":"1"})",
        R"({"a":[]})",
        R"({"a":{}})",
        R"({"items":{}})",
        R"({"items":[1]})",
        R"({"byName":[]})",
        R"({"byName":{"x":5}})",
        "[]",
        "5",
        R"("text")",
    };
    for (const char* json : cases) {
        EXPECT_THROW(Serializer::FromJson<Three>(json), SerializationError) << json;
    }
}

}  // namespace Korvane::CxShared::ReaderErrorsTest
