#pragma once
// The member name of an enum value as the reason texts and messages of the rules spell it; a value
// that names no member is written as its number.

#include <string>
#include <type_traits>

#include "shared/serialization/Record.h"

namespace Korvane::CxShared {

template <Serialization::SerializableEnum E>
std::string EnumText(E value) {
    for (const auto& member : Serialization::EnumMembers<E>()) {
        if (member.value == value) {
            return std::string(member.name);
        }
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

}  // namespace Korvane::CxShared
