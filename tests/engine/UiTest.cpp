/*
 * Drives the UI as a player would, with pointer, key and text input, and checks layout, drawing
 * and events. Tests build rectangles under the root canvas, step the runner so that layout and
 * input take effect, then read component state, ask for the topmost object at a point, or sample
 * pixels of a rendered frame. Input is queued on the Input object and handled by the next step, so
 * each press, move or release needs a step before its result is checked. Canvas positions count y
 * upwards while images and pointers count it downwards, and the fixture's helpers convert between
 * the two.
 */
#include <limits>
#include <vector>

#include "PresentationTestSupport.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiParticles.h"

namespace Korvane::Engine {
namespace {

using Testing::Near;
using Testing::PresentationTest;

class UiTest : public PresentationTest {
protected:
    // Canvas units equal pixels; y grows up from the bottom of the 200 x 100 output.
    Rgba8 At(const Image& f, int x, int y) { return f.At(x, kH - 1 - y); }
    // Flips y for pointer input: canvas height 25 becomes 75 on the 100 high output. Nothing more
    // is subtracted, unlike for a pixel row, because this is a point and not an index.
    Vec2 Screen(float x, float y) { return {x, kH - y}; }
    // The image is a plain coloured rectangle with its lower left corner at pos. It also catches
    // raycasts unless told not to, so a later box can block an earlier one.
    UiImage& Box(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size, Color c) {
        auto& image = UiRect(name, parent, pos, size).AddComponent<UiImage>();
        image.SetColor(c);
        return image;
    }
};

TEST_F(UiTest, LayoutGroupsPlaceTheirChildren) {
    GameObject& row = UiRect("Row", Canvas0(), {10, 10}, {180, 40});
    auto& h = row.AddComponent<HorizontalLayoutGroup>();
    h.padding = {5, 5, 5, 5};
    h.spacing = 10;
    h.childAlignment = TextAlignment::MiddleCenter;
    for (int i = 0; i < 3; ++i)
        Box("Cell" + std::to_string(i), row, {}, {20, 20}, Color::Red());
    GameObject& grid = UiRect("Grid", Canvas0(), {0, 0}, {100, 0});
    auto& g = grid.AddComponent<GridLayoutGroup>();
    // Three columns fill the width of 100 exactly: 3 x 30 plus 2 x 5. Seven cells then need three
    // rows, and fitContent grows the height from 0 to 34.
    g.cellSize = {30, 10};
    g.spacing = {5, 2};
    g.fitContent = true;
    for (int i = 0; i < 7; ++i)
        Box("G" + std::to_string(i), grid, {}, {1, 1}, Color::Blue());
    // The groups place their children during the step, so positions are only read after it.
    runner.Step();
    // Three 20-wide cells with 10 of spacing: 80 wide, centred in 180: x from 60 to 140 inside the row.
    auto pos = [](GameObject& o) { return o.GetTransform().Position(); };
    // Padding leaves 170 of the row's 180, and the cells with their gaps take 80, so 45 remains on
    // either side.
    EXPECT_NEAR(pos(row.ChildAt(0)).x, 10 + 5 + 45, 0.01f) << "left edge of the first cell (pivot 0, 0)";
    EXPECT_NEAR(pos(row.ChildAt(1)).x - pos(row.ChildAt(0)).x, 30, 0.01f);
    EXPECT_NEAR(pos(row.ChildAt(0)).y, 10 + 10, 0.01f)
        << "vertically centred: bottom edge 5 above the padding";
    EXPECT_EQ(g.Columns(*grid.GetComponent<RectTransform>()), 3);
    EXPECT_NEAR(grid.GetComponent<RectTransform>()->Size().y, 3 * 10 + 2 * 2, 0.01f) << "fits three rows";
    // The step between columns is 30 + 5 = 35 and between rows 10 + 2 = 12. Rows run downwards, so
    // the fourth cell has the smaller y.
    Vec3 first = pos(grid.ChildAt(0)), fourth = pos(grid.ChildAt(3)), second = pos(grid.ChildAt(1));
    EXPECT_NEAR(second.x - first.x, 35, 0.01f);
    EXPECT_NEAR(first.y - fourth.y, 12, 0.01f) << "the fourth cell starts the second row";
}

TEST_F(UiTest, CanvasGroupsFadeGateInputAndLetRaycastsThrough) {
    // Both boxes cover the tapped point, and Front is created later, so it lies on top and takes
    // the tap first.
    auto& back = Box("Back", Canvas0(), {0, 0}, {100, 100}, Color::Blue());
    auto& back_button = back.GetGameObject().AddComponent<Button>();
    int backClicks = 0, frontClicks = 0;
    back_button.OnClick.Subscribe([&] { ++backClicks; });
    auto& front = Box("Front", Canvas0(), {0, 0}, {50, 50}, Color::White());
    auto& frontButton = front.GetGameObject().AddComponent<Button>();
    frontButton.OnClick.Subscribe([&] { ++frontClicks; });
    frontButton.disabledTint = Color::White();  // only the group's alpha shows
    auto& group = front.GetGameObject().AddComponent<CanvasGroup>();

    Tap(Screen(25, 25));
    EXPECT_EQ(frontClicks, 1);
    group.SetAlpha(0.5f);
    // Interactable and blocking are separate switches: with the first off, the button ignores the
    // tap, yet the tap still stops at it. Only SetBlocksRaycasts(false) lets it fall through.
    group.SetInteractable(false);
    Tap(Screen(25, 25));
    EXPECT_EQ(frontClicks, 1) << "not interactable";
    EXPECT_EQ(backClicks, 0) << "but it still blocks";
    Image f = Frame();
    // Half of white plus half of blue gives 0.5, 0.5 and 1.
    EXPECT_TRUE(Near(At(f, 25, 25), {0.5f, 0.5f, 1, 1}, 6)) << "half transparent white over blue";
    group.SetBlocksRaycasts(false);
    Tap(Screen(25, 25));
    EXPECT_EQ(backClicks, 1) << "the tap reaches the graphic below";
}

// A catcher shrunk to nothing over a button (a tap pointer that leaves the button to the player)
// takes no tap, not even the one point it stands on.
TEST_F(UiTest, AnEmptyRectangleTakesNoTap) {
    auto& button =
        Box("Button", Canvas0(), {0, 0}, {100, 100}, Color::Blue()).GetGameObject().AddComponent<Button>();
    int clicks = 0;
    button.OnClick.Subscribe([&] { ++clicks; });
    auto& catcher = Box("Catcher", Canvas0(), {50, 50}, {0, 0}, Color::White());
    runner.Step();
    const Vec2 centre = Screen(50, 50);
    EXPECT_EQ(presentation.Events().RaycastTop(centre)->Name(), "Button");
    Tap(centre);
    EXPECT_EQ(clicks, 1);
    // The box grows from its lower left corner to span 50 to 60, so the tapped point now lies on
    // its edge, and the edge counts as inside.
    catcher.GetGameObject().GetComponent<RectTransform>()->SetSizeDelta({10, 10});
    runner.Step();
    EXPECT_EQ(presentation.Events().RaycastTop(centre)->Name(), "Catcher") << "grown, it takes the tap";
}

TEST_F(UiTest, NestedCanvasOverridingSortingDrawsOnItsOwnOrder) {
    GameObject& a = UiRect("A", Canvas0(), {0, 0}, {100, 100});
    auto& ca = a.AddComponent<Canvas>();
    ca.SetOverrideSorting(true);
    ca.SetSortingOrder(5);
    Box("RedInA", a, {0, 0}, {100, 100}, Color::Red());
    // As the later sibling, this box would cover the red one under plain hierarchy order. Red on
    // top therefore shows that the nested canvas sorts by its own number.
    Box("GreenAfterA", Canvas0(), {0, 0}, {100, 100}, Color::Green());
    runner.Step();
    EXPECT_TRUE(Near(At(Frame(), 50, 50), Color::Red())) << "order 5 over the root canvas at 0";
    ca.SetSortingOrder(-1);
    runner.Step();
    EXPECT_TRUE(Near(At(Frame(), 50, 50), Color::Green()));
    ca.SetEnabled(false);  // hidden canvases draw nothing and catch nothing
    runner.Step();
    EXPECT_EQ(presentation.Events().RaycastTop(Screen(50, 50))->Name(), "GreenAfterA");
}

TEST_F(UiTest, ScrollViewDragsWithInertiaAndSpringsBack) {
    GameObject& view = UiRect("View", Canvas0(), {50, 20}, {60, 60});
    view.AddComponent<UiImage>().SetColor(Color::Black());
    view.AddComponent<RectMask>();
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.horizontal = false;
    auto content = engine.CreateObject("Content", &view);
    auto& rt = content->AddComponent<RectTransform>();
    // Anchors and pivot sit on the view's top edge, so the anchored y reads as the distance
    // scrolled: 0 at the top of the list, larger as the content moves up.
    rt.SetAnchors({0, 1}, {1, 1});
    rt.SetPivot({0.5f, 1});
    rt.SetSizeDelta({0, 0});
    auto& v = content->AddComponent<VerticalLayoutGroup>();
    // The content starts with no height and takes it from its items. Ten items of 30 make it far
    // taller than the 60 high view, which leaves room to scroll.
    v.fitContent = true;
    v.controlChildWidth = true;
    for (int i = 0; i < 10; ++i)
        Box("Item" + std::to_string(i), *content, {}, {60, 30}, i % 2 ? Color::Red() : Color::Green());
    scroll.SetContent(&rt);
    runner.Step();
    EXPECT_NEAR(scroll.NormalizedPosition().y, 1, 1e-4f) << "starts at the top";

    Input& in = presentation.GetInput();
    // The finger travels from 30 to 90, but the drag only begins at the first move, at 42. The
    // content follows the remaining 90 - 42 = 48.
    in.PointerDown(0, Screen(80, 30));
    runner.Step();
    for (int i = 1; i <= 5; ++i) {
        in.PointerMove(0, Screen(80, 30 + 12.0f * i));  // drag up: content scrolls down the list
        runner.Step();
    }
    float dragged = rt.AnchoredPosition().y;
    EXPECT_NEAR(dragged, 48, 1) << "follows the finger from where the drag began (12 px past the press)";
    in.PointerUp(0, Screen(80, 90));
    runner.Step();
    runner.RunFor(0.3);
    EXPECT_GT(rt.AnchoredPosition().y, dragged + 10) << "keeps moving after the release";
    runner.RunFor(3);
    EXPECT_NEAR(scroll.Velocity().y, 0, 1e-3f) << "and comes to rest";

    // Pulled past the top, it springs back.
    scroll.SetNormalizedPosition({0, 1});
    runner.Step();
    // The same gesture downwards: pressed at 70, dragging from 60 to 20. The list is already at
    // its top, so the 40 units of travel pull it out of range and are damped.
    in.PointerDown(0, Screen(80, 70));
    runner.Step();
    for (int i = 1; i <= 5; ++i) {
        in.PointerMove(0, Screen(80, 70 - 10.0f * i));
        runner.Step();
    }
    EXPECT_LT(rt.AnchoredPosition().y, 0) << "over-stretched";
    EXPECT_GT(rt.AnchoredPosition().y, -40) << "with rubber resistance (the finger moved 40)";
    in.PointerUp(0, Screen(80, 30));
    runner.Step();
    // Once released, the content has to return to its limit by itself, without further input.
    runner.RunFor(1.5);
    EXPECT_NEAR(rt.AnchoredPosition().y, 0, 0.5f);
    Image f = Frame();
    // The view spans y 20 to 80. Height 75 falls in the first item, which is green because its
    // index is even, and height 10 lies below the view, where the mask cuts off the rest of the
    // list.
    EXPECT_TRUE(Near(At(f, 80, 75), Color::Green())) << "first item at the top";
    EXPECT_TRUE(Near(At(f, 80, 10), Color::Black())) << "nothing drawn below the viewport";
}

TEST_F(UiTest, TwoFingersPressTwoButtonsAtOnce) {
    int left = 0, right = 0;
    Box("Left", Canvas0(), {0, 0}, {90, 100}, Color::Red())
        .GetGameObject()
        .AddComponent<Button>()
        .OnClick.Subscribe([&] { ++left; });
    Box("Right", Canvas0(), {110, 0}, {90, 100}, Color::Blue())
        .GetGameObject()
        .AddComponent<Button>()
        .OnClick.Subscribe([&] { ++right; });
    Input& in = presentation.GetInput();
    // Each pointer id carries its own press, and a click is raised on release. Lifting finger 2
    // must therefore click Right without ending or completing the press finger 1 holds on Left.
    in.PointerDown(1, Screen(40, 50));
    in.PointerDown(2, Screen(150, 50));
    runner.Step();
    EXPECT_EQ(in.TouchCount(), 2);
    in.PointerUp(2, Screen(150, 50));
    runner.Step();
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0) << "the first finger is still down";
    in.PointerUp(1, Screen(40, 50));
    runner.Step();
    EXPECT_EQ(left, 1);
}

TEST_F(UiTest, WorldSpaceCanvasSortsAmongSprites) {
    auto sprite = engine.CreateObject("Sprite");
    sprite->AddComponent<SpriteRenderer>(Square(60, Color::Red())).SetSortingOrder(2);
    auto world = engine.CreateObject("WorldCanvas");
    world->GetTransform().SetLocalScale({0.01f, 0.01f, 1});  // 100 canvas units per world unit
    auto& rt = world->AddComponent<RectTransform>();
    // 40 units at a scale of 0.01 make the canvas 0.4 wide in the world, reaching 0.2 to each side
    // of the centre. The sprite reaches 0.3, so a sample at 0.25 meets the sprite alone and one at
    // 0.35 meets neither.
    rt.SetSizeDelta({40, 40});
    auto& canvas = world->AddComponent<Canvas>();
    canvas.SetRenderMode(CanvasRenderMode::WorldSpace);
    canvas.SetSortingOrder(1);
    auto bar = engine.CreateObject("Bar", world.Get());
    bar->AddComponent<RectTransform>().Stretch();
    bar->AddComponent<UiImage>().SetColor(Color::Green());
    runner.Step();
    EXPECT_TRUE(Near(WorldPixel(Frame(), 0, 0), Color::Red())) << "order 1 under the sprite's 2";
    EXPECT_TRUE(Near(WorldPixel(Frame(), 0.35f, 0), Color::Black())) << "beyond the 0.6 wide sprite";
    canvas.SetSortingOrder(3);
    runner.Step();
    EXPECT_TRUE(Near(WorldPixel(Frame(), 0, 0), Color::Green())) << "now over it";
    EXPECT_TRUE(Near(WorldPixel(Frame(), 0.25f, 0), Color::Red())) << "the canvas is 0.4 units wide";
    // World canvases take part in the same raycast as the root canvas. The point is given in world
    // units and turned into a screen position by the camera, as a real pointer would arrive.
    EXPECT_EQ(presentation.Events().RaycastTop(camera->WorldToScreenPoint({0.1f, 0.1f, 0}))->Name(), "Bar");
}

TEST_F(UiTest, SliderFollowsAPressAndADragAcrossItsRectangle) {
    // A 100 px track from x 50 to 150 over a range of 0.5 to 1.5, with a fill and a handle.
    UiImage& track = Box("Track", Canvas0(), {50, 40}, {100, 20}, Color::Black());
    auto& slider = track.GetGameObject().AddComponent<Slider>();
    slider.minValue = 0.5f;
    slider.maxValue = 1.5f;
    UiImage& fill = Box("Fill", track.GetGameObject(), {0, 0}, {100, 20}, Color::Green());
    fill.SetType(ImageType::Filled);
    // The fill covers the whole track, so it is taken out of raycasts to leave the track, which
    // carries the slider, as the graphic that a press hits.
    fill.SetRaycastTarget(false);
    GameObject& handle = UiRect("Handle", track.GetGameObject(), {0, 0}, {6, 20});
    slider.SetFillImage(&fill);
    slider.SetHandle(handle.GetComponent<RectTransform>());
    std::vector<float> seen;
    slider.OnValueChanged.Subscribe([&](float v) { seen.push_back(v); });

    // The call skips the event but still updates the visuals: 1.0 is halfway between 0.5 and 1.5,
    // so the fill shows 0.5.
    slider.SetValueWithoutNotify(1.0f);
    EXPECT_TRUE(seen.empty()) << "a shown value raises nothing";
    EXPECT_NEAR(fill.FillAmount(), 0.5f, 1e-5f);

    Input& in = presentation.GetInput();
    // The press is 25 px into the 100 px track, so the value is 0.5 + 0.25 = 0.75. The drag below
    // ends at x 135, 85 px in, which gives 1.35.
    in.PointerDown(0, Screen(75, 50));  // a quarter along
    runner.Step();
    EXPECT_NEAR(slider.Value(), 0.75f, 0.02f) << "the press sets the value";
    for (int i = 1; i <= 4; ++i) {
        in.PointerMove(0, Screen(75 + 15.0f * i, 50));
        runner.Step();
    }
    EXPECT_NEAR(slider.Value(), 1.35f, 0.02f) << "the drag follows the pointer";
    // The slider that took the press keeps the pointer after it leaves the rectangle. Only x
    // counts here, and it is held to the track's end.
    in.PointerMove(0, Screen(190, 80));  // past the right end and off the track
    runner.Step();
    EXPECT_FLOAT_EQ(slider.Value(), 1.5f) << "held at the end of the range";
    in.PointerUp(0, Screen(190, 80));
    runner.Step();
    EXPECT_FLOAT_EQ(fill.FillAmount(), 1.0f);
    EXPECT_FLOAT_EQ(handle.GetComponent<RectTransform>()->AnchorMin().x, 1.0f) << "the handle at the end";
    ASSERT_FALSE(seen.empty());
    EXPECT_FLOAT_EQ(seen.back(), 1.5f);

    // Switched off, it takes no press.
    slider.SetInteractable(false);
    const std::size_t events = seen.size();
    // If taken, this press 10 px into the track would move the value to 0.6 and add an event.
    Tap(Screen(60, 50));
    EXPECT_FLOAT_EQ(slider.Value(), 1.5f);
    EXPECT_EQ(seen.size(), events);
    // NaN compares false with both limits, so a plain clamp would let it through and it needs a
    // case of its own. The call also shows that code can still set a slider that is closed to the
    // player.
    slider.SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider.Value(), 0.5f) << "a value that is no number goes to the low end";
}

