/*
 * Drives the frame rate meter and the controller that scales the render resolution by it, on
 * virtual time and against a display that records what it is told. A test picks a frame length and
 * runs for some seconds; the meter turns the frames into a rate, the controller reads that rate,
 * and the result is read from display_.renderScales. The expected step counts follow from frame
 * lengths and single-precision products, so they depend on the exact rates used here.
 */
#include <gtest/gtest.h>

#include "client/app/graphics/FPSCounter.h"
#include "client/app/graphics/GraphicController.h"
#include "tests/app/DisplayStub.h"
#include "tests/app/HeadlessAppTest.h"

namespace Korvane::CxClient::Testing {
namespace {

// Both scaling directions are left as the controller sets them; a test switches on the ones it
// needs before running frames.
class GraphicControllerTest : public HeadlessAppTest {
protected:
    GraphicControllerTest() {
        Engine::Ref<Engine::GameObject> root = engine_.CreateObject("GameController");
        counter_ = &root->AddComponent<Tools::FPSCounter>();
        // Every frame ends a measuring interval, so the controller sees each frame's own rate.
        counter_->updateInterval = 1e-4f;
        graphics_ = &root->AddComponent<GraphicController>(display_);
        graphics_->fpsCounter = counter_;
    }
    // Runs at a steady frame rate.
    void RunAt(double fps, double seconds) {
        // The frame length stays set after the call, so a later run or Step without a new one
        // keeps this rate.
        runner_.SetFrameSeconds(1.0 / fps);
        runner_.RunFor(seconds);
    }
    // The scale after k steps of the factor from the start value, in single precision.
    static float Steps(float start, float factor, int k) {
        float scale = start;
        // Multiplied step by step instead of using a power, because each product is rounded to
        // float and the tests compare the result exactly.
        for (int i = 0; i < k; ++i)
            scale = scale * factor;
        return scale;
    }

