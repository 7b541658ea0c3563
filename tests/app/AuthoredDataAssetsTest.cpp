/*
 * Loads the data files in the source tree's assets folder through their real classes on a headless
 * engine. The first test compares, per class, the number of files on disk with the number of
 * assets loaded; the second looks into two of the "Main" maps for the entries that must be there.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "client/app/data/SOCollections.h"
#include "client/app/data/SOMapArenaBase.h"
#include "client/app/data/SOMapSpritePrize.h"
#include "client/app/data/SOMaps.h"
#include "client/app/data/SOPrimitiveType.h"
#include "client/app/prefs/CxPlayerPrefs.h"
#include "engine/Engine.h"

namespace Korvane::CxClient {
namespace {

using namespace Engine;

// Every file under assets/data loads through its class: a misspelt key or a bad value shows here.
class AuthoredDataAssetsTest : public ::testing::Test {
protected:
    // Static because it supplies the initialiser of runner_, and the asset root has to be known
    // before the engine is built.
    static EngineOptions Options() {
        EngineOptions o = HeadlessRunner::DefaultOptions();
        o.assetsRoot = std::filesystem::path(CX_SOURCE_DIR) / "assets";
        return o;
    }
    // Counts the .json files directly inside the folder named after T's asset type and expects
    // FindAll to return as many, so a file that fails to load leaves the result short. A missing
    // folder makes directory_iterator throw, which fails the test too.
    template <class T>
    void ExpectAllLoad() {
        // Puts the asset type into failure messages, since the same checks run for many classes.
        SCOPED_TRACE(std::string(T::kAssetType));
        std::size_t files = 0;
        for (const auto& e : std::filesystem::directory_iterator(runner_.Engine().DataAssets().Root() /
                                                                 std::string(T::kAssetType)))
            files += e.path().extension() == ".json" ? 1 : 0;
        // Without this an empty folder would pass, as 0 files match 0 assets.
        EXPECT_GT(files, 0u);
        EXPECT_EQ(runner_.Engine().DataAssets().FindAll<T>().size(), files);
    }
    HeadlessRunner runner_{Options()};
};

// Classes are not discovered: a new data class is covered only once it has a line here.
TEST_F(AuthoredDataAssetsTest, EveryAuthoredFileLoads) {
    ExpectAllLoad<SOMapColorRarity>();
    ExpectAllLoad<SOMapLocalizeItemClass>();
    ExpectAllLoad<SOMapLocalizeItemStat>();
    ExpectAllLoad<SOMapLocalizeProfileParameter>();
    ExpectAllLoad<SOMapLocalizeRarity>();
    ExpectAllLoad<SOMapLocalizeReward>();
    ExpectAllLoad<SOMapLocalizeWeaponType>();
    ExpectAllLoad<SOMapTemplateString>();
    ExpectAllLoad<SOMapTemplateWeaponType>();
    ExpectAllLoad<SOMapRarityTemplate>();
    ExpectAllLoad<SOMapSpriteCurrency>();
    ExpectAllLoad<SOMapSpriteID>();
    ExpectAllLoad<SOMapSpriteItemClass>();
    ExpectAllLoad<SOMapSpriteItemStat>();
    ExpectAllLoad<SOMapSpriteRarity>();
    ExpectAllLoad<SOMapSpriteString>();
    ExpectAllLoad<SOMapSpriteWeaponType>();
    ExpectAllLoad<SOMapSpritePrize>();
    ExpectAllLoad<SOMapArenaColor>();
    ExpectAllLoad<SOMapArenaMaterial>();
    ExpectAllLoad<SOMapArenaTemplate>();
    ExpectAllLoad<SOMapArenaSprite>();
    ExpectAllLoad<SOMapChestTypeSprite>();
    ExpectAllLoad<SOPrimitiveString>();
    ExpectAllLoad<SOPrimitiveFloat>();
    ExpectAllLoad<CxPlayerPrefs>();
}

TEST_F(AuthoredDataAssetsTest, EveryPrizeAndArenaHasItsOwnEntry) {
    auto& store = runner_.Engine().DataAssets();
    const auto* prizes = store.Get<SOMapSpritePrize>("Main");
    ASSERT_NE(prizes, nullptr);
    // The prize types are listed by hand, so a new one must be added here to be checked. The
    // expectation does not stop the loop, and one run names each missing entry by its number.
    for (auto p : {PrizeType::Coin, PrizeType::Gem, PrizeType::ChestSmall, PrizeType::ChestGiant,
                   PrizeType::ChestShop1, PrizeType::ChestShop2, PrizeType::ChestShop3, PrizeType::ChestCrown,
                   PrizeType::ChestBattlePass0, PrizeType::Card, PrizeType::Key, PrizeType::Part}) {
        SpriteReference found;
        // Proves that an entry exists, not that its sprite can be loaded.
        EXPECT_TRUE(prizes->TryToGetValue(p, found)) << static_cast<int>(p);
    }
    const auto* arenas = store.Get<SOMapArenaTemplate>("Main");
    ASSERT_NE(arenas, nullptr);
    EXPECT_EQ(arenas->Map().size(), 8u) << "one per arena of the default configuration";
    // Together with the size, this fixes the last entry's position. Order matters because
    // switchers can pick an arena by its index in the map.
    EXPECT_EQ(arenas->Map().back().Item1, "Arena_8");
}

}  // namespace
}  // namespace Korvane::CxClient
