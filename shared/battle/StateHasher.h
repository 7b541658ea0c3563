#pragma once
// A running 64-bit FNV-1a hash over the bit patterns of a simulation's state, for per-tick
// determinism checks: two runs that agree bit for bit give the same hashes.

#include <bit>
#include <cstdint>
#include <type_traits>

namespace Korvane::CxShared {

class StateHasher {
public:
    template <class T>
    requires(std::is_arithmetic_v<T> || std::is_enum_v<T>) StateHasher& Add(T value) {
        if constexpr (std::is_same_v<T, bool>) {
            AddBytes(static_cast<std::uint64_t>(value ? 1 : 0), 1);
        } else if constexpr (std::is_enum_v<T>) {
            Add(static_cast<std::underlying_type_t<T>>(value));
        } else if constexpr (std::is_same_v<T, float>) {
            AddBytes(std::bit_cast<std::uint32_t>(value), 4);
        } else if constexpr (std::is_same_v<T, double>) {
            AddBytes(std::bit_cast<std::uint64_t>(value), 8);
        } else {
            AddBytes(static_cast<std::uint64_t>(value), sizeof(T));
        }
        return *this;
    }

    std::uint64_t Value() const { return hash_; }

private:
    void AddBytes(std::uint64_t bits, int count) {
        for (int i = 0; i < count; ++i) {
            hash_ ^= (bits >> (8 * i)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }

    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace Korvane::CxShared
