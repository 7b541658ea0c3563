/*
 * Checks that display requests reach the engine and its presentation: render scale and vertical
 * sync go to the presentation, the frame rate to the engine. A resolution the output cannot take
 * leads to a warning and leaves the size alone. Without a presentation the same calls must do no
 * harm.
 */
#include <gtest/gtest.h>

#include "client/app/graphics/DisplaySettings.h"
#include "engine/PresentationLayer.h"
#include "tests/app/HeadlessAppTest.h"

namespace Korvane::CxClient::Testing {
namespace {

TEST(EngineDisplaySettingsTest, DrivesTheRendererAndTheFramePace) {
    Engine::HeadlessRunner runner;
    Engine::GameEngine& engine = runner.Engine();
    // The offscreen renderer fixes the output at 640 x 360, the size CurrentResolution reports.
    Engine::Presentation view(engine, std::make_unique<Engine::OffscreenRenderer>(640, 360));
    EngineDisplaySettings display(engine);
    EXPECT_EQ(display.CurrentResolution(), (ScreenResolution{640, 360, 60}));
    display.SetRenderScale(0.75f);
    EXPECT_EQ(view.RenderScale(), 0.75f);
    display.SetVSync(false);
    EXPECT_FALSE(view.Renderer().VSync());
    display.SetTargetFrameRate(90);
    EXPECT_EQ(engine.TargetFrameRate(), 90);
}

TEST(EngineDisplaySettingsTest, AResolutionTheWindowCannotTakeIsReportedNotApplied) {
    Engine::HeadlessRunner runner;
    Engine::GameEngine& engine = runner.Engine();
    Engine::Presentation view(engine, std::make_unique<Engine::OffscreenRenderer>(640, 360));
    std::vector<std::string> warnings;
    engine.Log().MessageReceived.Subscribe([&](std::string_view m, std::string_view, Engine::LogType t) {
        if (t == Engine::LogType::Warning)
            warnings.emplace_back(m);
    });
    EngineDisplaySettings display(engine);
    // Asks for the size the output already has, so there is nothing to switch and no warning.
    display.SetResolution(640, 360, FullScreenMode::ExclusiveFullScreen, 60);
    EXPECT_TRUE(warnings.empty());
    display.SetResolution(1920, 1080, FullScreenMode::ExclusiveFullScreen, 60);
    EXPECT_EQ(warnings, std::vector<std::string>{
                            "The output stays at 640 x 360: the window cannot switch to 1920 x 1080"});
    // The reported size is the real one, not the one last asked for.
    EXPECT_EQ(display.CurrentResolution().width, 640);
}

TEST(EngineDisplaySettingsTest, WithoutAPresentationTheDeviceRefreshRateIsReported) {
    Engine::EngineOptions options = Engine::HeadlessRunner::DefaultOptions();
    // Differs from the 60 seen above, so the result must come from this option; the size is 0 x 0
    // as there is no output.
    options.refreshRate = 120.0f;
    Engine::HeadlessRunner runner(options);
    EngineDisplaySettings display(runner.Engine());
    EXPECT_EQ(display.CurrentResolution(), (ScreenResolution{0, 0, 120}));
    display.SetRenderScale(0.5f);  // nowhere to go, and no failure
    display.SetVSync(false);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