TEST_F(UiTest, ParticlesOfAUiObjectDrawInsideItsCanvasAboveWhatCameBefore) {
    Box("Cover", Canvas0(), {0, 0}, {200, 100}, Color::Black());  // a full-output screen
    GameObject& effect = UiRect("Effect", Canvas0(), {140, 40}, {20, 20});
    auto& particles = effect.AddComponent<ParticleSystem>();
    ParticleSystem::Settings& main = particles.Main();
    // Local space ties the particle to the object and measures it in canvas units. With no speed
    // and a 10 s lifetime, it stays at the pivot throughout the test.
    main.worldSpace = false;
    main.startSpeed = 0;
    main.startSize = 12;
    main.startLifetime = 10;
    main.startColor = main.endColor = Color::Red();
    effect.AddComponent<UiParticles>();
    particles.Emit(1);
    runner.Step();
    Image f = Frame();
    // The object's pivot is its lower left corner: the particle sits there, 12 units wide.
    EXPECT_TRUE(Near(At(f, 140, 40), Color::Red())) << "drawn over the cover";
    // A size of 12 around (140, 40) reaches 146 and 46, so (150, 50) is just outside, although it
    // is the middle of the object's own rectangle.
    EXPECT_TRUE(Near(At(f, 150, 50), Color::Black())) << "and no bigger than its size";
    EXPECT_TRUE(Near(At(f, 60, 40), Color::Black()));
    EXPECT_FALSE(effect.GetComponent<UiParticles>()->RaycastTarget()) << "taps go through";

    particles.Clear();
    runner.Step();
    EXPECT_TRUE(Near(At(Frame(), 140, 40), Color::Black())) << "gone with its particles";
}

