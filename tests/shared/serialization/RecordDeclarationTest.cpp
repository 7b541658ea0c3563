// The member and enum lists that the declaration macros produce.
#include <gtest/gtest.h>

#include <string_view>
#include <tuple>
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

template <class Tuple>
std::vector<std::string_view> KeysOf(const Tuple& members) {
    return std::apply([](const auto&... m) { return std::vector<std::string_view>{m.key...}; }, members);
}

TEST(RecordDeclaration, ListsKeysInOrderWithRenamesAndGetters) {
    EXPECT_EQ(KeysOf(Entry::CxRecordMembers()),
              (std::vector<std::string_view>{"Level", "packageType", "amount", "IsGold"}));
    EXPECT_EQ(KeysOf(Derived::CxRecordMembers()), (std::vector<std::string_view>{"a", "b"}));
    EXPECT_EQ(std::tuple_size_v<decltype(Empty::CxRecordMembers())>, 0u);
}

TEST(RecordDeclaration, MemberPointersReachTheMembers) {
    Entry entry;
    entry.amount = 7;
    entry.Level = Level::Gold;
    constexpr auto members = Entry::CxRecordMembers();
    EXPECT_EQ(entry.*std::get<2>(members).field, 7);
    EXPECT_TRUE((entry.*std::get<3>(members).getter)());
    Derived derived;
    derived.a = 4;
    EXPECT_EQ(derived.*std::get<0>(Derived::CxRecordMembers()).field, 4);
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
