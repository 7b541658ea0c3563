/*
 * Checks that the loader keeps one load per address, does not remember failures, and gives its
 * loads back when its object is destroyed.
 */
#include <gtest/gtest.h>

#include "client/app/data/AssetLoaderByName.h"
#include "tests/app/HelperTestSupport.h"

namespace Korvane::CxClient {
namespace {

using Engine::TextAsset;

class AssetLoaderByNameTest : public Testing::ScratchAssetsTest {};

TEST_F(AssetLoaderByNameTest, LoadsEachAddressOnceRetriesFailuresAndReleasesOnDestroy) {
    Write("Config/Ships.json", "{}");
    auto view = engine_.CreateObject("View");
    auto& loader = view->AddComponent<AssetLoaderByName>();
    auto first = loader.GetAsset<TextAsset>("Assets/Config/Ships.json");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loader.GetAsset<TextAsset>("Assets/Config/Ships.json"), first);
    EXPECT_EQ(engine_.Assets().ReferenceCount("Assets/Config/Ships.json"), 1) << "one load per address";

    // The file does not exist yet; it is written on the next line, so the second request can
    // succeed only by loading again.
    EXPECT_EQ(loader.GetAsset<TextAsset>("Assets/Config/Later.json"), nullptr);
    Write("Config/Later.json", "later");
    auto later = loader.GetAsset<TextAsset>("Assets/Config/Later.json");
    ASSERT_NE(later, nullptr) << "a failed load is tried again";
    EXPECT_EQ(later->Text(), "later");
    // Four requests for two addresses leave two operations, so the failed attempt is not kept as
    // an extra one.
    EXPECT_EQ(loader.OperationCount(), 2u);

    engine_.DestroyImmediate(view);
    EXPECT_FALSE(engine_.Assets().IsLoaded("Assets/Config/Ships.json"));
    EXPECT_FALSE(engine_.Assets().IsLoaded("Assets/Config/Later.json"));
}

}  // namespace
}  // namespace Korvane::CxClient
