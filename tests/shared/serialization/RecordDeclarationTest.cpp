// The member and enum lists that the declaration macros produce.
#include <gtest/gtest.h>

#include <string_view>
#include <utility>
#include <vector>

#include "shared/serialization/Record.h"

namespace Korvane::CxShared::RecordDeclarationTest {

enum class Level : int { Free = 0, Gold = 1 };
CX_ENUM(Level, Free, Gold)

enum class Kind : std::uint8_t { A = 3, B = 200 };
CX_ENUM(Kind, A, B)

struct Holder {
    enum class Nested : short { None = -1, One = 1 };
};
CX_ENUM(Holder::Nested, None, One)

struct Entry {
    ::Korvane::CxShared::RecordDeclarationTest::Level Level;
    std::string PackageType;
    int amount = 0;
    bool IsGold() const { return Level == Level::Gold; }
    CX_RECORD(Entry, Level, CX_KEY(PackageType, "packageType"), amount, CX_GETTER(IsGold))
};

struct Base {
    int a = 0;
    CX_RECORD(Base, a)
};
struct Derived : Base {
    int b = 0;
    CX_RECORD_DERIVED(Derived, Base, b)
};
struct NotDeclared : Base {
    int c = 0;
};
struct Empty {
    CX_RECORD(Empty)
};
struct DerivedFromEmpty : Empty {
    int x = 0;
    CX_RECORD_DERIVED(DerivedFromEmpty, Empty, x)
};

template <class T, size_t... I>
std::vector<std::string_view> KeysOf(std::index_sequence<I...>) {
    return {Serialization::RecordMember<T, I>().key...};
}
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
    EXPECT_EQ(entry.*(Serialization::RecordMember<Entry, 2>().field), 7);
    EXPECT_TRUE((entry.*Serialization::RecordMember<Entry, 3>().getter)());
    Derived derived;
    derived.a = 4;
    derived.b = 5;
    EXPECT_EQ(derived.*(Serialization::RecordMember<Derived, 0>().field), 4);
    EXPECT_EQ(derived.*(Serialization::RecordMember<Derived, 1>().field), 5);
}

TEST(RecordDeclaration, RecordConceptsTellDeclaredFromUndeclared) {
    static_assert(Serialization::SerializableRecord<Entry>);
    static_assert(Serialization::SerializableRecord<Derived>);
    static_assert(!Serialization::SerializableRecord<NotDeclared>);
    static_assert(Serialization::UndeclaredDerivedRecord<NotDeclared>);
    static_assert(!Serialization::SerializableRecord<int>);
    static_assert(Serialization::SerializableEnum<Level>);
    static_assert(Serialization::SerializableEnum<Holder::Nested>);
    SUCCEED();
}

TEST(RecordDeclaration, EnumListsNamesWithTheirOwnValues) {
    constexpr auto kinds = Serialization::EnumMembers<Kind>();
    ASSERT_EQ(kinds.size(), 2u);
    EXPECT_EQ(kinds[1].name, "B");
    EXPECT_EQ(static_cast<int>(kinds[1].value), 200);
    constexpr auto nested = Serialization::EnumMembers<Holder::Nested>();
    EXPECT_EQ(nested[0].name, "None");
    EXPECT_EQ(static_cast<int>(nested[0].value), -1);
}

}  // namespace Korvane::CxShared::RecordDeclarationTest
