#pragma once
// A running 64-bit hash over the bit patterns of a simulation's state, for per-tick determinism
// checks: two runs that agree bit for bit give the same hashes. One multiply per value (not per
// byte), so that hashing stays a small part of a battle. Not meant to resist a chosen input, only
// to tell two honest runs apart.

#include <bit>
#include <cstdint>
#include <type_traits>

namespace Korvane::CxShared {

class StateHasher {
public:
    template <class T>
    requires(std::is_arithmetic_v<T> || std::is_enum_v<T>) StateHasher& Add(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            Mix(value ? 1u : 0u);
        } else if constexpr (std::is_enum_v<T>) {
            Add(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_same_v<T, float>) {
            Mix(std::bit_cast<std::uint32_t>(value));
        } else if constexpr (std::is_same_v<T, double>) {
            Mix(std::bit_cast<std::uint64_t>(value));
        } else if constexpr (sizeof(T) < sizeof(std::uint64_t)) {
            // Through the unsigned type of the same width: -1 and 0xffffffff hash alike.
            Mix(static_cast<std::make_unsigned_t<T>>(value));
        } else {
            Mix(static_cast<std::uint64_t>(value));
        }
        return *this;
    }

    // The hash of everything added so far, its bits spread by a final mix.
    std::uint64_t Value() const {
        std::uint64_t z = hash_;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

private:
    void Mix(std::uint64_t bits) {
        // The multiply carries each bit only upwards; the shift brings the high half down, so
        // that a change in one value cannot be cancelled by a change in the next (as a rotation
        // let the top bit of one value cancel against bit 22 of the next). Each step is
        // invertible in the value, so a change in any single value always changes the hash.
        hash_ = (hash_ ^ bits) * 0x9e3779b97f4a7c15ull;
        hash_ ^= hash_ >> 32;
    }

    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace Korvane::CxShared
