// Member-wise equality of mapped records, derived from their member lists (Record.h): two records
// are equal when every mapped data member is equal, recursively through lists, arrays,
// dictionaries (in enumeration order, as they are written), optionals and nested records.
// Unmapped members and computed getters are ignored, so two records are equal exactly when they
// write the same JSON, without writing it. Floating-point members compare by value and sign, with
// two NaNs equal (they write the same text).
#pragma once

#include <cmath>
#include <cstddef>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "shared/serialization/Record.h"

namespace Korvane::CxShared::Serialization {

template <class T>
bool RecordsEqual(const T& a, const T& b);

namespace Detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsSequence : std::false_type {};
template <class T, class A>
struct IsSequence<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsSequence<Array<T>> : std::true_type {};

template <class T>
struct IsDictionary : std::false_type {};
template <class K, class V, class H, class E>
struct IsDictionary<Dictionary<K, V, H, E>> : std::true_type {};

template <class T>
bool ValuesEqual(const T& a, const T& b) {
    if constexpr (SerializableRecord<T>) {
        return RecordsEqual(a, b);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(a) || std::isnan(b))
            return std::isnan(a) && std::isnan(b);
        return a == b && std::signbit(a) == std::signbit(b);  // -0 writes "-0"
    } else if constexpr (IsOptional<T>::value) {
        if (a.has_value() != b.has_value())
            return false;
        return !a.has_value() || ValuesEqual(*a, *b);
    } else if constexpr (IsSequence<T>::value) {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!ValuesEqual<typename T::value_type>(a[i], b[i]))
                return false;
        }
        return true;
    } else if constexpr (IsDictionary<T>::value) {
        if (a.size() != b.size())
            return false;
        auto left = a.begin();
        auto right = b.begin();
        for (; left != a.end(); ++left, ++right) {
            if (!(left->first == right->first))
                return false;
            if (!ValuesEqual(left->second, right->second))
                return false;
        }
        return true;
    } else {
        return a == b;
    }
}

template <class T, std::size_t... I>
bool MembersEqual(const T& a, const T& b, std::index_sequence<I...>) {
    bool equal = true;
    // Short-circuits at the first differing member.
    ((equal = equal &&
              [&] {
                  constexpr auto member = RecordMember<T, I>();
                  if constexpr (requires { member.field; }) {
                      return ValuesEqual(a.*(member.field), b.*(member.field));
                  } else {
                      return true;  // a computed getter follows from the data members
                  }
              }()),
     ...);
    return equal;
}

}  // namespace Detail

template <class T>
bool RecordsEqual(const T& a, const T& b) {
    static_assert(SerializableRecord<T>, "RecordsEqual compares records declared with CX_RECORD");
    return Detail::MembersEqual(a, b, std::make_index_sequence<RecordMemberCount<T>>{});
}

}  // namespace Korvane::CxShared::Serialization
