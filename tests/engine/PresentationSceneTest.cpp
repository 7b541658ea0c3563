// A whole scene through the offscreen backend: sprites in sorting order, a turret strip scrubbed
// by its animator, a flip-book, a tween, a particle burst and a UI panel with a radial fill, text,
// a button, a scroll list and a layout; checked pixel by pixel and saved as a PNG.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/PresentationLayer.h"
#include "engine/ui/ControlClicks.h"

namespace Korvane::Engine {
namespace {

constexpr int kW = 400, kH = 300;

// A corner radius of 0 fills the whole sprite, so any pixel inside it can be sampled. A 40 pixel
// square covers 0.4 world units.
SpritePtr Square(int size, Color c) {
    return RenderSprite(size, size, [&](ShapePainter& p) {
        p.RoundedRect({0, 0, static_cast<float>(size), static_cast<float>(size)}, 0, {c});
    });
}

// Compares red, green and blue on the 0 to 255 scale and ignores alpha. Each channel may differ by
// up to the tolerance, which absorbs rounding and blending.
bool Near(Rgba8 p, Color c, int tolerance = 12) {
    Rgba8 e = ToRgba8(c);
    return std::abs(p.r - e.r) <= tolerance && std::abs(p.g - e.g) <= tolerance &&
           std::abs(p.b - e.b) <= tolerance;
}

RectTransform& AddRect(GameObject& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 pos, Vec2 size) {
    auto& rt = o.AddComponent<RectTransform>();
    rt.SetAnchors(anchorMin, anchorMax);
    rt.SetPivot(pivot);
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    return rt;
}

// Colours that a check must tell apart need to differ by more than Near's tolerance in at least
// one channel: this background's red is about 26 and the panel's about 77.
const Color kBackground{0.1f, 0.1f, 0.15f, 1};
const Color kRed = Color::Red(), kBlue = Color::Blue(), kGreen = Color::Green();
const Color kYellow{1, 1, 0, 1}, kPanel{0.3f, 0.3f, 0.3f, 1}, kRing{1, 0.5f, 0, 1};
const Color kItemA{0.2f, 0.8f, 0.8f, 1}, kItemB{0.8f, 0.2f, 0.8f, 1};

class PresentationSceneTest : public ::testing::Test {
protected:
    HeadlessRunner runner;
    GameEngine& engine = runner.Engine();
    // Members are built in the order they are declared and destroyed in reverse, so the engine
    // exists before the presentation that uses it and outlives it. Keep runner, engine and
    // presentation in this order.
    Presentation presentation{engine, std::make_unique<OffscreenRenderer>(kW, kH)};
    // Raised by the button's own handler; the click tests compare it before and after a tap.
    int clicks = 0;
    Ref<GameObject> mover, turret, flipbook, burst, scrollContent;
    Ref<Animator> turretAnimator, flipAnimator;
    Ref<UiImage> radial;
    Ref<ScrollRect> scroll;
    SpriteStrip strip;

