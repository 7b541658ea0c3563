/*
 * Checks the engine's ways of handing out content: reference-counted handles from Assets(), plain
 * text by path from Resources(), and typed data objects from DataAssets(). Tests that need files
 * write them first through the fixture's Write and then load them, while templates are registered
 * in code. Beside the normal results, the tests pin what callers get on failure: a failed handle
 * with a message, an empty result or a null pointer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/AssetManager.h"
#include "engine/assets/DataAssetStore.h"
#include "engine/assets/TextResources.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/ScratchAssets.h"

namespace Korvane::Engine::Testing {
namespace {

using AssetTest = ScratchAssetsTest;

TEST_F(AssetTest, AsynchronousLoadsCompleteAtTheNextFrameAndCountReferences) {
    Write("Config/Ships.json", "{\"hull\": 3}");
    AssetHandle<TextAsset> first = engine_.Assets().LoadAsync<TextAsset>("Assets/Config/Ships.json");
    // The file already exists, yet the handle stays Running until a frame has been stepped, so
    // callers can't use the result in the frame that asked for it.
    EXPECT_EQ(first.Status(), AsyncStatus::Running);
    runner_.Step();
    ASSERT_TRUE(first.Succeeded());
    EXPECT_EQ(first.Result()->Text(), "{\"hull\": 3}");

    AssetHandle<TextAsset> second = engine_.Assets().Load<TextAsset>("Assets/Config/Ships.json");
    EXPECT_TRUE(second.Succeeded()) << "a blocking load completes before it returns";
    EXPECT_EQ(second.Result(), first.Result()) << "one asset, shared";
    EXPECT_EQ(engine_.Assets().ReferenceCount("Assets/Config/Ships.json"), 2);

    // The count goes from 2 to 1 and not to 0: a handle gives back its reference once, and the
    // repeated call must not take the one held by second.
    first.Release();
    first.Release();  // once per load
    EXPECT_EQ(engine_.Assets().ReferenceCount("Assets/Config/Ships.json"), 1);
    // A released handle loses its result even though the asset is still loaded for second.
    EXPECT_EQ(first.Result(), nullptr);
    second.Release();
    // Giving back the last reference unloads the asset.
    EXPECT_FALSE(engine_.Assets().IsLoaded("Assets/Config/Ships.json"));
}

TEST_F(AssetTest, FailedLoadsKeepNothingAndTryAgain) {
    AssetHandle<TextAsset> missing = engine_.Assets().Load<TextAsset>("Assets/Later.txt");
    EXPECT_EQ(missing.Status(), AsyncStatus::Failed);
    EXPECT_NE(missing.Error().find("Later.txt"), std::string::npos);
    // The file appears only after the first load failed. The next load succeeds, so a failure is
    // not remembered.
    Write("Later.txt", "here now");
    EXPECT_TRUE(engine_.Assets().Load<TextAsset>("Assets/Later.txt").Succeeded());

    // The first two addresses climb out of Assets: in the second, one ".." cancels "a" and the
    // next leaves the root. The third matches no known address.
    for (const char* bad : {"Assets/../secret", "Assets/a/../../b", "Unknown/address"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(engine_.Assets().Load<TextAsset>(bad).Status(), AsyncStatus::Failed);
    }
    // The address is valid but holds a template, so asking for text must fail with a message
    // rather than return an object of the wrong type.
    engine_.Templates().Register("Assets/Prefabs/Unit.prefab", [](GameObject&) {});
    AssetHandle<TextAsset> wrongType = engine_.Assets().Load<TextAsset>("Assets/Prefabs/Unit.prefab");
    EXPECT_EQ(wrongType.Status(), AsyncStatus::Failed);
    EXPECT_EQ(wrongType.Error(), "The asset at \"Assets/Prefabs/Unit.prefab\" is not of the requested type");
}

TEST_F(AssetTest, TemplateAssetsInstantiateTheirBuilders) {
    // The builder runs on the root of each new instance, which is where the tag checked below
    // comes from.
    engine_.Templates().Register("Assets/Prefabs/Units/Giant/Giant.prefab",
                                 [](GameObject& root) { root.SetTag("Unit"); });
    AssetHandle<TemplateAsset> giant =
        engine_.Assets().LoadAsync<TemplateAsset>("Assets/Prefabs/Units/Giant/Giant.prefab");
    runner_.Step();
    ASSERT_TRUE(giant.Succeeded());
    auto unit = giant.Result()->Instantiate(Vec3{1, 2, 0.5f}, 0.0f);
    ASSERT_TRUE(unit);
    EXPECT_EQ(unit->Tag(), "Unit");
    // The depth passed to Instantiate is kept as well as the flat position.
    EXPECT_FLOAT_EQ(unit->GetTransform().Position().z, 0.5f);
}

TEST_F(AssetTest, TextResourcesResolveByPathWithOrWithoutAnExtension) {
    Write("resources/CacheDefaultValues/OurProfile.json", "{\"hid\":\"abc\"}");
    Write("resources/ConfigFiles/Notes.txt", "notes");
    Write("resources/ConfigFiles/Exact", "exact");
    // The first two names leave out .json and .txt; Exact has no extension and is found as it
    // stands.
    EXPECT_EQ(engine_.Resources().Load("CacheDefaultValues/OurProfile"), "{\"hid\":\"abc\"}");
    EXPECT_EQ(engine_.Resources().Load("ConfigFiles/Notes"), "notes");
    EXPECT_EQ(engine_.Resources().Load("ConfigFiles/Exact"), "exact");
    EXPECT_FALSE(engine_.Resources().Load("CacheDefaultValues/Missing"));
    // Seen from the resources folder this path leads back to a file that exists, so it is refused
    // for its "..", not for a missing file.
    EXPECT_FALSE(engine_.Resources().Load("../resources/ConfigFiles/Exact"));
}

// A data asset type for these tests. kAssetType is also the folder under data/ that holds its
// files, one JSON file per named instance.
struct SOColorTable : DataAsset {
    static constexpr std::string_view kAssetType = "SOColorTable";
    std::vector<std::string> colors;
    bool loaded = false;
    void Read(const nlohmann::json& fields) override {
        // at() throws when the key is missing, which is how the Damaged file below fails to load.
        colors = fields.at("colors").get<std::vector<std::string>>();
    }
    void OnLoaded() override { loaded = true; }
};

TEST_F(AssetTest, DataAssetsAreSingletonsByTypeAndName) {
    Write("data/SOColorTable/Rarity.json", R"({"colors": ["grey", "gold"]})");
    Write("data/SOColorTable/Arena.json", R"({"colors": ["blue"]})");
    // The key is spelled "colours", so Read finds no "colors" and Get returns null for this name.
    Write("data/SOColorTable/Damaged.json", R"({"colours": []})");

    SOColorTable* rarity = engine_.DataAssets().Get<SOColorTable>("Rarity");
    ASSERT_NE(rarity, nullptr);
    EXPECT_EQ(rarity->colors, (std::vector<std::string>{"grey", "gold"}));
    EXPECT_TRUE(rarity->loaded);
    EXPECT_EQ(rarity->Name(), "Rarity");
    EXPECT_EQ(engine_.DataAssets().Get<SOColorTable>("Rarity"), rarity) << "one instance per name";
    EXPECT_EQ(engine_.DataAssets().Get<SOColorTable>("Damaged"), nullptr);
    EXPECT_EQ(engine_.DataAssets().Get<SOColorTable>("../Rarity"), nullptr);
    EXPECT_EQ(engine_.DataAssets().FindAll<SOColorTable>().size(), 2u) << "the damaged one is not loaded";
    // Two assets of the type can be loaded, so Single has no sole candidate and returns null
    // instead of picking one.
    EXPECT_EQ(engine_.DataAssets().Single<SOColorTable>(), nullptr);
}

}  // namespace
}  // namespace Korvane::Engine::Testing