    DisplayStub display_;
    Tools::FPSCounter* counter_ = nullptr;
    GraphicController* graphics_ = nullptr;
};

TEST_F(GraphicControllerTest, TheMeterAveragesThePerFrameRatesOfEachInterval) {
    Tools::FPSCounter& meter = engine_.CreateObject("Meter")->AddComponent<Tools::FPSCounter>();
    // 0.45 s is 18 frames of 25 ms, just short of the meter's default interval; the next 0.1 s
    // carries it past the end.
    RunAt(40, 0.45);
    EXPECT_EQ(meter.FPS(), 0.0f) << "no interval has ended yet";
    RunAt(40, 0.1);
    EXPECT_NEAR(meter.FPS(), 40.0f, 0.01f);
    // Long enough to get past the interval that mixes frames of both rates and to finish one made
    // of 25 per second alone.
    RunAt(25, 1.1);
    EXPECT_NEAR(meter.FPS(), 25.0f, 0.01f);
}

TEST_F(GraphicControllerTest, FramesWithoutGameTimeLeaveTheMeterUntouched) {
    Tools::FPSCounter& meter = engine_.CreateObject("Meter")->AddComponent<Tools::FPSCounter>();
    RunAt(40, 0.6);
    const float before = meter.FPS();
    engine_.Time().SetTimeScale(0.0f);
    RunAt(40, 2.0);
    EXPECT_EQ(meter.FPS(), before) << "a paused game gives no infinite or NaN rate";
    engine_.Time().SetTimeScale(1.0f);
    RunAt(40, 0.6);
    EXPECT_NEAR(meter.FPS(), 40.0f, 0.01f);
}

TEST_F(GraphicControllerTest, ALowFrameRateStepsTheScaleDownByOnePercentDownToTheFloor) {
    graphics_->decreaseScale = true;
    RunAt(40, 1.0);
    // One step per 0.2 s of low frames: 9 frames of 1/40 s each.
    const std::size_t afterOneSecond = display_.renderScales.size();
    // 40 frames hold four runs of nine. Should rounding let eight frames of 0.025 s pass as 0.2 s,
    // they would hold five, hence the upper bound.
    EXPECT_GE(afterOneSecond, 4u);
    EXPECT_LE(afterOneSecond, 5u);
    // 35 steps of 0.225 s take about 7.9 s, so the count is held by the floor and not by the time
    // running out.
    RunAt(40, 30.0);
    // 0.99^35 is the last product at or above 0.7.
    EXPECT_EQ(display_.renderScales.size(), 35u);
    EXPECT_EQ(graphics_->CurrentScale(), Steps(1.0f, 0.99f, 35));
    EXPECT_EQ(display_.renderScales.back(), graphics_->CurrentScale());
    EXPECT_GE(graphics_->CurrentScale(), 0.7f);
    EXPECT_EQ(display_.renderScales.front(), 0.99f);
}

TEST_F(GraphicControllerTest, AHighFrameRateStepsTheScaleUpUntilTheNextStepWouldPass099) {
    graphics_->increaseScale = true;
    graphics_->SetResolutionScaleFactor(0.9f);
    RunAt(60, 0.6);  // the meter's first interval
    RunAt(60, 10.0);
    // 0.9 times 1.01 nine times is about 0.984; a tenth step would give about 0.994, which is past
    // 0.99.
    EXPECT_EQ(graphics_->CurrentScale(), Steps(0.9f, 1.01f, 9));
    EXPECT_LE(graphics_->CurrentScale(), 0.99f);
    EXPECT_GT(graphics_->CurrentScale() * 1.01f, 0.99f);
}

TEST_F(GraphicControllerTest, AFrameRateBetween45And55ResetsTheOutOfRangeTime) {
    graphics_->decreaseScale = true;
    graphics_->increaseScale = true;
    // Gets the meter going at 50 first, so that after the clear the list shows just what the
    // following five seconds add.
    RunAt(50, 0.6);
    display_.renderScales.clear();
    RunAt(50, 5.0);
    EXPECT_TRUE(display_.renderScales.empty());
    // Low spells of 0.15 s broken by one in-range frame never add up to a step.
    for (int i = 0; i < 10; ++i) {
        // Ten rounds make 1.5 s of low frames in total, far over the 0.2 s a step needs, so a sum
        // carried across the in-range frames would show.
        runner_.SetFrameSeconds(1.0 / 40);
        runner_.Step(6);
        runner_.SetFrameSeconds(1.0 / 50);
        runner_.Step(1);
    }
    EXPECT_TRUE(display_.renderScales.empty());
    // Without the in-range frames the same low frames step down.
    runner_.SetFrameSeconds(1.0 / 40);
    // The same 60 low frames as in the ten rounds above, now in one unbroken spell.
    runner_.Step(60);
    EXPECT_FALSE(display_.renderScales.empty());
}

TEST_F(GraphicControllerTest, NothingIsScaledBeforeTheMeterHasMeasured) {
    counter_->updateInterval = 0.5f;  // read at its first frame
    // With decreasing switched on, a reading of 60 asks for no step down, so an entry in the list
    // would come from the meter's starting 0.
    graphics_->decreaseScale = true;
    RunAt(60, 0.45);
    EXPECT_TRUE(display_.renderScales.empty())
        << "the meter's 0 before its first interval is no low frame rate";
    RunAt(60, 5.0);
    EXPECT_TRUE(display_.renderScales.empty());
    EXPECT_EQ(graphics_->CurrentScale(), 1.0f);
}

TEST_F(GraphicControllerTest, OnlyScalesFromTheFloorTo099AreApplied) {
    // Both ends of the range count as inside: 0.99 and 0.7 are applied, 0.995 and 0.69 are not. A
    // refused scale sends nothing to the display.
    const std::vector<std::pair<float, bool>> cases = {
        {1.0f, false}, {0.995f, false}, {0.99f, true}, {0.85f, true},
        {0.7f, true},  {0.69f, false},  {0.0f, false},
    };
    for (const auto& [scale, applied] : cases) {
        display_.renderScales.clear();
        graphics_->SetResolutionScaleFactor(scale);
        EXPECT_EQ(!display_.renderScales.empty(), applied) << scale;
        if (applied) {
            EXPECT_EQ(graphics_->CurrentScale(), scale);
        }
    }
}

TEST_F(GraphicControllerTest, RunSetsTheFrameRateTargetFromTheRefreshRateAndShutdownRestoresTheResolution) {
    // 60 and 120 give a target of 60, the other rates 90. The target is not capped by the refresh
    // rate: 30 still gives 90.
    const std::vector<std::pair<int, int>> cases = {{60, 60}, {120, 60}, {90, 90}, {144, 90}, {30, 90}};
    for (const auto& [refresh, target] : cases) {
        display_.current = {2400, 1080, refresh};
        Engine::Future<void> run = engine_.Spawn(graphics_->Run());
        ASSERT_TRUE(run.HasSucceeded()) << "completes at once";
        EXPECT_EQ(display_.targetFrameRate, target) << refresh;
        EXPECT_FALSE(display_.vsync);
    }
    // Changed after the last Run, so that the size Run recorded can be told from the values
    // current at shutdown: 2400 x 1080 comes from the record, 75 from here.
    display_.current = {1280, 720, 75};
    graphics_->Shutdown();
    // The five runs above set no resolution themselves; the one entry is from Shutdown.
    ASSERT_EQ(display_.set.size(), 1u);
    EXPECT_EQ(display_.set[0], (ScreenResolution{2400, 1080, 75}))
        << "the recorded size at the current refresh rate";
    EXPECT_EQ(display_.modes[0], FullScreenMode::ExclusiveFullScreen);
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