    // Only builds the scene and runs no frame, so a test can still set the turret's angle before
    // the first step.
    void SetUp() override {
        auto cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        auto& camera = cam->AddComponent<Camera>();
        camera.SetOrthographicSize(1.5f);  // 100 pixels per world unit at 300 pixels high
        camera.SetBackgroundColor(kBackground);

        // Sorting: red (order 0) under blue (order 1) even though red comes later; green and blue share
        // layer and order, so the one later in the hierarchy (green) is on top.
        auto blue = engine.CreateObject("Blue");
        // Blue spans x -1.5 to -1.1, red -1.7 to -1.3 and green -1.3 to -0.9. Blue therefore
        // overlaps both neighbours, and the samples at -1.35 and -1.15 fall into the two overlaps.
        blue->GetTransform().SetPosition({-1.3f, 1.0f, 0});
        blue->AddComponent<SpriteRenderer>(Square(40, kBlue)).SetSortingOrder(1);
        auto red = engine.CreateObject("Red");
        red->GetTransform().SetPosition({-1.5f, 1.0f, 0});
        red->AddComponent<SpriteRenderer>(Square(40, kRed)).SetSortingOrder(0);
        auto green = engine.CreateObject("Green");
        green->GetTransform().SetPosition({-1.1f, 1.0f, 0});
        green->AddComponent<SpriteRenderer>(Square(40, kGreen)).SetSortingOrder(1);

        // A turret drawn at 36 angles; its animator scrubs the strip by normalized time.
        strip = RenderRotationStrip(48, 48, 36, 0, [](ShapePainter& p, Vec2 c) {
            p.Circle(c, 10, {Color::White()});
            // The barrel is painted pointing right and the strip supplies the turned copies, ten
            // degrees apart. It reaches 22 pixels from the centre, inside the 24 pixel half width,
            // so no angle cuts it off.
            p.RoundedRect({c.x, c.y - 3, 22, 6}, 2, {kYellow});
        });
        turret = engine.CreateObject("Turret");
        turret->GetTransform().SetPosition({0.0f, 1.0f, 0});
        turret->AddComponent<SpriteRenderer>(strip.frames[0]);
        auto controller = std::make_shared<AnimatorController>();
        controller->parameters = {{"Shoot", AnimatorParameterType::Trigger},
                                  {"gunState", AnimatorParameterType::Int}};
        controller->layers.push_back(
            {"Base", 1, {{"Weapon", AnimationClip::FromStrip("Weapon", strip, 1, true)}}, "", {}});
        // The turret's clip covers the full turn, so a normalized time picks an angle: 0.25 times
        // 36 is frame 9, a quarter turn.
        turretAnimator = Ref<Animator>(&turret->AddComponent<Animator>());
        turretAnimator->SetController(controller);

        // A flip-book that plays by itself: four coloured frames over one second, then "Idle" on a trigger.
        SpriteStrip colours = RenderStrip(20, 20, 4, [](ShapePainter& p, int i) {
            // Each of the four frames lasts a quarter of a second, so the colour on screen tells
            // which frame is current.
            const Color c[] = {kRed, kGreen, kBlue, kYellow};
            p.RoundedRect({0, 0, 20, 20}, 0, {c[i]});
        });
        flipbook = engine.CreateObject("Flipbook");
        flipbook->GetTransform().SetPosition({1.0f, 1.0f, 0});
        flipbook->AddComponent<SpriteRenderer>(colours.frames[0]);
        auto flips = std::make_shared<AnimatorController>();
        flips->parameters = {{"Stop", AnimatorParameterType::Trigger}};
        AnimatorLayer layer{"Base", 1, {}, "Cycle", {}};
        layer.states.push_back({"Cycle", AnimationClip::FromStrip("Cycle", colours, 1, true)});
        // Idle reuses the same atlas with only the fourth frame, so a yellow sprite after the
        // trigger shows that the state changed.
        layer.states.push_back(
            {"Idle",
             AnimationClip::FromStrip("Idle", SpriteStrip{colours.atlas, {colours.frames[3]}}, 1, false)});
        layer.transitions.push_back({"Cycle", "Idle", "Stop", -1, "", true});
        flips->layers.push_back(layer);
        flipAnimator = Ref<Animator>(&flipbook->AddComponent<Animator>());
        flipAnimator->SetController(flips);

        // A tweened sprite moving right by one unit in one second.
        mover = engine.CreateObject("Mover");
        mover->GetTransform().SetPosition({0.0f, 0.0f, 0});
        mover->AddComponent<SpriteRenderer>(Square(20, kYellow));
        // Linear easing makes the position equal to the elapsed time, so x is 0.5 after half a
        // second.
        presentation.Tweens().Move(mover->GetTransform(), {1.0f, 0.0f, 0}, 1.0f)->SetEase(Ease::Linear);

        // A particle burst of 30 white particles that live one second.
        burst = engine.CreateObject("Burst");
        burst->GetTransform().SetPosition({1.3f, -1.0f, 0});
        auto& ps = burst->AddComponent<ParticleSystem>();
        ps.Main().bursts = {{0, 30}};
        // Without speed the particles stay within 0.15 units of the emitter, where the test looks
        // for them.
        ps.Main().startSpeed = 0;
        ps.Main().shapeRadius = 0.15f;
        ps.Main().startSize = 0.08f;
        ps.Main().startLifetime = 1;
        // White is also the end colour, so the particles do not fade to another colour as they
        // age.
        ps.Main().endColor = Color::White();
        ps.Play();

        BuildUi();
    }

