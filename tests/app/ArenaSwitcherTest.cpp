/*
 * Checks the switchers that apply an arena's template or colour to an object, using two small maps
 * and templates set up here. Switch() takes the arena selected in the map, and Switch(n) takes the
 * map's entry n, counted from 0. The maps select different arenas, Arena_1 for templates and
 * Arena_2 for colours, so a mix-up between them would show.
 */
#include <gtest/gtest.h>

#include "client/app/data/ArenaSwitcher.h"
#include "engine/scene2d/SpriteRenderer.h"
#include "tests/app/HelperTestSupport.h"

namespace Korvane::CxClient {
namespace {

using namespace Engine;

class ArenaSwitcherTest : public Testing::ScratchAssetsTest {
protected:
    void SetUp() override {
        Write("data/SOMapArenaTemplate/Main.json", R"({"_selectedArena": "Arena_1", "_map": [
            {"Item1": "Arena_1", "Item2": "Assets/Arena1.prefab"}, {"Item1": "Arena_2", "Item2": "Assets/Arena2.prefab"}]})");
        Write("data/SOMapArenaColor/Main.json", R"({"_selectedArena": "Arena_2", "_map": [
            {"Item1": "Arena_1", "Item2": "#ff0000"}, {"Item1": "Arena_2", "Item2": "#00ff00"}]})");
        for (const char* arena : {"Arena1", "Arena2"}) {
            const std::string name = arena;
            // The name is captured by value because the builder runs later, when the loop's string
            // is gone. Both arenas get the same tag, which is how one placed in the scene can be
            // found and removed.
            engine_.Templates().Register("Assets/" + name + ".prefab", [name](GameObject& root) {
                root.SetName(name);
                root.SetTag("ArenaView");
            });
        }
    }
};

TEST_F(ArenaSwitcherTest, TheTemplateSwitcherReplacesItsInstanceAndEditorPlacedOnes) {
    auto placed = engine_.Instantiate("Assets/Arena2.prefab");  // an arena left in the scene
    auto keep = engine_.CreateObject("Unrelated");
    auto holder = engine_.CreateObject("Arena");
    auto& switcher = holder->AddComponent<ArenaSwitcherInstantiateTemplate>();
    switcher._map = engine_.DataAssets().Get<SOMapArenaTemplate>("Main");
    EXPECT_EQ(holder->ChildCount(), 0u) << "nothing at creation";

    // There is no previous instance yet whose tag could be searched for, so the arena placed in
    // the scene survives this first switch.
    switcher.Switch();
    ASSERT_EQ(holder->ChildCount(), 1u);
    EXPECT_EQ(holder->ChildAt(0).Name(), "Arena1");
    EXPECT_TRUE(placed);

    Testing::FakeCache cache;
    switcher.Switch(1);
    // Gives the removal of the old objects a frame to take effect before the children are counted.
    runner_.Step();
    ASSERT_EQ(holder->ChildCount(), 1u);
    EXPECT_EQ(holder->ChildAt(0).Name(), "Arena2");
    EXPECT_FALSE(placed) << "objects with the previous instance's tag go too";
    EXPECT_TRUE(keep) << "untagged objects stay";
    EXPECT_THROW(switcher.Switch(9), std::out_of_range);
}

TEST_F(ArenaSwitcherTest, TheColourSwitcherTintsItsRendererOrAllBelowAtCreation) {
    auto root = engine_.CreateObject("Ship");
    // Kept inactive so that the map and the flag are set before the switcher's creation step reads
    // them.
    root->SetActive(false);
    auto& own = root->AddComponent<SpriteRenderer>();
    auto child = engine_.CreateObject("Sail", root.Get());
    child->SetActive(false);
    auto& below = child->AddComponent<SpriteRenderer>();
    auto& switcher = root->AddComponent<ArenaSwitcherSpriteRendererColor>();
    switcher._map = engine_.DataAssets().Get<SOMapArenaColor>("Main");
    switcher._applyOnChilds = true;
    root->SetActive(true);  // created: Switch() to the selected arena
    EXPECT_EQ(own.GetColor(), Color::Hex(0x00ff00ff));
    EXPECT_EQ(below.GetColor(), Color::Hex(0x00ff00ff)) << "inactive children too";

    Testing::FakeCache cache;
    switcher._applyOnChilds = false;
    // Entry 0 is Arena_1, red. The child stays green from the first switch, so the flag is read at
    // each switch, not just at creation.
    switcher.Switch(0);
    EXPECT_EQ(own.GetColor(), Color::Hex(0xff0000ff));
    EXPECT_EQ(below.GetColor(), Color::Hex(0x00ff00ff));
}

}  // namespace
}  // namespace Korvane::CxClient