TEST_F(UiTest, TogglesAndTheirGroup) {
    auto& group = Canvas0().AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    for (int i = 0; i < 3; ++i) {
        // The toggles start at x 0, 40 and 80 and are 30 wide, so taps at 15 and 55 hit the first
        // and the second.
        GameObject& o = UiRect("T" + std::to_string(i), Canvas0(), {i * 40.0f, 0}, {30, 30});
        o.AddComponent<UiImage>();
        auto& check = UiRect("Check", o, {5, 5}, {20, 20}).AddComponent<UiImage>();
        auto& t = o.AddComponent<Toggle>();
        t.SetCheckGraphic(&check);
        group.Add(t);
        toggles.push_back(&t);
    }
    std::vector<bool> changes;
    // Only the second toggle is watched. Its first tap reports true; the second tap is refused by
    // the group, so nothing changes and no event follows.
    toggles[1]->OnValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
    Tap(Screen(15, 15));
    EXPECT_TRUE(toggles[0]->IsOn());
    Tap(Screen(55, 15));
    EXPECT_TRUE(toggles[1]->IsOn());
    EXPECT_FALSE(toggles[0]->IsOn()) << "one at a time";
    Tap(Screen(55, 15));
    EXPECT_TRUE(toggles[1]->IsOn()) << "the group keeps one on";
    EXPECT_EQ(changes, (std::vector<bool>{true}));
    EXPECT_FALSE(toggles[0]->GetGameObject().ChildAt(0).GetComponent<UiImage>()->Enabled()) << "check hidden";
}

