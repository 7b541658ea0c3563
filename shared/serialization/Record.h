// Declaring records and enums for the JSON mapping.
//
// C++ has no reflection, so every record lists its mapped members once, in declaration order, with
// their JSON keys; reading, writing and populating are derived from that list (Serializer.h).
//
//   enum class BattlePassLevel : int { Free = 0, Gold = 1 };
//   CX_ENUM(BattlePassLevel, Free, Gold)     // namespace scope, same namespace as the enum
//
//   struct Prize {
//       RewardType rewardType;
//       int value;
//       CX_RECORD(Prize, rewardType, value)  // key = member name
//   };
//   struct PackageTypeDTO {
//       std::string PackageType;
//       CX_RECORD(PackageTypeDTO, CX_KEY(PackageType, "packageType"))
//   };
//   struct RewardEntry {
//       ::Korvane::CxShared::RewardType RewardType;   // member named like its type: qualify the type
//       bool IsCurrency() const;
//       CX_RECORD(RewardEntry, RewardType, CX_GETTER(IsCurrency))  // "IsCurrency": written, not read
//   };
//   struct Derived : Base { int extra; CX_RECORD_DERIVED(Derived, Base, extra) };  // base members first
//
// Members not listed are neither written nor read. Up to 256 members per record and 256 enum members.
// CX_RECORD ends with `public:`; put it last in the record. A type derived from a record must declare
// its own CX_RECORD_DERIVED to be mapped; mapping it otherwise fails to compile instead of silently
// dropping its own members.
//
// Member types: bool; the fixed-width integers; float; double; std::string; CX_ENUM enums; records;
// std::vector<T> (a list: populate appends); Array<T> (an array: populate replaces); Dictionary<K, V>
// with string, integer or enum keys; std::optional<T> for any nullable member (null <-> nullopt);
// DateTime; Guid; JsonText (a raw JSON value); and nested combinations of these.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "shared/DateTime.h"
#include "shared/Dictionary.h"
#include "shared/Guid.h"
#include "shared/serialization/Array.h"
#include "shared/serialization/JsonText.h"
#include "shared/serialization/Preprocessor.h"

namespace Korvane::CxShared::Serialization {

// One mapped data member: its JSON key and the pointer to it.
template <class C, class M>
struct FieldMember {
    std::string_view key;
    M C::*field;
};

// One read-only computed member: its JSON key and the const member function that yields it.
template <class F>
struct GetterMember {
    std::string_view key;
    F getter;
};

// One enum member: its name and value.
template <class E>
struct EnumMember {
    std::string_view name;
    E value;
};

// Argument type of the CxEnumMembers function that CX_ENUM defines; found by argument-dependent lookup
// in the enum's own namespace.
template <class E>
struct EnumTag {};

namespace Detail {

// Parameter of the placeholder CxRecordMember overload every record declares, so that a derived
// record's `using Base::CxRecordMember` is valid even for a base without members.
struct NoMember {};

template <std::size_t I>
using MemberIndex = std::integral_constant<std::size_t, I>;

template <class C, class M>
constexpr FieldMember<C, M> MakeField(std::string_view key, M C::*field) {
    static_assert(!std::is_member_function_pointer_v<M C::*>,
                  "a member function is listed as a field; wrap it in CX_GETTER");
    return {key, field};
}

template <class F>
constexpr GetterMember<F> MakeGetter(std::string_view key, F getter) {
    static_assert(std::is_member_function_pointer_v<F>, "CX_GETTER needs a const member function");
    return {key, getter};
}

}  // namespace Detail

// A type declared with CX_RECORD or CX_RECORD_DERIVED (not merely derived from one).
template <class T>
concept SerializableRecord = requires {
    typename T::CxRecordType;
    T::CxRecordMemberCount();
}
&&std::is_same_v<typename T::CxRecordType, T>;

// A type derived from a record without declaring its own member list.
template <class T>
concept UndeclaredDerivedRecord = requires {
    typename T::CxRecordType;
    T::CxRecordMemberCount();
}
&&!std::is_same_v<typename T::CxRecordType, T>;

// The number of mapped members of a record, base members included.
template <SerializableRecord T>
inline constexpr std::size_t RecordMemberCount = T::CxRecordMemberCount();

// The descriptor (FieldMember or GetterMember) of a record's I-th mapped member.
template <SerializableRecord T, std::size_t I>
constexpr auto RecordMember() {
    static_assert(I < T::CxRecordMemberCount());
    return T::CxRecordMember(Detail::MemberIndex<I>{});
}

class JsonWriter;
class JsonReader;

// Argument type of the functions that CX_COMPILED_MAPPING declares; its exact type keeps a derived
// record from picking up its base's compiled mapping.
template <class T>
struct CompiledMappingTag {};

// An enum declared with CX_ENUM.
template <class E>
concept SerializableEnum = std::is_enum_v<E> && requires {
    CxEnumMembers(EnumTag<E>{});
};

// The member table of an enum declared with CX_ENUM.
template <SerializableEnum E>
constexpr auto EnumMembers() {
    return CxEnumMembers(EnumTag<E>{});
}

}  // namespace Korvane::CxShared::Serialization

