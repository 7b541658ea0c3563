// The mapping rules of the JSON facade on small records: keys, enums, lists, arrays, dictionaries,
// optionals, computed members, derived records and populate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared::SerializerMappingTest {

using Serialization::SerializationError;
using Serialization::Serializer;

// Keyed holds this enum both as a member and as a dictionary key, so one type shows both written
// forms: Gold is the number 1 as a member and the text "Gold" as a key.
enum class BattlePassLevel : int { Free = 0, Gold = 1 };
CX_ENUM(BattlePassLevel, Free, Gold)

enum class RewardType : int { Coin = 0, Gem = 1, Card = 2 };
CX_ENUM(RewardType, Coin, Gem, Card)

// Two members that differ only in case, as the stat values do.
enum class StatValue : std::uint8_t { VeryLow = 0, L = 1, l = 2, m = 3, h = 4, H = 5 };
// L and l, and likewise h and H, can only be told apart by an exact match. M is not listed, so the
// text "M" reaches m through the match that ignores case.
CX_ENUM(StatValue, VeryLow, L, l, m, h, H)

enum class Small : std::int16_t { Minus = -5, Plus = 7 };
// A signed 16-bit enum with a negative member: -5 must keep its sign in both directions, and 40000
// is refused because the type ends at 32767.
CX_ENUM(Small, Minus, Plus)

struct Prize {
    RewardType rewardType = RewardType::Coin;
    int value = 0;
    // Lets the tests compare whole prizes with EXPECT_EQ, also when they sit inside an optional.
    bool operator==(const Prize&) const = default;
    CX_RECORD(Prize, rewardType, value)
};

struct PackageTypeDTO {
    std::string PackageType;
    // The written key differs from the member name only in the case of its first letter, so text
    // that uses the member name still reads through the match that ignores case.
    CX_RECORD(PackageTypeDTO, CX_KEY(PackageType, "packageType"))
};

// The member RewardType hides the enum of the same name inside this struct, so its declaration
// spells out the full path of the type. The initializer still finds the enum, because lookup of a
// name before :: skips data members.
struct RewardEntry {
    ::Korvane::CxShared::SerializerMappingTest::RewardType RewardType = RewardType::Coin;
    int Amount = 0;
    bool IsCurrency() const { return RewardType == RewardType::Coin || RewardType == RewardType::Gem; }
    // The getter's result is written like a member, after the stored ones, but reading has nowhere
    // to put it.
    CX_RECORD(RewardEntry, RewardType, Amount, CX_GETTER(IsCurrency))
};

struct ShopItem {
    std::string PackageType;
    int Price = 0;
    bool CanPurchase() const { return Price != -1; }  // derived: never part of the JSON
    CX_RECORD(ShopItem, PackageType, Price)
};

// Each default differs from zero or empty, so a value that survives reading can be told from one
// that was merely cleared. The list starts with one element to show whether reading appends or
// replaces.
struct Defaults {
    int level = 3;
    std::string name = "captain";
    std::vector<int> fromConstructor{1};
    CX_RECORD(Defaults, level, name, fromConstructor)
};

struct Base {
    int health = 0;
    std::string id;
    CX_RECORD(Base, health, id)
};
struct Derived : Base {
    int extra = 0;
    // Naming Base here is what brings health and id into the JSON of Derived. The list itself
    // holds only the members added by this struct.
    CX_RECORD_DERIVED(Derived, Base, extra)
};

// Holds a list, an array, a dictionary, a record, two optionals and a text side by side, because
// null and populate treat them differently. The same input "[9]" would extend the list but replace
// the array.
struct Holder {
    std::vector<int> list;
    Array<int> array;
    Dictionary<std::string, int> counts;
    Prize prize;
    std::optional<Prize> maybePrize;
    std::optional<std::vector<int>> maybeList;
    std::string text;
    CX_RECORD(Holder, list, array, counts, prize, maybePrize, maybeList, text)
};

