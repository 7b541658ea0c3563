/*
 * Drives a LoadAddressableScene component through its list of scene names in a headless engine.
 * Names that are not registered or whose setup throws are passed over, the first one that loads
 * replaces the boot scene, and a list without a loadable name ends in an error.
 */
#include <gtest/gtest.h>

#include "client/app/scenes/LoadAddressableScene.h"
#include "tests/app/HeadlessAppTest.h"

namespace Korvane::CxClient::Testing {
namespace {

class LoadAddressableSceneTest : public HeadlessAppTest {
protected:
    void BootWith(std::vector<std::string> priority) {
        // The list is captured by value because the engine keeps this function after BootWith has
        // returned.
        engine_.Scenes().Register("Boot", [priority](Engine::Scene& scene) {
            scene.CreateObject("Loader")->AddComponent<LoadAddressableScene>().ScenePriority = priority;
        });
        engine_.Scenes().Register("Broken", [](Engine::Scene&) { throw std::runtime_error("bad scene"); });
        engine_.Scenes().Register("LoginScene", [](Engine::Scene& scene) { scene.CreateObject("Login"); });
        engine_.Scenes().LoadSceneAsync("Boot");
        runner_.Step(6);
    }
};

TEST_F(LoadAddressableSceneTest, TheFirstSceneThatLoadsReplacesTheBootScene) {
    // Missing is not registered and Broken throws, so LoginScene is the third name tried; Boot,
    // behind it, is not reached.
    BootWith({"Missing", "Broken", "LoginScene", "Boot"});
    ASSERT_NE(engine_.Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "LoginScene");
    EXPECT_EQ(EngineLines(Engine::LogType::Log),
              std::vector<std::string>{"Scene LoginScene was loaded correctly"});
}

TEST_F(LoadAddressableSceneTest, NoLoadableSceneIsAnError) {
    BootWith({"Missing", "Broken"});
    EXPECT_EQ(EngineLines(Engine::LogType::Error).back(), "Can't find any scene for loading");
    EXPECT_EQ(engine_.Scenes().ActiveScene()->Name(), "Boot");
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