    // Builds parents before children, as CreateObject takes the parent. Positions are canvas units
    // with y up, and a child's are relative to its anchor in the parent, so absolute places must
    // be added up.
    void BuildUi() {
        auto canvasObject = engine.CreateObject("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();

        auto panel = engine.CreateObject("Panel", canvasObject.Get());
        // Covers x 10 to 200 and y 10 to 150 on the canvas.
        AddRect(*panel, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {190, 140});
        panel->AddComponent<UiImage>().SetColor(kPanel);

        // A ring filled a quarter, clockwise from the top: its upper-right quarter only.
        auto ring = engine.CreateObject("Radial", panel.Get());
        // Hangs from the panel's top left corner at (10, 150), so it covers x 20 to 80 and y 80 to
        // 140 with its centre at (50, 110).
        AddRect(*ring, {0, 1}, {0, 1}, {0, 1}, {10, -10}, {60, 60});
        auto& image = ring->AddComponent<UiImage>();
        image.SetSprite(RenderSprite(60, 60, [](ShapePainter& p) {
            p.Ring({30, 30}, 29, 18, {Color::White()});
        }));
        // The sprite is painted white so that this tint alone decides the colour on screen.
        image.SetColor(kRing);
        image.SetType(ImageType::Filled);
        image.SetFillMethod(FillMethod::Radial360);
        image.SetFillOrigin(FillOrigin::Top);
        image.SetFillAmount(0.25f);
        radial = Ref<UiImage>(&image);

        auto label = engine.CreateObject("Label", panel.Get());
        // Covers x 90 to 190 and y 110 to 140, the area in which the first test counts white
        // pixels.
        AddRect(*label, {0, 1}, {0, 1}, {0, 1}, {80, -10}, {100, 30});
        auto& text = label->AddComponent<UiText>();
        text.SetText("<color=#ffffff>Hello</color>");
        text.SetFontSize(18);

        auto button = engine.CreateObject("Button", panel.Get());
        // Covers x 20 to 80 and y 20 to 50, so the tests tap it at (40, 35).
        AddRect(*button, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {60, 30});
        button->AddComponent<UiImage>().SetColor(kGreen);
        button->AddComponent<Button>().OnClick.Subscribe([this] { ++clicks; });

        // A scroll list: a 60 high viewport over six 30 high rows laid out by a vertical group.
        auto view = engine.CreateObject("Scroll", panel.Get());
        AddRect(*view, {0, 0}, {0, 0}, {0, 0}, {120, 10}, {60, 60});
        view->AddComponent<UiImage>().SetColor(Color::Black());
        // Rows reach below the viewport, which ends at y 20; the mask keeps them from being drawn
        // there.
        view->AddComponent<RectMask>();
        auto& sr = view->AddComponent<ScrollRect>();
        sr.horizontal = false;
        scroll = Ref<ScrollRect>(&sr);
        scrollContent = engine.CreateObject("Content", view.Get());
        // Anchored along the viewport's whole top edge, so a width of 0 here means as wide as the
        // viewport. The height starts at 0 and is filled in by the layout: six rows of 30 make
        // 180.
        auto& contentRect = AddRect(*scrollContent, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0});
        auto& layout = scrollContent->AddComponent<VerticalLayoutGroup>();
        layout.controlChildWidth = true;
        layout.fitContent = true;
        sr.SetContent(&contentRect);
        // Alternating colours let one pixel tell neighbouring rows apart. All start at the same
        // place; the layout group stacks them from the top.
        for (int i = 0; i < 6; ++i) {
            auto row = engine.CreateObject("Row" + std::to_string(i), scrollContent.Get());
            AddRect(*row, {0, 1}, {0, 1}, {0.5f, 0.5f}, {}, {60, 30});
            row->AddComponent<UiImage>().SetColor(i % 2 == 0 ? kItemA : kItemB);
        }
    }