// Keys are always text in JSON, so this record covers the conversions from and to enum, integer
// and string keys.
struct Keyed {
    Dictionary<BattlePassLevel, Prize> byLevel;
    Dictionary<StatValue, int> byStat;
    Dictionary<int, std::string> byNumber;
    Dictionary<std::string, std::vector<int>> lists;
    BattlePassLevel level = BattlePassLevel::Free;
    CX_RECORD(Keyed, byLevel, byStat, byNumber, lists, level)
};

struct Nested {
    Array<std::vector<int>> decks;
    std::vector<Array<int>> rows;
    std::optional<std::vector<std::optional<Prize>>> maybePrizes;
    Dictionary<std::string, Dictionary<int, Prize>> deep;
    CX_RECORD(Nested, decks, rows, maybePrizes, deep)
};

// Both names are equal when case is ignored, so only an exact match can fill the right one.
struct CaseTwins {
    int value = 0;
    int Value = 0;
    CX_RECORD(CaseTwins, value, Value)
};

struct Widths {
    std::int8_t i8 = 0;
    std::uint8_t u8 = 0;
    std::int16_t i16 = 0;
    std::uint16_t u16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    std::int64_t i64 = 0;
    std::uint64_t u64 = 0;
    Small small = Small::Plus;
    // The 8-bit unsigned base type sets the accepted range: 77 fits although no member has that
    // number, while 256 and -1 do not fit.
    StatValue stat = StatValue::VeryLow;
    bool flag = false;
    CX_RECORD(Widths, i8, u8, i16, u16, i32, u32, i64, u64, small, stat, flag)
};

// Carries raw JSON of any shape. A default content writes null, and so does an empty optional, so
// the two look alike in the output.
struct Loose {
    JsonText content;
    std::optional<JsonText> maybeContent;
    CX_RECORD(Loose, content, maybeContent)
};

TEST(SerializerMapping, EnumMemberWritesItsNumberButDictionaryKeyItsName) {
    Keyed keyed;
    // Gold goes in before Free and must come first in the text although its number is higher: the
    // dictionary writes its entries in the order they were added.
    keyed.level = BattlePassLevel::Gold;
    keyed.byLevel[BattlePassLevel::Gold] = Prize{RewardType::Gem, 5};
    keyed.byLevel[BattlePassLevel::Free] = Prize{RewardType::Coin, 9};
    EXPECT_EQ(Serializer::ToJson(keyed),
              R"({"byLevel":{"Gold":{"rewardType":1,"value":5},"Free":{"rewardType":0,"value":9}},)"
              R"("byStat":{},"byNumber":{},"lists":{},"level":1})");
}

TEST(SerializerMapping, RenamedMemberReadsEitherCaseAndWritesItsKey) {
    EXPECT_EQ(Serializer::FromJson<PackageTypeDTO>(R"({"packageType":"x"})").PackageType, "x");
    EXPECT_EQ(Serializer::FromJson<PackageTypeDTO>(R"({"PackageType":"x"})").PackageType, "x");
    PackageTypeDTO dto;
    dto.PackageType = "x";
    EXPECT_EQ(Serializer::ToJson(dto), R"({"packageType":"x"})");
}

TEST(SerializerMapping, UnknownKeysAreSkippedAndAbsentMembersKeepConstructorValues) {
    const Defaults plain = Serializer::FromJson<Defaults>(R"({"a":1})");
    EXPECT_EQ(plain.level, 3);
    EXPECT_EQ(plain.name, "captain");
    // The unknown "x" holds its own "level" values 9 and 8. Skipping must pass over the whole
    // nested value, otherwise one of them would land in the outer member instead of 4.
    const Defaults nested =
        Serializer::FromJson<Defaults>(R"({"x":{"level":9,"deep":[1,{"level":8}]},"level":4,"y":[[],"s"]})");
    EXPECT_EQ(nested.level, 4);
    EXPECT_EQ(nested.name, "captain");
}