// A member written and read under a key other than its name.
#define CX_KEY(member, key) (CX_DETAIL_KEYED_MEMBER, member, key)
// A read-only computed member (a const member function): written under its name, skipped on reading.
#define CX_GETTER(getter) (CX_DETAIL_GETTER_MEMBER, getter)

// Inside a record: its mapped members, in declaration order. Each member gets one static overload
// CxRecordMember(MemberIndex<position>) returning its descriptor, which keeps compile time linear in the
// number of members. Only static member functions are declared, so local classes can be records too.
#define CX_RECORD(Self, ...)                                                          \
public:                                                                               \
    using CxRecordType [[maybe_unused]] = Self;                                       \
    static constexpr ::std::size_t CxRecordMemberCount() {                            \
        return CX_PP_COUNT_EXPR(__VA_ARGS__);                                         \
    }                                                                                 \
    static void CxRecordMember(::Korvane::CxShared::Serialization::Detail::NoMember); \
    CX_PP_FOR_EACH_INDEXED(CX_DETAIL_MEMBER, (Self, 0), __VA_ARGS__)

// Inside a record derived from the record Base: Base's members first, then its own, in declaration order.
#define CX_RECORD_DERIVED(Self, Base, ...)                                            \
public:                                                                               \
    using CxRecordType [[maybe_unused]] = Self;                                       \
    static constexpr ::std::size_t CxRecordMemberCount() {                            \
        return Base::CxRecordMemberCount() + (CX_PP_COUNT_EXPR(__VA_ARGS__));         \
    }                                                                                 \
    using Base::CxRecordMember;                                                       \
    static void CxRecordMember(::Korvane::CxShared::Serialization::Detail::NoMember); \
    CX_PP_FOR_EACH_INDEXED(CX_DETAIL_MEMBER, (Self, Base::CxRecordMemberCount()), __VA_ARGS__)

// At namespace scope after a large record, in its namespace: its mapping is compiled once, in the .cpp
// that says CX_DEFINE_COMPILED_MAPPING(Self) (shared/serialization/JsonMapping.h), instead of in every
// translation unit that reads or writes it. Every record that many callers serialize should have one.
#define CX_COMPILED_MAPPING(Self)                                                     \
    void CxWriteRecord(::Korvane::CxShared::Serialization::JsonWriter&, const Self&,  \
                       ::Korvane::CxShared::Serialization::CompiledMappingTag<Self>); \
    void CxReadRecord(::Korvane::CxShared::Serialization::JsonReader&, Self&,         \
                      ::Korvane::CxShared::Serialization::CompiledMappingTag<Self>);

// At namespace scope, in the enum's namespace: the enum's member names (values come from the enum).
#define CX_ENUM(Type, ...)                                                                     \
    constexpr auto CxEnumMembers(::Korvane::CxShared::Serialization::EnumTag<Type>) noexcept { \
        return ::std::array{CX_PP_FOR_EACH(CX_DETAIL_ENUM_MEMBER, Type, __VA_ARGS__)};         \
    }

// d is (Self, index of the first own member).
#define CX_DETAIL_SELF(d) CX_DETAIL_SELF_I d
#define CX_DETAIL_SELF_I(self, offset) self
#define CX_DETAIL_OFFSET(d) CX_DETAIL_OFFSET_I d
#define CX_DETAIL_OFFSET_I(self, offset) offset
#define CX_DETAIL_MEMBER(d, index, x) \
    CX_PP_IF(CX_PP_IS_PAREN(x), CX_DETAIL_MEMBER_SPECIAL, CX_DETAIL_MEMBER_PLAIN)(d, index, x)
#define CX_DETAIL_MEMBER_SPECIAL(d, index, x) CX_DETAIL_APPLY(d, index, CX_PP_EXPAND x)
#define CX_DETAIL_APPLY(d, index, ...) CX_DETAIL_APPLY_I(d, index, __VA_ARGS__)
#define CX_DETAIL_APPLY_I(d, index, macro, ...) macro(d, index, __VA_ARGS__)
#define CX_DETAIL_MEMBER_DECL(d, index)   \
    static constexpr auto CxRecordMember( \
        ::Korvane::CxShared::Serialization::Detail::MemberIndex<CX_DETAIL_OFFSET(d) + (index)>)
#define CX_DETAIL_MEMBER_PLAIN(d, index, member)                                                           \
    CX_DETAIL_MEMBER_DECL(d, index) {                                                                      \
        return ::Korvane::CxShared::Serialization::Detail::MakeField(#member, &CX_DETAIL_SELF(d)::member); \
    }
#define CX_DETAIL_KEYED_MEMBER(d, index, member, key)                                                  \
    CX_DETAIL_MEMBER_DECL(d, index) {                                                                  \
        return ::Korvane::CxShared::Serialization::Detail::MakeField(key, &CX_DETAIL_SELF(d)::member); \
    }
#define CX_DETAIL_GETTER_MEMBER(d, index, getter)                                                           \
    CX_DETAIL_MEMBER_DECL(d, index) {                                                                       \
        return ::Korvane::CxShared::Serialization::Detail::MakeGetter(#getter, &CX_DETAIL_SELF(d)::getter); \
    }
#define CX_DETAIL_ENUM_MEMBER(Type, name)                  \
    ::Korvane::CxShared::Serialization::EnumMember<Type> { \
#name, Type::name                                  \
    }
