// The usage shown in ARCHITECTURE.md, compiled and checked.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"

namespace Korvane::Engine {
namespace {

TEST(PresentationUsageTest, TheDocumentedExampleRuns) {
    HeadlessRunner runner;
    Presentation view(runner.Engine(), std::make_unique<OffscreenRenderer>(1280, 720));
    GameEngine& engine = runner.Engine();
    engine.CreateObject("Main Camera")->AddComponent<Camera>().SetOrthographicSize(3.6f);

    // The barrel starts at c, is 8 high from c.y - 4 to c.y + 4, and so turns about its own root.
    // With c at (32, 32) it ends at x = 60, still inside the 64 pixel frame.
    SpriteStrip turret = RenderRotationStrip(64, 64, 36, 0, [](ShapePainter& p, Vec2 c) {
        p.Circle(c, 14, {Color::White()});
        p.RoundedRect({c.x, c.y - 4, 28, 8}, 3, {Color::Hex(0x8899aaff)});
    });
    auto tower = engine.CreateObject("Tower");
    tower->AddComponent<SpriteRenderer>(turret.frames[0]).SetSortingOrder(2);
    auto controller = std::make_shared<AnimatorController>();
    controller->layers.push_back(
        {"Base", 1, {{"Weapon", AnimationClip::FromStrip("Weapon", turret, 1, true)}}, "", {}});
    auto& animator = tower->AddComponent<Animator>();
    animator.SetController(controller);
    // The start time is a share of the clip, not seconds: 320 / 360 is 0.889, and 0.889 of 36
    // frames is frame 32. The next line expects that sprite at once, before a frame has run.
    animator.Play("Weapon", 0, (540.0f - 220.0f) / 360.0f);
    EXPECT_EQ(tower->GetComponent<SpriteRenderer>()->GetSprite(), turret.frames[32]);

    view.Tweens().Scale(tower->GetTransform(), {1.25f, 1.25f, 1}, 0.5f)->SetEase(Ease::InOutBack);

    int clicks = 0;
    auto canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>().SetSortingLayer("UIElementDialog");
    auto ok = engine.CreateObject("Ok", canvas.Get());
    ok->AddComponent<RectTransform>().SetSizeDelta({160, 48});
    ok->AddComponent<UiImage>().SetColor(Color::Green());
    ok->AddComponent<Button>().OnClick.Subscribe([&] { ++clicks; });

    // One second outlasts the half-second tween. InOutBack overshoots its target on the way, so
    // only a finished tween gives exactly 1.25.
    runner.RunFor(1.0);
    EXPECT_FLOAT_EQ(tower->GetTransform().LocalScale().x, 1.25f);
    std::string path = ::testing::TempDir() + "/usage_frame.png";
    // The cast holds because the view was built with an OffscreenRenderer.
    EXPECT_EQ(static_cast<OffscreenRenderer&>(view.Renderer()).SavePng(path), "");
    view.GetInput().PointerDown(0, {640, 360});  // anchored and pivoted at the centre by default
    view.GetInput().PointerUp(0, {640, 360});
    // Press and release reach the button within one step, which must still count as one click.
    runner.Step();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace Korvane::Engine