TEST(SerializerMapping, FromJsonAppendsToListsTheConstructorCreated) {
    // The constructor leaves {1} and the text adds 2 and 3 behind it. A type with a filled default
    // list therefore grows on reading instead of starting over.
    EXPECT_EQ(Serializer::FromJson<Defaults>(R"({"fromConstructor":[2,3]})").fromConstructor,
              (std::vector<int>{1, 2, 3}));
}

TEST(SerializerMapping, ComputedMemberIsWrittenAndIgnoredOnReading) {
    RewardEntry entry;
    entry.RewardType = RewardType::Gem;
    entry.Amount = 2;
    EXPECT_EQ(Serializer::ToJson(entry), R"({"RewardType":1,"Amount":2,"IsCurrency":true})");
    // The text claims true for a Card, which is not a currency. The getter then answers false from
    // the stored reward type, which proves the written value was dropped.
    const auto read = Serializer::FromJson<RewardEntry>(R"({"RewardType":2,"Amount":1,"IsCurrency":true})");
    EXPECT_EQ(read.RewardType, RewardType::Card);
    EXPECT_FALSE(read.IsCurrency());
}

TEST(SerializerMapping, UnlistedMembersAreNeverWritten) {
    ShopItem item;
    item.PackageType = "gems_1";
    // A price of -1 makes CanPurchase return false, yet the output has no trace of it, because
    // only names in the CX_RECORD list are written.
    item.Price = -1;
    EXPECT_EQ(Serializer::ToJson(item), R"({"PackageType":"gems_1","Price":-1})");
}

TEST(SerializerMapping, DerivedRecordWritesBaseMembersFirst) {
    Derived derived;
    derived.health = 10;
    derived.id = "a";
    derived.extra = 2;
    EXPECT_EQ(Serializer::ToJson(derived), R"({"health":10,"id":"a","extra":2})");
    // Reading does not depend on the order of keys: extra comes before the base member here, and
    // the absent id stays empty.
    const auto read = Serializer::FromJson<Derived>(R"({"extra":3,"health":4})");
    EXPECT_EQ(read.extra, 3);
    EXPECT_EQ(read.health, 4);
}

TEST(SerializerMapping, NullMembersAreWrittenAsNull) {
    // Only the empty optionals become null. An empty list, array, dictionary or text keeps its own
    // empty form, and a default record is written in full.
    Holder holder;
    EXPECT_EQ(Serializer::ToJson(holder),
              R"({"list":[],"array":[],"counts":{},"prize":{"rewardType":0,"value":0},)"
              R"("maybePrize":null,"maybeList":null,"text":""})");
}

TEST(SerializerMapping, NullAndEmptyStayDistinct) {
    const auto nulls = Serializer::FromJson<Holder>(R"({"maybePrize":null,"maybeList":null})");
    EXPECT_FALSE(nulls.maybePrize.has_value());
    EXPECT_FALSE(nulls.maybeList.has_value());
    // An empty object or list still gives the optional a value: {} becomes a default Prize and []
    // an empty list, which is written back as "[]" rather than null.
    const auto empties = Serializer::FromJson<Holder>(R"({"maybePrize":{},"maybeList":[]})");
    ASSERT_TRUE(empties.maybeList.has_value());
    EXPECT_TRUE(empties.maybeList->empty());
    EXPECT_EQ(empties.maybePrize, Prize{});
    EXPECT_EQ(Serializer::ToJson(empties.maybeList), "[]");
}

TEST(SerializerMapping, NullIntoNonOptionalContainersResetsThem) {
    Holder holder;
    // Every member set here starts with a value other than its default, so the checks below can
    // only pass if null really cleared it.
    holder.list = {1, 2};
    holder.array = {3};
    holder.counts["a"] = 1;
    holder.prize = Prize{RewardType::Gem, 4};
    holder.text = "t";
    Serializer::OverwtriteObject(R"({"list":null,"array":null,"counts":null,"prize":null,"text":null})", holder);
    EXPECT_TRUE(holder.list.empty());
    EXPECT_TRUE(holder.array.empty());
    EXPECT_TRUE(holder.counts.empty());
    EXPECT_EQ(holder.prize, Prize{});
    EXPECT_TRUE(holder.text.empty());
}

