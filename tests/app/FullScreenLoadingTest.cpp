/*
 * Steps the full-screen loading bar frame by frame and checks its text, fill and visibility. The
 * fixture registers a minimal template under the bar's name, and the tests then drive it through
 * the static SetProgress and Complete calls. Progress moves only as the runner steps, so each
 * expectation depends on the number of frames run before it.
 */
#include <gtest/gtest.h>

#include "client/app/scenes/FullScreenLoading.h"
#include "engine/ui/Graphic.h"
#include "tests/app/HeadlessAppTest.h"

namespace Korvane::CxClient::Testing {
namespace {

class FullScreenLoadingTest : public HeadlessAppTest {
protected:
    FullScreenLoadingTest() {
        // Builds just the text and the image that the component writes to. Both pointers must be
        // set, because the tests read the bar's state through them.
        engine_.Templates().Register(std::string(FullScreenLoading::kTemplate), [](Engine::GameObject& root) {
            auto& ui = root.AddComponent<FullScreenLoadingUI>();
            Engine::GameEngine& engine = root.GetEngine();
            ui.txtProgress = &engine.CreateObject("Text", &root)->AddComponent<Engine::UiText>();
            ui.imgFill = &engine.CreateObject("Fill", &root)->AddComponent<Engine::UiImage>();
        });
    }
    FullScreenLoadingUI& Bar() { return FullScreenLoading::Ui(engine_); }
    std::string Text() { return Bar().txtProgress->Text(); }
    // The texts shown in the next frames.
    std::vector<std::string> Frames(int count) {
        std::vector<std::string> shown;
        for (int i = 0; i < count; ++i) {
            // The text is read after the step, so the first entry shows the state one frame after
            // the call.
            runner_.Step();
            shown.push_back(Text());
        }
        return shown;
    }
};

TEST_F(FullScreenLoadingTest, AHiddenBarShows07ThenClimbsFromZeroAndStaysAtItsTarget) {
    EXPECT_FALSE(Bar().GetGameObject().ActiveSelf()) << "the bar starts hidden";
    FullScreenLoading::SetProgress(engine_, 0.5f);
    EXPECT_TRUE(Bar().GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Text(), "07%");
    // At 18% the gap to 50% is 32 points, so the bar still moves 3 to 21%. There the gap is 29 and
    // the next step is 1, giving 22%.
    EXPECT_EQ(Frames(8), (std::vector<std::string>{"03%", "06%", "09%", "12%", "15%", "18%", "21%", "22%"}))
        << "3 % a frame while more than 0.3 below the target, then 1 %";
    // From 22% the bar needs 28 more single steps, so 40 frames also show that it stays put on
    // arrival.
    runner_.Step(40);
    EXPECT_EQ(Text(), "50%");
    EXPECT_FLOAT_EQ(Bar().imgFill->FillAmount(), Bar().CurrentProgress());
    EXPECT_EQ(Bar().CurrentProgress(), 0.5f) << "the last step stops at the target, never past it";
    EXPECT_TRUE(Bar().GetGameObject().ActiveSelf());
}

TEST_F(FullScreenLoadingTest, ALowerTargetDoesNotMoveTheBarBack) {
    FullScreenLoading::SetProgress(engine_, 0.5f);
    runner_.Step(50);
    const float reached = Bar().CurrentProgress();
    FullScreenLoading::SetProgress(engine_, 0.2f);
    runner_.Step(5);
    EXPECT_EQ(Bar().CurrentProgress(), reached);
    EXPECT_EQ(Bar().TargetProgress(), reached) << "the target is raised to the bar";
}

TEST_F(FullScreenLoadingTest, CompleteClimbsToAHundredAndHidesInTheFrameItGetsThere) {
    FullScreenLoading::SetProgress(engine_, 0.5f);
    runner_.Step(50);
    FullScreenLoading::Complete(engine_);
    int frames = 0;
    // The limit of 200 ends the loop if the bar never hides. At the rates above, going from 50% to
    // 100% takes about 36 frames: 7 of 3% and 29 of 1%.
    while (Bar().GetGameObject().ActiveSelf() && frames < 200) {
        runner_.Step();
        ++frames;
    }
    EXPECT_EQ(Bar().CurrentProgress(), 1.0f);
    EXPECT_EQ(Text(), "100%") << "the last frame shows 100 % and hides";
    EXPECT_LT(frames, 200);
    EXPECT_GT(frames, 30);
    const FullScreenLoadingUI* before = &Bar();
    FullScreenLoading::SetProgress(engine_, 0.3f);
    EXPECT_EQ(&Bar(), before) << "one bar for the run";
    EXPECT_EQ(Bar().CurrentProgress(), 0.0f) << "a hidden bar starts again from 0";
}

TEST_F(FullScreenLoadingTest, TheBarSurvivesSceneLoads) {
    engine_.Scenes().Register("A", [](Engine::Scene& scene) { scene.CreateObject("a"); });
    FullScreenLoading::SetProgress(engine_, 0.4f);
    const FullScreenLoadingUI* bar = &Bar();
    engine_.Scenes().LoadSceneAsync("A");
    runner_.Step(2);
    // The same address means that the bar was kept, not rebuilt, when the scene changed.
    EXPECT_EQ(&Bar(), bar);
    EXPECT_TRUE(Bar().GetGameObject().ActiveSelf());
}

}  // namespace
}  // namespace Korvane::CxClient::Testing