    // Returns what the last step drew, so a test must step first and take a new image after each
    // later step.
    Image Frame() { return presentation.Renderer().ReadPixels(); }
    // UI canvas units (y up) to pixels.
    static Rgba8 Ui(const Image& f, int x, int y) { return f.At(x, kH - 1 - y); }
    // World units to pixels for the test camera.
    static Rgba8 World(const Image& f, float x, float y) {
        // World point (1, 1) becomes pixel (300, 50): right of the centre by 100 and above it by
        // 100.
        return f.At(static_cast<int>(kW / 2 + x * 100), static_cast<int>(kH / 2 - y * 100));
    }
};

TEST_F(PresentationSceneTest, FirstFrameDrawsEverythingWhereExpected) {
    turretAnimator->Play("Weapon", 0, 0.25f);  // frame 9 of 36: the barrel points up
    runner.Step();
    Image f = Frame();
    // Saved before the pixel checks, so the picture can be looked at even when one of them fails.
    ASSERT_EQ(f.SavePng(::testing::TempDir() + "/presentation_scene.png"), "");

    EXPECT_TRUE(Near(World(f, 0, -1.4f), kBackground)) << "background";
    EXPECT_TRUE(Near(World(f, -1.6f, 1.0f), kRed)) << "red alone";
    EXPECT_TRUE(Near(World(f, -1.35f, 1.0f), kBlue)) << "order 1 over order 0";
    EXPECT_TRUE(Near(World(f, -1.15f, 1.0f), kGreen)) << "equal order: later in the hierarchy on top";

    // 17 pixels above the centre lies beyond the turret's 10 pixel body and within the 22 pixel
    // barrel. The same distance to the right must be empty.
    EXPECT_TRUE(Near(World(f, 0, 1.17f), kYellow)) << "barrel up";
    EXPECT_TRUE(Near(World(f, 0.17f, 1.0f), kBackground)) << "not to the right";
    EXPECT_TRUE(Near(World(f, 1.0f, 1.0f), kRed)) << "flip-book frame 0";

    int white = 0;
    // Samples 61 by 61 points, one pixel apart, up to 0.3 units from the emitter; the comparison
    // adds 1 for each white one.
    for (int y = -30; y <= 30; ++y)
        for (int x = -30; x <= 30; ++x)
            white += Near(World(f, 1.3f + x / 100.0f, -1.0f + y / 100.0f), Color::White(), 30);
    EXPECT_GT(white, 30) << "burst particles";

    EXPECT_TRUE(Near(Ui(f, 195, 100), kPanel)) << "panel";
    // Ring centre (50, 110) in canvas units; radius ~24 along the diagonals.
    EXPECT_TRUE(Near(Ui(f, 50 + 17, 110 + 17), kRing)) << "radial fill, upper right";
    // 17 steps along both axes is about 24 pixels from the centre, between the ring's inner radius
    // 18 and outer radius 29. Each sample would thus hit the ring if its quarter were filled.
    EXPECT_TRUE(Near(Ui(f, 50 - 17, 110 + 17), kPanel)) << "radial fill leaves the upper left";
    EXPECT_TRUE(Near(Ui(f, 50 + 17, 110 - 17), kPanel)) << "and the lower right";
    int ink = 0;
    for (int y = 110; y < 140; ++y)
        for (int x = 90; x < 190; ++x)
            ink += Near(Ui(f, x, y), Color::White(), 40);
    EXPECT_GT(ink, 40) << "text present";
    EXPECT_TRUE(Near(Ui(f, 40, 35), kGreen)) << "button";
    // The list: the first row fills the viewport's top 30 units, the second the next 30, the rest is clipped.
    EXPECT_TRUE(Near(Ui(f, 150, 60), kItemA)) << "row 0";
    EXPECT_TRUE(Near(Ui(f, 150, 30), kItemB)) << "row 1";
    // Unclipped, the third row would cover y -10 to 20 and show here. The point is also below the
    // panel, so the background is expected.
    EXPECT_TRUE(Near(Ui(f, 150, 5), kBackground)) << "rows below the viewport are clipped";
    EXPECT_NEAR(scrollContent->GetComponent<RectTransform>()->Size().y, 180, 0.01f)
        << "content fits its rows";
}

TEST_F(PresentationSceneTest, ClickingTheButtonThroughTheEventSystemRunsItsHandler) {
    runner.Step();
    Input& input = presentation.GetInput();
    // Pointer positions count y from the top, so canvas y 35 becomes 265. onPanel lies outside the
    // button, over the label's area.
    const Vec2 onButton{40, static_cast<float>(kH - 35)}, onPanel{150, static_cast<float>(kH - 120)};
    // Press and release both arrive before the next step, so the press must not be lost when the
    // pointer is already up again.
    input.PointerDown(0, onButton);  // a tap within one frame
    input.PointerUp(0, onButton);
    runner.Step();
    EXPECT_EQ(clicks, 1);
    runner.Step();
    EXPECT_EQ(clicks, 1) << "one click per tap";
    input.PointerDown(0, onButton);  // pressed on the button, released on the panel: no click
    runner.Step();
    // The pointer moves away and is released within one frame; the click must be judged by where
    // the release happens as well as by the press.
    input.PointerMove(0, onPanel);
    input.PointerUp(0, onPanel);
    runner.Step();
    EXPECT_EQ(clicks, 1);
    input.PointerDown(0, onButton);  // pressed and released over the button across frames
    runner.Step();
    input.PointerUp(0, onButton);
    runner.Step();
    EXPECT_EQ(clicks, 2);
    // Button and panel overlap here and the child wins. The last point has no UI under it and
    // gives null.
    EXPECT_EQ(presentation.Events().RaycastTop({40, static_cast<float>(kH - 35)})->Name(), "Button");
    EXPECT_EQ(presentation.Events().RaycastTop({195, static_cast<float>(kH - 100)})->Name(), "Panel");
    EXPECT_EQ(presentation.Events().RaycastTop({390, 10}), nullptr);
}

TEST_F(PresentationSceneTest, AClickOnAnInteractableControlIsAnnouncedBeforeItsOwnHandler) {
    runner.Step();
    std::vector<std::string> announced;
    int clicksBefore = -1;
    // Notes the click count at the moment of the announcement. It starts at -1, so a 0 proves both
    // that the announcement came and that the button's handler had not yet run.
    ControlClicked(presentation).Subscribe([&](GameObject& control) {
        announced.push_back(control.Name());
        clicksBefore = clicks;
    });
    Input& input = presentation.GetInput();
    // One tap is a press and a release in the same frame, followed by the step that handles them.
    auto tap = [&](Vec2 at) {
        input.PointerDown(0, at);
        input.PointerUp(0, at);
        runner.Step();
    };
    const Vec2 onButton{40, static_cast<float>(kH - 35)}, onPanel{150, static_cast<float>(kH - 120)};
    tap(onButton);
    EXPECT_EQ(announced, std::vector<std::string>{"Button"});
    EXPECT_EQ(clicksBefore, 0) << "announced before the button's own handler ran";
    EXPECT_EQ(clicks, 1);
    tap(onPanel);
    EXPECT_EQ(announced.size(), 1u) << "not a control";
    Button* button = presentation.Events().RaycastTop(onButton)->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // From here the tap must neither be announced nor reach the handler, so both counts stay at 1.
    button->SetInteractable(false);
    tap(onButton);
    EXPECT_EQ(announced.size(), 1u) << "a disabled button takes no click";
    EXPECT_EQ(clicks, 1);
}

TEST_F(PresentationSceneTest, SteppingTheClockMovesTheTweenAndTheAnimators) {
    runner.Step();
    // Half a second brings the one second tween, the flip-book and the particles to the middle of
    // their run. The 0.02 tolerances leave room for the time of a single step.
    runner.RunFor(0.5);
    Image f = Frame();
    EXPECT_NEAR(mover->GetTransform().Position().x, 0.5f, 0.02f);
    EXPECT_TRUE(Near(World(f, 0.5f, 0), kYellow)) << "tweened sprite halfway";
    EXPECT_TRUE(Near(World(f, 0.0f, 0), kBackground)) << "no longer at the start";
    AnimatorStateInfo info = flipAnimator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Cycle"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 0.02f);
    // Half of four frames is frame 2, counted from 0, which is blue.
    EXPECT_TRUE(Near(World(f, 1.0f, 1.0f), kBlue)) << "flip-book frame 2 at half time";
    EXPECT_EQ(burst->GetComponent<ParticleSystem>()->ParticleCount(), 30u);

    flipAnimator->SetTrigger("Stop");
    // Brings the run to at least 1.1 s, past the one second of the tween and of the particles'
    // life, and lets the animator act on the trigger.
    runner.RunFor(0.6);
    f = Frame();
    EXPECT_TRUE(flipAnimator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));
    EXPECT_TRUE(Near(World(f, 1.0f, 1.0f), kYellow)) << "the trigger moved the flip-book to Idle";
    // The tight tolerance requires the tween to end on its target, although the last step goes
    // past its end time.
    EXPECT_NEAR(mover->GetTransform().Position().x, 1.0f, 1e-5f) << "tween completed and stays";
    EXPECT_EQ(burst->GetComponent<ParticleSystem>()->ParticleCount(), 0u) << "particles died";
    EXPECT_TRUE(Ref<ParticleSystem>(burst->GetComponent<ParticleSystem>()))
        << "a handle to a particle system with no particles left still names it";
    // A finished tween must leave the list of active ones.
    EXPECT_EQ(presentation.Tweens().ActiveCount(), 0u);

    // Scrubbing the turret: three quarters round points the barrel down.
    turretAnimator->Play("Weapon", 0, 0.75f);
    // 0.75 times 36 is frame 27, three quarters of a turn. The sample at 0.83 lies 17 pixels below
    // the turret's centre, mirroring the barrel check of the first test.
    runner.Step();
    f = Frame();
    EXPECT_TRUE(Near(World(f, 0, 0.83f), kYellow)) << "barrel down";
}

}  // namespace
}  // namespace Korvane::Engine