TEST(SerializerMapping, NullIntoValueTypesIsAnError) {
    // A number, an enum or a bool has no empty state, so null is refused instead of being read as
    // zero or false. This differs from lists, texts and records, which null resets.
    EXPECT_THROW(Serializer::FromJson<Prize>(R"({"value":null})"), SerializationError);
    EXPECT_THROW(Serializer::FromJson<Prize>(R"({"rewardType":null})"), SerializationError);
    EXPECT_THROW(Serializer::FromJson<Widths>(R"({"flag":null})"), SerializationError);
}

TEST(SerializerMapping, PopulateAppendsListsReplacesArraysAndMergesDictionaries) {
    Holder holder;
    holder.list = {1, 2};
    holder.array = {7, 8};
    holder.counts["keep"] = 1;
    holder.counts["replace"] = 2;
    holder.prize = Prize{RewardType::Gem, 4};
    // Each kind merges by its own rule: the list grows from two to five elements, the array {7, 8}
    // becomes {9}, and the dictionary overwrites "replace", adds "add" and leaves "keep" alone,
    // giving three entries.
    Serializer::OverwtriteObject(R"({"list":[3,4,5],"array":[9],"counts":{"replace":20,"add":30},"prize":{"value":6}})",
                                 holder);
    EXPECT_EQ(holder.list, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(holder.array, (Array<int>{9}));
    ASSERT_EQ(holder.counts.size(), 3u);
    EXPECT_EQ(*holder.counts.Find("keep"), 1);
    EXPECT_EQ(*holder.counts.Find("replace"), 20);
    EXPECT_EQ(*holder.counts.Find("add"), 30);
    // The record member was filled in place: its reward type, absent from the text, is kept.
    EXPECT_EQ(holder.prize, (Prize{RewardType::Gem, 6}));
}

TEST(SerializerMapping, PopulateFillsAnExistingOptionalInPlace) {
    Holder holder;
    holder.maybePrize = Prize{RewardType::Card, 1};
    holder.maybeList = std::vector<int>{1};
    // An optional that already has a value is filled, not rebuilt: the prize stays a Card while
    // its value goes from 1 to 2, and the list keeps its 1. Rebuilding would have given Coin and
    // {2}.
    Serializer::OverwtriteObject(R"({"maybePrize":{"value":2},"maybeList":[2]})", holder);
    EXPECT_EQ(holder.maybePrize, (Prize{RewardType::Card, 2}));
    EXPECT_EQ(holder.maybeList, (std::vector<int>{1, 2}));
}

TEST(SerializerMapping, PopulateOfAListTargetAppends) {
    std::vector<Prize> prizes{Prize{RewardType::Coin, 1}};
    Serializer::OverwtriteObject(R"([{"value":2}])", prizes);
    // The assertion stops the test before prizes[1] is read if nothing was appended.
    ASSERT_EQ(prizes.size(), 2u);
    EXPECT_EQ(prizes[1].value, 2);
    EXPECT_THROW(Serializer::OverwtriteObject("5", prizes), SerializationError);
    // At the top level null is an error for a list target, whereas a null list member inside a
    // record only empties that list.
    EXPECT_THROW(Serializer::OverwtriteObject("null", prizes), SerializationError);
}

TEST(SerializerMapping, DictionaryKeysByKind) {
    Keyed keyed;
    keyed.byStat[StatValue::L] = 1;
    keyed.byStat[StatValue::l] = 2;
    // Integer keys are written as quoted decimal text with their sign, and the same text must
    // convert back to -3 on reading.
    keyed.byNumber[-3] = "minus";
    keyed.byNumber[40] = "forty";
    keyed.lists["a"] = {1, 2};
    const std::string json = Serializer::ToJson(keyed);
    EXPECT_EQ(json, R"({"byLevel":{},"byStat":{"L":1,"l":2},"byNumber":{"-3":"minus","40":"forty"},)"
                    R"("lists":{"a":[1,2]},"level":0})");
    const auto read = Serializer::FromJson<Keyed>(json);
    EXPECT_EQ(*read.byStat.Find(StatValue::L), 1);
    EXPECT_EQ(*read.byStat.Find(StatValue::l), 2);
    EXPECT_EQ(*read.byNumber.Find(-3), "minus");
    EXPECT_EQ(*read.lists.Find("a"), (std::vector<int>{1, 2}));
}

TEST(SerializerMapping, EnumKeysReadNamesExactlyThenIgnoringCaseAndNumbers) {
    // "gold" matches no name exactly and falls back to Gold without regard to case, "0" is taken
    // as the number of Free, and "M" finds m.
    const auto read = Serializer::FromJson<Keyed>(R"({"byLevel":{"gold":{"value":1},"0":{"value":2}},"byStat":{"M":3}})");
    ASSERT_NE(read.byLevel.Find(BattlePassLevel::Gold), nullptr);
    EXPECT_EQ(read.byLevel.Find(BattlePassLevel::Gold)->value, 1);
    EXPECT_EQ(read.byLevel.Find(BattlePassLevel::Free)->value, 2);
    EXPECT_EQ(*read.byStat.Find(StatValue::m), 3);
    EXPECT_THROW(Serializer::FromJson<Keyed>(R"({"byLevel":{"Platinum":{}}})"), SerializationError);
    // The whole key must be a number: "4x" is not read as 4, and the empty key below is not read
    // as 0.
    EXPECT_THROW(Serializer::FromJson<Keyed>(R"({"byNumber":{"4x":"a"}})"), SerializationError);
    EXPECT_THROW(Serializer::FromJson<Keyed>(R"({"byNumber":{"":"a"}})"), SerializationError);
}

TEST(SerializerMapping, EnumValuesReadFromNumbersOrNames) {
    struct Case {
        const char* json;
        StatValue expected;
    };
    // Texts are tried as exact names before case is ignored, so "H" and "h" stay apart, and digits
    // in quotes count as the number: "3" gives m.
    const Case cases[] = {
        {R"({"stat":4})", StatValue::h},     {R"({"stat":"H"})", StatValue::H},  {R"({"stat":"h"})", StatValue::h},
        {R"({"stat":"L"})", StatValue::L},   {R"({"stat":"l"})", StatValue::l},  {R"({"stat":"M"})", StatValue::m},
        {R"({"stat":"verylow"})", StatValue::VeryLow}, {R"({"stat":"3"})", StatValue::m},
        {R"({"stat":77})", static_cast<StatValue>(77)},  // not a member: kept as the number
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Serializer::FromJson<Widths>(c.json).stat, c.expected) << c.json;
    }
    EXPECT_EQ(Serializer::FromJson<Widths>(R"({"small":-5})").small, Small::Minus);
    EXPECT_THROW(Serializer::FromJson<Widths>(R"({"stat":"Huge"})"), SerializationError);
    // Unlike 77 above, 256 does not fit the 8-bit base type. It must fail, since cutting it to 8
    // bits would give 0, which is VeryLow.
    EXPECT_THROW(Serializer::FromJson<Widths>(R"({"stat":256})"), SerializationError);
    EXPECT_THROW(Serializer::FromJson<Widths>(R"({"stat":-1})"), SerializationError);
    EXPECT_THROW(Serializer::FromJson<Widths>(R"({"small":40000})"), SerializationError);
}

