/*
 * Checks the random helpers that work either on a generator passed by pointer or, without one, on
 * a shared generator. Results are compared with values known for fixed seeds, and the number of
 * draws is checked by comparing the generator's whole state with a fresh one advanced by that many
 * draws. The draw count matters because one draw more or less shifts every later value of the same
 * generator. The fixture reseeds the shared generator before each test, so tests don't depend on
 * their order.
 */
#include "shared/random/RandomEx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvane::CxShared {
namespace {

// Takes the generator by value, so advancing it leaves the caller's object alone.
// After(Random(42), 1) is the state that seed 42 has after one raw draw.
Random After(Random r, int draws) {
    for (int i = 0; i < draws; ++i)
        r.Next();
    return r;
}

// Seeds the shared generator for one test and drops it afterwards.
class RandomExTest : public ::testing::Test {
protected:
    // Seeding here gives each test the same start; without it a test would begin where the
    // previous one left the shared generator.
    void SetUp() override { RandomEx::SetShared(Random(42)); }
    void TearDown() override { RandomEx::ResetShared(); }
};

TEST_F(RandomExTest, GetOrdersItsBoundsAndExcludesTheUpperOne) {
    Random r(3);
    Random reference(3);
    // The bounds come in reversed and must act like Next(3, 10), so 10 itself can't come up.
    EXPECT_EQ(RandomEx::Get(10, 3, &r), reference.Next(3, 10));
    EXPECT_EQ(RandomEx::Get(7, 7, &r), 7);
    // No generator given: the shared one.
    EXPECT_EQ(RandomEx::Get(0, 100), static_cast<std::int32_t>(0.6681064659115423 * 100));
    EXPECT_EQ(RandomEx::Shared(), After(Random(42), 1));
}

TEST_F(RandomExTest, FloatHelpersUseTheSharedGenerator) {
    // Shared seed 42 draws 1434747710, 302596119, 269548474, then the sample 0.6681... again
    // after a reseed.
    EXPECT_EQ(RandomEx::Get(), 1434747710.0f);
    // The raw draw is converted to float before the scaling, and the expected value must round in
    // the same way to compare equal.
    EXPECT_EQ(RandomEx::Get(0.5f), static_cast<float>(302596119) * 0.5f);
    EXPECT_EQ(RandomEx::Get(0.25), static_cast<double>(static_cast<float>(269548474)) * 0.25);

    RandomEx::SetShared(Random(42));
    const float lo = 1.1f, hi = 3.3f;
    // The difference is taken in float, then widened and scaled in double, and the sum is narrowed
    // at the end. Another order of conversions could change the last bit and break the exact
    // comparison.
    const float expected =
        static_cast<float>(static_cast<double>(lo) + 0.6681064659115423 * static_cast<double>(hi - lo));
    EXPECT_EQ(RandomEx::Get(hi, lo), expected);
}

TEST_F(RandomExTest, GetWithMinMaxReturnsMinWithoutDrawingWhenReversed) {
    // Unlike Get, this helper does not swap reversed bounds: it returns the first one and leaves
    // the generator untouched, as the next check shows. With ordered bounds it draws once, and
    // 0.668 * 100 is cut to 66.
    EXPECT_EQ(RandomEx::GetWithMinMax(5, 3), 5);
    EXPECT_EQ(RandomEx::Shared(), Random(42));
    EXPECT_EQ(RandomEx::GetWithMinMax(0, 100), 66);
    EXPECT_EQ(RandomEx::Shared(), After(Random(42), 1));
}

TEST_F(RandomExTest, RandomStringMatchesTheReferenceAndDrawsOncePerCharacter) {
    Random r(0);
    EXPECT_EQ(RandomEx::GetRandomString(16, &r), "031UHU6P9JKQWQ9B");
    EXPECT_EQ(r, After(Random(0), 16));
    // A length of zero draws nothing, so the state is still the one after the 16 earlier draws.
    EXPECT_EQ(RandomEx::GetRandomString(0, &r), "");
    EXPECT_EQ(r, After(Random(0), 16));
}

TEST_F(RandomExTest, RandomMemberOfAnEmptyListThrowsAfterTheDraw) {
    Random r(1);
    EXPECT_THROW(RandomEx::GetRandomMember(std::vector<int>{}, &r), std::out_of_range);
    // The draw is spent even though the call throws, so the failure still moves the generator on.
    EXPECT_EQ(r, After(Random(1), 1));
}

TEST_F(RandomExTest, RandomMembersPickWithoutRepeats) {
    // Seed 0 samples 0.726, 0.817, 0.768: indices 2 of 4, 2 of 3, 1 of 2, then the last one.
    Random r(0);
    // Asking for 10 members of 4 returns all of them. Taking 30 leaves {10, 20, 40}, index 2 is
    // then 40, index 1 of {10, 20} is 20, and 10 remains. The last pick has no choice left but
    // still costs a draw.
    EXPECT_EQ(RandomEx::GetRandomMembers(std::vector<int>{10, 20, 30, 40}, 10, &r),
              (std::vector<int>{30, 40, 20, 10}));
    EXPECT_EQ(r, After(Random(0), 4));

    Random two(0);
    // The same seed with a smaller count gives the first two picks of the longer run and stops
    // after two draws.
    EXPECT_EQ(RandomEx::GetRandomMembers(std::vector<int>{10, 20, 30, 40}, 2, &two),
              (std::vector<int>{30, 40}));
    EXPECT_EQ(two, After(Random(0), 2));
}

TEST_F(RandomExTest, RandomMembersRemoveTheFirstEqualElement) {
    // The first pick is the 5 at index 2; removing the first 5 (index 0) leaves {7, 5}, so the
    // second pick (index 1) is 5 again.
    Random r(0);
    // Removal goes by value and not by position, so after the two fives only 7 is left for the
    // third pick.
    EXPECT_EQ(RandomEx::GetRandomMembers(std::vector<int>{5, 7, 5}, 3, &r), (std::vector<int>{5, 5, 7}));
}

TEST_F(RandomExTest, WeightedPicksFollowTheWalk) {
    // The weights add up to 3.75 and the running sums are 2.5, 3.5 and 3.75. A sample times the
    // total picks the first member whose running sum it does not exceed.
    const std::vector<WeightedMember<char>> list = {{'a', 2.5}, {'b', 1.0}, {'c', 0.25}};
    // First samples: seed 1 0.2487 (x 0.93), seed 42 0.6681 (x 2.505 > 2.5), seed 10 0.9505
    // (x 3.564 > 3.5).
    struct Case {
        std::int32_t seed;
        std::int32_t index;
    };
    for (const Case c : {Case{1, 0}, Case{42, 1}, Case{10, 2}}) {
        Random r(c.seed);
        EXPECT_EQ(RandomEx::GetWeightedRandomMembersIndex(list, 1, &r), std::vector<std::int32_t>{c.index})
            << "seed " << c.seed;
        EXPECT_EQ(r, After(Random(c.seed), 1));
    }
    // Seed 42 again with all three: then {a, c} with total 2.75 and sample 0.1409 picks a.
    Random r(42);
    // The count of 5 is limited to the three members. The indices refer to the original list even
    // after earlier picks have been taken out, so c is still 2.
    EXPECT_EQ(RandomEx::GetWeightedRandomMembersIndex(list, 5, &r), (std::vector<std::int32_t>{1, 0, 2}));
    EXPECT_EQ(r, After(Random(42), 3));
    Random values(42);
    EXPECT_EQ(RandomEx::GetWeightedRandomMembers(list, 2, &values), (std::vector<char>{'b', 'a'}));
    // No generator: the shared one (seeded 42).
    EXPECT_EQ(RandomEx::GetWeightedRandomMembers(list, 1), std::vector<char>{'b'});
}

TEST_F(RandomExTest, WeightedWalkWithoutAPickThrows) {
    Random r(1);
    // The total is -1, so the scaled sample is about -0.25, which lies above the only running sum
    // of -1. The walk ends without a pick and must report it.
    const std::vector<WeightedMember<int>> negative = {{1, -1.0}};
    try {
        RandomEx::GetWeightedRandomMembersIndex(negative, 1, &r);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(
            e.what(),
            "Getting weighted member failed, couldn't find a member with selected random probability");
    }
    // An empty list is no error, whatever count is asked for: nothing has to be picked, so the
    // walk can't fail.
    EXPECT_TRUE(RandomEx::GetWeightedRandomMembersIndex(std::vector<WeightedMember<int>>{}, 3, &r).empty());
}

TEST_F(RandomExTest, SharedGeneratorCanBeReplacedAndDropped) {
    RandomEx::SetShared(Random(1));
    EXPECT_EQ(RandomEx::Get(), static_cast<float>(534011718));
    RandomEx::ResetShared();
    const Random fresh = RandomEx::Shared();
    // If the reset had kept the old generator, it would be in exactly this state: seed 1 after one
    // draw.
    EXPECT_NE(fresh, After(Random(1), 1));
}

}  // namespace
}  // namespace Korvane::CxShared