TEST_F(UiTest, InputFieldTakesTypedTextWhileFocused) {
    GameObject& o = UiRect("Name", Canvas0(), {0, 0}, {150, 30});
    o.AddComponent<UiImage>();
    auto& text = UiRect("Text", o, {0, 0}, {150, 30}).AddComponent<UiText>();
    auto& field = o.AddComponent<InputField>();
    field.SetTextComponent(&text);
    field.characterLimit = 6;
    std::string ended;
    field.OnEndEdit.Subscribe([&](const std::string& s) { ended = s; });
    Input& in = presentation.GetInput();
    // Text typed while no field has focus is dropped, not saved up: it must not appear after the
    // tap below gives focus.
    in.TextInput("ignored");
    runner.Step();
    EXPECT_EQ(field.Text(), "") << "not focused yet";
    Tap(Screen(20, 15));
    EXPECT_TRUE(field.IsFocused());
    in.TextInput("Cap\xc3\xa9");  // "Capé"
    runner.Step();
    EXPECT_EQ(field.Text(), "Cap\xc3\xa9");
    // The last character takes two bytes in UTF-8. Removing a single byte would leave broken text
    // behind.
    in.KeyDown(Key::Backspace);
    runner.Step();
    EXPECT_EQ(field.Text(), "Cap") << "a whole character is removed";
    in.KeyUp(Key::Backspace);
    // "Cap" plus five characters would make eight. The field takes as many as fit within six and
    // drops the rest, rather than refusing the whole input.
    in.TextInput("tain!");
    runner.Step();
    EXPECT_EQ(field.Text(), "Captai") << "character limit";
    // Return gives up focus and raises OnEndEdit with the final text.
    in.KeyDown(Key::Return);
    runner.Step();
    EXPECT_FALSE(field.IsFocused());
    EXPECT_EQ(ended, "Captai");
}