TEST(SerializerMapping, KeysMatchExactlyFirstThenIgnoringCase) {
    // The keys come in the opposite order to the members, so filling by position or by the first
    // loose match would swap 1 and 2.
    const auto exact = Serializer::FromJson<CaseTwins>(R"({"Value":1,"value":2})");
    EXPECT_EQ(exact.value, 2);
    EXPECT_EQ(exact.Value, 1);
    const auto folded = Serializer::FromJson<CaseTwins>(R"({"VALUE":3})");
    EXPECT_EQ(folded.value, 3);  // the first member in declaration order
    EXPECT_EQ(folded.Value, 0);
    EXPECT_EQ(Serializer::FromJson<Prize>(R"({"VALUE":4,"REWARDTYPE":"gem"})"), (Prize{RewardType::Gem, 4}));
}

TEST(SerializerMapping, NestedCombinationsRoundTrip) {
    Nested nested;
    // The empty inner list, the empty inner array and the null list element must each keep their
    // place, or later elements would shift.
    nested.decks = {{1, 2}, {}, {3}};
    nested.rows = {Array<int>{4}, Array<int>{}};
    nested.maybePrizes = std::vector<std::optional<Prize>>{Prize{RewardType::Card, 3}, std::nullopt};
    nested.deep["x"][5] = Prize{RewardType::Gem, 1};
    const std::string json = Serializer::ToJson(nested);
    EXPECT_EQ(json, R"({"decks":[[1,2],[],[3]],"rows":[[4],[]],)"
                    R"("maybePrizes":[{"rewardType":2,"value":3},null],"deep":{"x":{"5":{"rewardType":1,"value":1}}}})");
    const auto read = Serializer::FromJson<Nested>(json);
    // Comparing the text again covers the whole structure at once, since Nested has no equality
    // operator.
    EXPECT_EQ(Serializer::ToJson(read), json);
    EXPECT_EQ(read.decks[0], (std::vector<int>{1, 2}));
    ASSERT_TRUE(read.maybePrizes.has_value());
    EXPECT_FALSE((*read.maybePrizes)[1].has_value());
}

