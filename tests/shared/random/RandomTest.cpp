#include "shared/random/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace Korvane::CxShared {
namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Advances a copy by `draws` raw draws, for checking how many draws an operation consumed.
Random After(Random r, int draws) {
    for (int i = 0; i < draws; ++i)
        r.Next();
    return r;
}

struct SeedCase {
    std::int32_t seed;
    std::vector<std::int32_t> next;
};

TEST(RandomTest, RawDrawsMatchTheReferenceSequences) {
    const SeedCase cases[] = {
        {0, {1559595546, 1755192844, 1649316166}},
        {1, {534011718, 237820880, 1002897798}},
        {42, {1434747710, 302596119, 269548474}},
    };
    for (const auto& c : cases) {
        Random r(c.seed);
        for (std::size_t i = 0; i < c.next.size(); ++i) {
            EXPECT_EQ(r.Next(), c.next[i]) << "seed " << c.seed << " draw " << i;
        }
    }
}

TEST(RandomTest, NextDoubleAndBoundedNextMatchTheReference) {
    Random r42(42);
    EXPECT_EQ(r42.NextDouble(), 0.6681064659115423);
    EXPECT_EQ(r42.NextDouble(), 0.14090729837348093);

    Random r12345(12345);
    for (const std::int32_t expected : {6, 7, 77, 51, 79}) {
        EXPECT_EQ(r12345.Next(100), expected);
    }
}

TEST(RandomTest, SampleIsOneMultiplicationByTheReciprocal) {
    // Dividing by MaxValue instead gives a different double for some draws of this run.
    Random samples(42);
    Random raws(42);
    for (int i = 0; i < 1000; ++i) {
        const std::int32_t raw = raws.Next();
        ASSERT_EQ(samples.NextDouble(), raw * (1.0 / Random::MaxValue)) << "draw " << i << " raw " << raw;
    }
}

TEST(RandomTest, NegativeSeedsUseTheirAbsoluteValue) {
    EXPECT_EQ(Random(-1), Random(1));
    EXPECT_EQ(Random(-42), Random(42));
    EXPECT_EQ(Random(kMin), Random(kMax));
    EXPECT_NE(Random(kMax), Random(kMax - 1));
}

TEST(RandomTest, StateAfterSeedingWrapsLikeTheReference) {
    // Large seeds drive the fill loop through 32-bit wrap-around; the sequence must stay the
    // published one (same as the absolute value of the negative seed).
    Random big(kMax);
    Random negated(-kMax);
    EXPECT_EQ(big, negated);
    EXPECT_EQ(big.Inext(), 0);
    EXPECT_EQ(big.Inextp(), 21);
    EXPECT_EQ(big.GetState()[0], 0);
}

TEST(RandomTest, ReseedRestartsTheSequence) {
    Random r(7);
    for (int i = 0; i < 100; ++i)
        r.Next();
    r.Reseed(42);
    EXPECT_EQ(r, Random(42));
    EXPECT_EQ(r.Next(), 1434747710);
    r.Reseed(-1);
    EXPECT_EQ(r, Random(1));
}

TEST(RandomTest, DrawCountsOfTheOperations) {
    struct Case {
        const char* what;
        std::int32_t expected;
        int draws;
        std::int32_t (*draw)(Random&);
    };
    const Case cases[] = {
        {"Next(5, 5)", 5, 1, [](Random& r) { return r.Next(5, 5); }},
        {"Next(0)", 0, 1, [](Random& r) { return r.Next(0); }},
        {"Next(-10, -10)", -10, 1, [](Random& r) { return r.Next(-10, -10); }},
        // range 2^32 - 1: the large-range path takes two draws (seed 42: 1434747710, then the odd
        // 302596119 keeps the sign).
        {"Next(min, max)", 1434747709, 2, [](Random& r) { return r.Next(kMin, kMax); }},
        // range exactly MaxValue still takes the one-draw path.
        {"Next(0, MaxValue)", static_cast<std::int32_t>(0.6681064659115423 * kMax), 1,
         [](Random& r) { return r.Next(0, kMax); }},
    };
    for (const auto& c : cases) {
        Random r(42);
        EXPECT_EQ(c.draw(r), c.expected) << c.what;
        EXPECT_EQ(r, After(Random(42), c.draws)) << c.what;
        EXPECT_EQ(r.Draws(), static_cast<std::uint32_t>(c.draws)) << c.what;  // what the state hash reads
    }
}

TEST(RandomTest, LargeRangeNegatesTheFirstDrawWhenTheSecondIsEven) {
    // Find a seed whose second raw draw is even and check the negative branch of the formula
    // against the two pinned raw draws.
    for (std::int32_t seed = 0; seed < 100; ++seed) {
        Random raws(seed);
        const std::int32_t first = raws.Next();
        const std::int32_t second = raws.Next();
        if (second % 2 != 0)
            continue;
        const double d = (-static_cast<double>(first) + (kMax - 1.0)) / (2.0 * kMax - 1.0);
        const auto expected = static_cast<std::int32_t>(static_cast<std::int64_t>(d * 4294967295.0) + kMin);
        Random r(seed);
        EXPECT_EQ(r.Next(kMin, kMax), expected) << "seed " << seed;
        EXPECT_LT(expected, 0);
        return;
    }
    FAIL() << "no seed with an even second draw";
}

TEST(RandomTest, BoundedDrawsStayInRange) {
    Random r(99);
    for (int i = 0; i < 10000; ++i) {
        const std::int32_t v = r.Next(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        const double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        const std::int32_t raw = r.Next();
        ASSERT_GE(raw, 0);
        ASSERT_LT(raw, Random::MaxValue);
    }
}

TEST(RandomTest, InvalidBoundsThrowAndLeaveTheStateUnchanged) {
    Random r(5);
    r.Next();
    const Random before = r;
    EXPECT_THROW(r.Next(-1), std::invalid_argument);
    EXPECT_THROW(r.Next(5, 4), std::invalid_argument);
    EXPECT_EQ(r, before);
}

TEST(RandomTest, UnseededGeneratorsDiffer) {
    // Two system-seeded generators matching on 4 raw draws would mean a fixed seed.
    Random a;
    Random b;
    bool same = true;
    for (int i = 0; i < 4; ++i)
        same = same && a.Next() == b.Next();
    EXPECT_FALSE(same);
}

}  // namespace
}  // namespace Korvane::CxShared
