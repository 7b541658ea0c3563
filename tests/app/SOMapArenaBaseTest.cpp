/*
 * Checks an arena table loaded from a JSON asset, looked up by index, by id and by the player's
 * trophies. The fixture writes five arenas and loads them before each test.
 */
#include <gtest/gtest.h>

#include "client/app/data/SOMapArenaBase.h"
#include "tests/app/HelperTestSupport.h"

namespace Korvane::CxClient {
namespace {

class SOMapArenaBaseTest : public Testing::ScratchAssetsTest {
protected:
    void SetUp() override {
        // The selected Arena_2 is neither first nor last, so falling back to it ("a2") cannot be
        // mistaken for clamping to an end.
        Write("data/SOMapArenaSprite/Five.json", R"({"_selectedArena": "Arena_2", "_map": [
            {"Item1": "Arena_1", "Item2": "a1"}, {"Item1": "Arena_2", "Item2": "a2"},
            {"Item1": "Arena_3", "Item2": "a3"}, {"Item1": "Arena_4", "Item2": "a4"},
            {"Item1": "Arena_5", "Item2": "a5"}]})");
        map_ = engine_.DataAssets().Get<SOMapArenaSprite>("Five");
        ASSERT_NE(map_, nullptr);
    }
    const SOMapArenaSprite* map_ = nullptr;
};

TEST_F(SOMapArenaBaseTest, IndexesAndIdsPastTheTableTakeTheLastArena) {
    EXPECT_EQ((*map_)[0].address, "a1");
    EXPECT_EQ((*map_)[4].address, "a5");
    EXPECT_EQ((*map_)[7].address, "a5") << "index 7 of five arenas";
    EXPECT_EQ((*map_)["Arena_3"].address, "a3");
    EXPECT_EQ((*map_)["Arena_9"].address, "a5") << "an id no entry holds";
    // Only indexes past the end are clamped; a negative one throws.
    EXPECT_THROW((void)(*map_)[-1], std::out_of_range);
}

TEST_F(SOMapArenaBaseTest, TheCurrentArenaIsThePlayersOrElseTheSelectedOne) {
    {
        // The inner scope ends this object before FakeCache is created.
        Testing::NothingCached nothing;
        EXPECT_EQ(map_->CurrentArena().address, "a2") << "nothing cached: the selected arena";
    }
    Testing::FakeCache cache;
    cache.profile.trophy = 950;  // 400 + 500 <= 950 < 400 + 500 + 600: the third arena
    EXPECT_EQ(map_->CurrentArena().address, "a3");
    cache.profile.trophy = 100000;
    EXPECT_EQ(map_->CurrentArena().address, "a5");
    // The trophies are still 100000, so "a2" shows that they are ignored without a profile.
    cache.withProfile = false;
    EXPECT_EQ(map_->CurrentArena().address, "a2");
}

TEST_F(SOMapArenaBaseTest, AnEmptyTableIsRefusedWhenItLoads) {
    Write("data/SOMapArenaColor/Empty.json", R"({"_selectedArena": "Arena_1", "_map": []})");
    EXPECT_EQ(engine_.DataAssets().Get<SOMapArenaColor>("Empty"), nullptr);
}

}  // namespace
}  // namespace Korvane::CxClient