TEST_F(UiTest, LocalizedLabelsFollowTheLanguage) {
    ASSERT_EQ(presentation.Texts().LoadTable(R"({"code":"en","terms":{"UI/Level":"Level {LEVEL}"}})"), "");
    ASSERT_EQ(presentation.Texts().LoadTable(R"({"code":"de","terms":{"UI/Level":"Stufe {LEVEL}"}})"), "");
    presentation.Texts().SetLanguage("en");
    GameObject& o = UiRect("Label", Canvas0(), {0, 0}, {100, 30});
    auto& text = o.AddComponent<UiText>();
    auto& label = o.AddComponent<LocalizedLabel>();
    label.SetTerm("UI/Level");
    label.SetParam("LEVEL", "3");
    EXPECT_EQ(text.Text(), "Level 3");
    // Passing false stores the parameter but leaves the shown text alone. The next refresh, here
    // caused by the language change, picks up the 4 along with the German wording.
    label.SetParam("LEVEL", "4", false);
    EXPECT_EQ(text.Text(), "Level 3") << "refreshed later";
    presentation.Texts().SetLanguage("de");
    EXPECT_EQ(text.Text(), "Stufe 4");
    // While inactive, the label misses the change back to English and keeps the text it last
    // showed.
    o.SetActive(false);
    presentation.Texts().SetLanguage("en");
    EXPECT_EQ(text.Text(), "Stufe 4") << "an inactive label does not listen";
}

}  // namespace
}  // namespace Korvane::Engine

