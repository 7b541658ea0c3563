/*
 * Checks that CachedGameData answers with nothing, and builds nothing, while the client cache is
 * absent, and that afterwards it hands out the very objects the cache holds.
 */
#include <gtest/gtest.h>

#include "client/app/data/CachedGameData.h"
#include "tests/app/AppTestSupport.h"

namespace Korvane::CxClient {
namespace {

class CachedGameDataTest : public Testing::AppTest {};

TEST_F(CachedGameDataTest, ReadsTheClientCacheOnlyOnceItIsBuilt) {
    ASSERT_FALSE(Utility::Cache::KCache::Built());
    EXPECT_EQ(CachedGameData::Get().OwnProfile(), nullptr);
    EXPECT_FALSE(CachedGameData::PlayerArenaIndex());
    EXPECT_FALSE(Utility::Cache::KCache::Built()) << "asking does not build the cache";

    // This direct access is what builds the cache. With 950 trophies two arenas are passed, so the
    // zero-based index is 2.
    Utility::Cache::KCache::OurProfile().Value()->trophy = 950;  // 400 + 500 <= 950 < 1500
    EXPECT_EQ(CachedGameData::Get().OwnProfile(), Utility::Cache::KCache::OurProfile().Value().get());
    EXPECT_EQ(CachedGameData::Get().Param(), Utility::Cache::KCache::GameParam().Value().get());
    EXPECT_EQ(CachedGameData::PlayerArenaIndex(), 2);
}

}  // namespace
}  // namespace Korvane::CxClient
