// The state hash tells apart two states that differ in one bit of one value, wherever the value
// stands and whatever its type: a per-tick check must never miss a divergence that small.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <set>
#include <variant>
#include <vector>

#include "shared/battle/StateHasher.h"

namespace Korvane::CxShared::Testing {
namespace {

using Value = std::variant<float, double, std::int32_t, std::int64_t, std::uint8_t, std::int16_t, bool>;

std::uint64_t HashOf(const std::vector<Value>& values) {
    StateHasher h;
    for (const Value& value : values)
        std::visit([&h](auto v) { h.Add(v); }, value);
    return h.Value();
}

// The value with bit `bit` of its representation flipped; false when the type has no such bit.
bool FlipBit(Value& value, int bit) {
    return std::visit(
        [&value, bit](auto v) {
            using T = decltype(v);
            if constexpr (std::is_same_v<T, bool>) {
                if (bit != 0)
                    return false;
                value = !v;
            } else {
                if (bit >= static_cast<int>(8 * sizeof(T)))
                    return false;
                unsigned char bytes[sizeof(T)];
                std::memcpy(bytes, &v, sizeof(T));
                bytes[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
                T flipped;
                std::memcpy(&flipped, bytes, sizeof(T));
                value = flipped;
            }
            return true;
        },
        value);
}

TEST(StateHasher, EverySingleBitOfEveryValueMovesTheHashAndNoTwoFlipsCollide) {
    // Zeros and ones among ordinary values: the hash must not lose a bit of a small or empty value.
    const std::vector<Value> state = {0.0f,
                                      1.5f,
                                      -0.0,
                                      3.35000014,
                                      std::int32_t{0},
                                      std::int32_t{-1},
                                      std::int64_t{1} << 40,
                                      std::uint8_t{0},
                                      std::int16_t{-7},
                                      true,
                                      false,
                                      0.1f,
                                      1e300,
                                      std::int32_t{42}};
    const std::uint64_t base = HashOf(state);
    std::set<std::uint64_t> seen{base};
    int flips = 0;
    for (std::size_t at = 0; at < state.size(); ++at) {
        for (int bit = 0; bit < 64; ++bit) {
            std::vector<Value> changed = state;
            if (!FlipBit(changed[at], bit))
                continue;
            ++flips;
            const std::uint64_t hash = HashOf(changed);
            EXPECT_NE(hash, base) << "value " << at << ", bit " << bit;
            EXPECT_TRUE(seen.insert(hash).second) << "value " << at << ", bit " << bit << " collides";
        }
    }
    EXPECT_EQ(flips, 3 * 32 + 3 * 64 + 3 * 32 + 64 + 8 + 16 + 2);  // every bit of every value
}

TEST(StateHasher, TheOrderOfTheValuesCounts) {
    EXPECT_NE(HashOf({std::int32_t{1}, std::int32_t{2}}), HashOf({std::int32_t{2}, std::int32_t{1}}));
    EXPECT_NE(HashOf({0.0f}), HashOf({0.0f, 0.0f}));
}

}  // namespace
}  // namespace Korvane::CxShared::Testing
