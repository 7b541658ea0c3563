// The member and enum lists that the declaration macros produce.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "shared/serialization/Record.h"
#include "shared/serialization/Serializer.h"

namespace Korvane::CxShared::RecordDeclarationTest {

// Checks the compile-time lists that CX_RECORD, CX_RECORD_DERIVED and CX_ENUM create. The types
// declared first cover renamed keys, getters, inheritance, empty records, templates and very long
// lists. KeysOf walks RecordMember from index 0 to RecordMemberCount to collect the keys, and the
// tests use the same indexes to reach members through their pointers. Static assertions check
// which types are accepted as records or enums, and a few cases go on through Serializer.
enum class Level : int { Free = 0, Gold = 1 };
CX_ENUM(Level, Free, Gold)

enum class Kind : std::uint8_t { A = 3, B = 200 };
// The values 3 and 200 differ from the positions 0 and 1, so a list that stored positions would be
// caught.
CX_ENUM(Kind, A, B)

struct Holder {
    enum class Nested : short { None = -1, One = 1 };
};
// The enum is nested in a class, so it is named with its scope here, outside that class.
CX_ENUM(Holder::Nested, None, One)

struct Entry {
    ::Korvane::CxShared::RecordDeclarationTest::Level Level;
    std::string PackageType;
    int amount = 0;
    // The member Level hides the enum of the same name, but a name in front of :: is looked up
    // among types and scopes only, so Level::Gold still means the enum.
    bool IsGold() const { return Level == Level::Gold; }
    // The order given here is the index order: Level is 0, the renamed PackageType 1, amount 2 and
    // the getter 3. A getter has a key like a field but is reached through a member function
    // pointer.
    CX_RECORD(Entry, Level, CX_KEY(PackageType, "packageType"), amount, CX_GETTER(IsGold))
};

struct Base {
    int a = 0;
    CX_RECORD(Base, a)
};
// Its list starts with the members of Base, so a is index 0 and b is index 1.
struct Derived : Base {
    int b = 0;
    CX_RECORD_DERIVED(Derived, Base, b)
};
// Inherits the declaration of Base without adding one for c. Treating it as a record would
// silently lose c, so the assertions below expect it to be refused.
struct NotDeclared : Base {
    int c = 0;
};
// A record without members is legal and has a count of 0.
struct Empty {
    CX_RECORD(Empty)
};
// An empty base adds nothing, so x is index 0.
struct DerivedFromEmpty : Empty {
    int x = 0;
    CX_RECORD_DERIVED(DerivedFromEmpty, Empty, x)
};

// The widest records and enums the macros must take: well beyond the 128 members the records need.
enum class Wide : std::uint8_t {
    // Without explicit values the enumerators count up from 0, so E129 has the value 129, which
    // still fits the 8-bit type.
    E0, E1, E2, E3, E4, E5, E6, E7, E8, E9, E10, E11, E12, E13, E14, E15, E16, E17, E18, E19, E20, E21,
    E22, E23, E24, E25, E26, E27, E28, E29, E30, E31, E32, E33, E34, E35, E36, E37, E38, E39, E40, E41,
    E42, E43, E44, E45, E46, E47, E48, E49, E50, E51, E52, E53, E54, E55, E56, E57, E58, E59, E60, E61,
    E62, E63, E64, E65, E66, E67, E68, E69, E70, E71, E72, E73, E74, E75, E76, E77, E78, E79, E80, E81,
    E82, E83, E84, E85, E86, E87, E88, E89, E90, E91, E92, E93, E94, E95, E96, E97, E98, E99, E100, E101,
    E102, E103, E104, E105, E106, E107, E108, E109, E110, E111, E112, E113, E114, E115, E116, E117, E118,
    E119, E120, E121, E122, E123, E124, E125, E126, E127, E128, E129
};
CX_ENUM(Wide,
        E0, E1, E2, E3, E4, E5, E6, E7, E8, E9, E10, E11, E12, E13, E14, E15, E16, E17, E18, E19, E20, E21,
        E22, E23, E24, E25, E26, E27, E28, E29, E30, E31, E32, E33, E34, E35, E36, E37, E38, E39, E40, E41,
        E42, E43, E44, E45, E46, E47, E48, E49, E50, E51, E52, E53, E54, E55, E56, E57, E58, E59, E60, E61,
        E62, E63, E64, E65, E66, E67, E68, E69, E70, E71, E72, E73, E74, E75, E76, E77, E78, E79, E80, E81,
        E82, E83, E84, E85, E86, E87, E88, E89, E90, E91, E92, E93, E94, E95, E96, E97, E98, E99, E100,
        E101, E102, E103, E104, E105, E106, E107, E108, E109, E110, E111, E112, E113, E114, E115, E116,
        E117, E118, E119, E120, E121, E122, E123, E124, E125, E126, E127, E128, E129)

struct WideRecord {
    int m0 = 0; int m1 = 0; int m2 = 0; int m3 = 0; int m4 = 0; int m5 = 0; int m6 = 0; int m7 = 0; int m8
    = 0; int m9 = 0; int m10 = 0; int m11 = 0; int m12 = 0; int m13 = 0; int m14 = 0; int m15 = 0; int m16
    = 0; int m17 = 0; int m18 = 0; int m19 = 0; int m20 = 0; int m21 = 0; int m22 = 0; int m23 = 0; int m24
    = 0; int m25 = 0; int m26 = 0; int m27 = 0; int m28 = 0; int m29 = 0; int m30 = 0; int m31 = 0; int m32
    = 0; int m33 = 0; int m34 = 0; int m35 = 0; int m36 = 0; int m37 = 0; int m38 = 0; int m39 = 0; int m40
    = 0; int m41 = 0; int m42 = 0; int m43 = 0; int m44 = 0; int m45 = 0; int m46 = 0; int m47 = 0; int m48
    = 0; int m49 = 0; int m50 = 0; int m51 = 0; int m52 = 0; int m53 = 0; int m54 = 0; int m55 = 0; int m56
    = 0; int m57 = 0; int m58 = 0; int m59 = 0; int m60 = 0; int m61 = 0; int m62 = 0; int m63 = 0; int m64
    = 0; int m65 = 0; int m66 = 0; int m67 = 0; int m68 = 0; int m69 = 0; int m70 = 0; int m71 = 0; int m72
    = 0; int m73 = 0; int m74 = 0; int m75 = 0; int m76 = 0; int m77 = 0; int m78 = 0; int m79 = 0; int m80
    = 0; int m81 = 0; int m82 = 0; int m83 = 0; int m84 = 0; int m85 = 0; int m86 = 0; int m87 = 0; int m88
    = 0; int m89 = 0; int m90 = 0; int m91 = 0; int m92 = 0; int m93 = 0; int m94 = 0; int m95 = 0; int m96
    = 0; int m97 = 0; int m98 = 0; int m99 = 0; int m100 = 0; int m101 = 0; int m102 = 0; int m103 = 0; int
    m104 = 0; int m105 = 0; int m106 = 0; int m107 = 0; int m108 = 0; int m109 = 0; int m110 = 0; int m111
    = 0; int m112 = 0; int m113 = 0; int m114 = 0; int m115 = 0; int m116 = 0; int m117 = 0; int m118 = 0;
    int m119 = 0; int m120 = 0; int m121 = 0; int m122 = 0; int m123 = 0; int m124 = 0; int m125 = 0; int
    m126 = 0; int m127 = 0; int m128 = 0; int m129 = 0;
    // These names must match the declared members and keep their order, since both the indexes and
    // the written JSON follow this list.
    CX_RECORD(WideRecord,
              m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19,
              m20, m21, m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37,
              m38, m39, m40, m41, m42, m43, m44, m45, m46, m47, m48, m49, m50, m51, m52, m53, m54, m55,
              m56, m57, m58, m59, m60, m61, m62, m63, m64, m65, m66, m67, m68, m69, m70, m71, m72, m73,
              m74, m75, m76, m77, m78, m79, m80, m81, m82, m83, m84, m85, m86, m87, m88, m89, m90, m91,
              m92, m93, m94, m95, m96, m97, m98, m99, m100, m101, m102, m103, m104, m105, m106, m107, m108,
              m109, m110, m111, m112, m113, m114, m115, m116, m117, m118, m119, m120, m121, m122, m123,
              m124, m125, m126, m127, m128, m129)
};

// A record template, as the offer configurations are, and a record derived from one of its instances.
template <class T>
struct OfferBase {
    std::string Id;
    T Data{};
    // Inside the template OfferBase means the current instance, so one declaration serves whatever
    // type T is.
    CX_RECORD(OfferBase, Id, Data)
};
struct NumberOffer : OfferBase<int> {
    bool Seen = false;
    // The base has to be named with its argument, because OfferBase alone is a template and not a
    // type.
    CX_RECORD_DERIVED(NumberOffer, OfferBase<int>, Seen)
};

// Expands the index pack into one RecordMember lookup per position; for two members it lists the
// keys of index 0 and index 1. An empty pack gives an empty vector.
template <class T, size_t... I>
std::vector<std::string_view> KeysOf(std::index_sequence<I...>) {
    return {Serialization::RecordMember<T, I>().key...};
}
// Supplies the indexes from the member count, so callers name just the record type.
template <class T>
std::vector<std::string_view> KeysOf() {
    return KeysOf<T>(std::make_index_sequence<Serialization::RecordMemberCount<T>>{});
}

TEST(RecordDeclaration, ListsKeysInOrderWithRenamesAndGetters) {
    EXPECT_EQ(KeysOf<Entry>(), (std::vector<std::string_view>{"Level", "packageType", "amount", "IsGold"}));
    EXPECT_EQ(KeysOf<Derived>(), (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(KeysOf<DerivedFromEmpty>(), (std::vector<std::string_view>{"x"}));
    EXPECT_EQ(Serialization::RecordMemberCount<Empty>, 0u);
}

TEST(RecordDeclaration, MemberPointersReachTheMembers) {
    Entry entry;
    entry.amount = 7;
    entry.Level = Level::Gold;
    // The field entry is a pointer to member, so it needs an object to be applied to; index 2 is
    // amount.
    EXPECT_EQ(entry.*(Serialization::RecordMember<Entry, 2>().field), 7);
    // The outer parentheses are required, because a call binds tighter than the .* operator.
    EXPECT_TRUE((entry.*Serialization::RecordMember<Entry, 3>().getter)());
    Derived derived;
    derived.a = 4;
    derived.b = 5;
    // Index 0 belongs to Base but is applied to a Derived object without a cast.
    EXPECT_EQ(derived.*(Serialization::RecordMember<Derived, 0>().field), 4);
    EXPECT_EQ(derived.*(Serialization::RecordMember<Derived, 1>().field), 5);
}

// What the mapping recognises as a record or an enum (checked when this file compiles).
static_assert(Serialization::SerializableRecord<Entry>);
static_assert(Serialization::SerializableRecord<Derived>);
static_assert(!Serialization::SerializableRecord<NotDeclared>);
// A trait of its own tells a forgotten declaration from a type that is no record at all, such as
// int.
static_assert(Serialization::UndeclaredDerivedRecord<NotDeclared>);
static_assert(!Serialization::SerializableRecord<int>);
static_assert(Serialization::SerializableEnum<Level>);
static_assert(Serialization::SerializableEnum<Holder::Nested>);
static_assert(!Serialization::SerializableEnum<int>);

TEST(RecordDeclaration, WideRecordsAndEnumsKeepEveryMember) {
    // Indexes run from 0 to 129, hence 130 members; a list cut at 128 would fail here and at the
    // last key.
    EXPECT_EQ(Serialization::RecordMemberCount<WideRecord>, 130u);
    const auto keys = KeysOf<WideRecord>();
    EXPECT_EQ(keys.front(), "m0");
    EXPECT_EQ(keys.back(), "m129");
    WideRecord wide;
    wide.m129 = 9;
    EXPECT_EQ(wide.*(Serialization::RecordMember<WideRecord, 129>().field), 9);
    // As a constexpr variable the list must be computable at compile time.
    constexpr auto names = Serialization::EnumMembers<Wide>();
    ASSERT_EQ(names.size(), 130u);
    EXPECT_EQ(names[129].name, "E129");
    EXPECT_EQ(static_cast<int>(names[129].value), 129);
    // Through the mapping: the last member and the last enum name are found like the first.
    using Serialization::Serializer;
    // The key M129 finds m129, so names are matched without regard to case, even at the far end of
    // the list. The enum name below is read the same way.
    EXPECT_EQ(Serializer::FromJson<WideRecord>(R"({"M129":5,"m0":1})").m129, 5);
    // Checking the end is enough to show that the last member is written, in its place and with
    // its value of 9.
    EXPECT_TRUE(Serializer::ToJson(wide).ends_with(R"("m128":0,"m129":9})"));
    EXPECT_EQ(Serializer::FromJson<Wide>(R"("e129")"), Wide::E129);
}

TEST(RecordDeclaration, TemplateRecordsAndTheirDerivedRecords) {
    EXPECT_EQ(KeysOf<OfferBase<std::string>>(), (std::vector<std::string_view>{"Id", "Data"}));
    // The two members of the template instance come before Seen, so Data is index 1 in NumberOffer
    // as well.
    EXPECT_EQ(KeysOf<NumberOffer>(), (std::vector<std::string_view>{"Id", "Data", "Seen"}));
    NumberOffer offer;
    offer.Data = 4;
    EXPECT_EQ(offer.*(Serialization::RecordMember<NumberOffer, 1>().field), 4);
}

TEST(RecordDeclaration, EnumListsNamesWithTheirOwnValues) {
    constexpr auto kinds = Serialization::EnumMembers<Kind>();
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[1].name, "B");
    // The second entry holds 200, its declared value, not its position 1.
    EXPECT_EQ(static_cast<int>(kinds[1].value), 200);
    constexpr auto nested = Serialization::EnumMembers<Holder::Nested>();
    EXPECT_EQ(nested[0].name, "None");
    // The negative value survives in the list because the enum's underlying type is signed.
    EXPECT_EQ(static_cast<int>(nested[0].value), -1);
}

}  // namespace Korvane::CxShared::RecordDeclarationTest