TEST(SerializerMapping, IntegerWidthsRoundTripTheirLimits) {
    Widths widths;
    // The 8-bit members must be written as numbers, not as characters, although their C++ types
    // are character types on common platforms.
    widths.i8 = -128;
    widths.u8 = 255;
    widths.i16 = -32768;
    widths.u16 = 65535;
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum cannot be
    // one negated int literal.
    widths.i32 = -2147483647 - 1;
    widths.u32 = 4294967295u;
    widths.i64 = std::numeric_limits<std::int64_t>::min();
    // This value is above the signed 64-bit range and beyond what a double holds exactly, so a
    // detour through either type would change the digits.
    widths.u64 = std::numeric_limits<std::uint64_t>::max();
    widths.small = Small::Minus;
    widths.flag = true;
    const std::string json = Serializer::ToJson(widths);
    EXPECT_EQ(json, R"({"i8":-128,"u8":255,"i16":-32768,"u16":65535,"i32":-2147483648,"u32":4294967295,)"
                    R"("i64":-9223372036854775808,"u64":18446744073709551615,"small":-5,"stat":0,"flag":true})");
    EXPECT_EQ(Serializer::ToJson(Serializer::FromJson<Widths>(json)), json);
}

TEST(SerializerMapping, JsonTextKeepsAnyValueAsCompactText) {
    const auto loose = Serializer::FromJson<Loose>(R"({"content": { "a" : [1, 2.50, "x\u0041"], "b" : null } ,"maybeContent":null})");
    EXPECT_EQ(loose.content.Text, R"({"a":[1,2.50,"xA"],"b":null})");
    EXPECT_FALSE(loose.maybeContent.has_value());
    EXPECT_EQ(Serializer::ToJson(loose), R"({"content":{"a":[1,2.50,"xA"],"b":null},"maybeContent":null})");
    // A string value keeps its quotes inside Text, so that it is still a complete JSON value when
    // written again.
    EXPECT_EQ(Serializer::FromJson<Loose>(R"({"content":"s"})").content.Text, R"("s")");
    EXPECT_EQ(Serializer::ToJson(Loose{}), R"({"content":null,"maybeContent":null})");
}