namespace Korvane::Engine {
namespace {

class SlicedImageTest : public Testing::PresentationTest {
protected:
    Rgba8 At(const Image& f, int x, int y) { return f.At(x, kH - 1 - y); }
};

TEST_F(SlicedImageTest, CornersKeepTheirSizeAndTheFillShowsAShare) {
    // A 30 x 30 frame: a 10 pixel red border around a green centre.
    auto frame = std::make_shared<Sprite>(*RenderSprite(30, 30, [](ShapePainter& p) {
        p.RoundedRect({0, 0, 30, 30}, 0, {Color::Red()});
        p.RoundedRect({10, 10, 10, 10}, 0, {Color::Green()});
    }));
    // The borders mark the 10 px strips on each side that keep their size when the sprite is drawn
    // sliced; only the part between them stretches.
    frame->borderLeft = frame->borderRight = frame->borderTop = frame->borderBottom = 10;
    // The bar covers x 10 to 190 and y 20 to 80. Its border strips are thus x 10 to 20, x 180 to
    // 190 and, at the top, y 70 to 80, which is where the samples are taken.
    auto& image = UiRect("Bar", Canvas0(), {10, 20}, {180, 60}).AddComponent<UiImage>();
    image.SetSprite(frame);
    image.SetType(ImageType::Sliced);
    runner.Step();
    Image f = Frame();
    EXPECT_TRUE(Testing::Near(At(f, 15, 50), Color::Red())) << "left border, 10 wide";
    EXPECT_TRUE(Testing::Near(At(f, 25, 50), Color::Green())) << "the centre stretches";
    EXPECT_TRUE(Testing::Near(At(f, 185, 50), Color::Red())) << "right border";
    EXPECT_TRUE(Testing::Near(At(f, 100, 75), Color::Red())) << "top border";
    image.SetFillMethod(FillMethod::Horizontal);
    // Half of the 180 width ends the fill at x 100, so 60 is still drawn and 130 is not.
    image.SetFillAmount(0.5f);
    runner.Step();
    f = Frame();
    EXPECT_TRUE(Testing::Near(At(f, 60, 50), Color::Green()));
    EXPECT_TRUE(Testing::Near(At(f, 130, 50), Color::Black())) << "beyond the filled half";
}

// A layout made for 400 x 200 on the 200 x 100 output: half a pixel per canvas unit, so a box at
// the layout's right half fills the output's right half and is tapped there.
TEST_F(UiTest, CanvasScalerFitsTheReferenceLayoutToTheOutput) {
    auto& scaler = Canvas0().AddComponent<CanvasScaler>();
    scaler.referenceResolution = {400, 200};
    int taps = 0;
    Box("Right", Canvas0(), {200, 0}, {200, 200}, Color::Blue())
        .GetGameObject()
        .AddComponent<Button>()
        .OnClick.Subscribe([&] { ++taps; });
    runner.Step();
    EXPECT_FLOAT_EQ(Canvas0().GetComponent<Canvas>()->ScaleFactor(), 0.5f);
    // These samples count y from the top without converting it, which makes no difference because
    // the box spans the full height.
    const Image frame = Frame();
    EXPECT_TRUE(Near(frame.At(150, 50), Color::Blue()));
    EXPECT_FALSE(Near(frame.At(50, 50), Color::Blue()));
    // Taps go through the same scale as drawing: the box starts at canvas x 200, which is output x
    // 100, so 50 misses it and 150 hits.
    Tap(Screen(50, 50));
    EXPECT_EQ(taps, 0);
    Tap(Screen(150, 50));
    EXPECT_EQ(taps, 1);

    struct Case {
        Vec2 reference;
        int width, height;
        float scale;
    };
    // The scale is the smaller of the width and height ratios, so the whole layout fits: at 640 x
    // 720, 640 / 960 wins over 720 / 540, and at 1920 x 540 the height ratio of 1 wins over 2. A
    // zero in the reference or the output gives 1, which avoids a division by zero or a layout
    // shrunk to nothing.
    for (const Case& c :
         {Case{{960, 540}, 1280, 720, 1280.0f / 960}, Case{{960, 540}, 640, 720, 640.0f / 960},
          Case{{960, 540}, 1920, 540, 1.0f}, Case{{0, 540}, 640, 360, 1.0f}, Case{{960, 540}, 0, 360, 1.0f}})
        EXPECT_FLOAT_EQ(CanvasScaler::FitScale(c.reference, c.width, c.height), c.scale);
}

}  // namespace
}  // namespace Korvane::Engine