TEST(SerializerMapping, PrettyOutputIndentsTwoSpacesOneMemberPerLine) {
    Holder holder;
    holder.list = {1, 2};
    holder.counts["a"] = 1;
    // The raw string is compared character by character, so its line breaks and indentation are
    // part of the expectation and must not be reformatted. Empty containers stay on one line.
    EXPECT_EQ(Serializer::ToJson(holder, true), R"({
  "list": [
    1,
    2
  ],
  "array": [],
  "counts": {
    "a": 1
  },
  "prize": {
    "rewardType": 0,
    "value": 0
  },
  "maybePrize": null,
  "maybeList": null,
  "text": ""
})");
}

TEST(SerializerMapping, TopLevelValuesOfAnyMappedType) {
    EXPECT_EQ(Serializer::ToJson(std::vector<std::string>{"a", "b"}), R"(["a","b"])");
    // White space around a top-level value is accepted.
    EXPECT_EQ(Serializer::FromJson<int>(" 42 "), 42);
    EXPECT_EQ(Serializer::FromJson<std::string>(R"("s")"), "s");
    // A top-level null gives a record its default value but leaves an optional empty, so only the
    // optional can tell null from {}.
    EXPECT_EQ(Serializer::FromJson<Prize>("null"), Prize{});
    EXPECT_FALSE(Serializer::FromJson<std::optional<Prize>>("null").has_value());
}

TEST(SerializerMapping, GetTokenConvertsTheMembersText) {
    const char* json = R"({"name":"Bob","count":12,"ratio":0.5,"ok":true,"kind":"gold","prize":{"value":3},)"
                       R"("nested":"{\"value\":4}","list":[1, 2],"when":"2024-03-01T10:15:30Z"})";
    EXPECT_EQ(Serializer::GetToken<std::string>(json, "name"), "Bob");
    // Asking for a string accepts values that are not strings and returns their compact JSON text,
    // so "[1, 2]" loses its space.
    EXPECT_EQ(Serializer::GetToken<std::string>(json, "count"), "12");
    EXPECT_EQ(Serializer::GetToken<std::string>(json, "list"), "[1,2]");
    EXPECT_EQ(Serializer::GetToken<int>(json, "count"), 12);
    EXPECT_EQ(Serializer::GetToken<double>(json, "ratio"), 0.5);
    EXPECT_TRUE(Serializer::GetToken<bool>(json, "ok"));
    EXPECT_EQ(Serializer::GetToken<BattlePassLevel>(json, "kind"), BattlePassLevel::Gold);
    EXPECT_EQ(Serializer::GetToken<Prize>(json, "prize").value, 3);
    // The member is a string whose content is itself JSON. It is unescaped first and then parsed
    // as a record, so a record can be read from an object or from its text.
    EXPECT_EQ(Serializer::GetToken<Prize>(json, "nested").value, 4);
    EXPECT_EQ(Serializer::GetToken<DateTime>(json, "when"), DateTime(2024, 3, 1, 10, 15, 30, DateTimeKind::Utc));
    EXPECT_THROW(Serializer::GetToken<int>(json, "Name"), SerializationError);  // names match exactly
    EXPECT_THROW(Serializer::GetToken<int>(json, "name"), SerializationError);
    EXPECT_THROW(Serializer::GetToken<int>("[1]", "a"), SerializationError);
    // The object is never closed, so the call fails although the wanted member is already
    // complete.
    EXPECT_THROW(Serializer::GetToken<int>(R"({"a":1)", "a"), SerializationError);
}

TEST(SerializerMapping, XmlFormsAlwaysFail) {
    // The calls fail for records and plain numbers alike, and reading fails for any text given
    // here, even an empty one.
    EXPECT_THROW(Serializer::ToXml(Prize{}), Serialization::NotImplementedError);
    EXPECT_THROW(Serializer::ToXml(1), Serialization::NotImplementedError);
    EXPECT_THROW(Serializer::FromXml<Prize>("<Prize/>"), Serialization::NotImplementedError);
    EXPECT_THROW(Serializer::FromXml<int>(""), Serialization::NotImplementedError);
}

}  // namespace Korvane::CxShared::SerializerMappingTest
