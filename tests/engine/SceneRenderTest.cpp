/*
 * Renders small scenes into an offscreen image and checks single pixels or whole frames. A test
 * places objects, steps the runner so that a frame is drawn, then reads it with Frame() and
 * samples it in world units through WorldPixel. At the fixture's camera size the view is 200 by
 * 100 pixels at 100 pixels a unit, so about one unit is visible to the left and right of the
 * centre and half a unit above and below. Changes to a component show only after another step, so
 * each new state needs its own step and its own frame.
 */
#include <fstream>
#include <optional>

#include "PresentationTestSupport.h"
#include "TempFolder.h"
#include "engine/render/FullResolutionLayers.h"
#include "engine/render/PictureFiles.h"

namespace Korvane::Engine {
namespace {

using Testing::Near;
using Testing::PresentationTest;

class SceneRenderTest : public PresentationTest {};

// Screen y grows downwards and world y upwards. The point (150, 25) is 50 pixels right of the
// centre and 25 above it, which at 100 pixels a unit is 0.5 and 0.25, added to the camera's (2,
// 1).
TEST_F(SceneRenderTest, CameraMapsScreenAndWorldBothWays) {
    camera->GetTransform().SetPosition({2, 1, -10});
    Vec3 w = camera->ScreenToWorldPoint({150, 25});  // right of and above the centre (100, 50)
    EXPECT_NEAR(w.x, 2.5f, 1e-4f);
    EXPECT_NEAR(w.y, 1.25f, 1e-4f);
    Vec2 s = camera->WorldToScreenPoint({2.5f, 1.25f, 0});
    EXPECT_NEAR(s.x, 150, 1e-3f);
    EXPECT_NEAR(s.y, 25, 1e-3f);
    // Size 1 makes the 100 pixel height cover two units, so the same 50 pixels to the right are
    // now a whole unit: 2 + 1 = 3.
    camera->SetOrthographicSize(1);  // zoomed out: 50 pixels per unit
    EXPECT_NEAR(camera->ScreenToWorldPoint({150, 25}).x, 3, 1e-4f);
}

TEST_F(SceneRenderTest, CameraShakeMovesTheViewThenSettles) {
    auto& shake = camera->GetGameObject().AddComponent<CameraShake>();
    shake.Shake(ShakeIntensity::Normal);
    runner.Step();
    Vec2 offset = camera->ShakeOffset();
    // The two axes are summed because either one may be near zero on a given frame.
    EXPECT_GT(std::fabs(offset.x) + std::fabs(offset.y), 0);
    EXPECT_LE(std::fabs(offset.x), 0.15f);
    runner.RunFor(0.5);
    EXPECT_FALSE(shake.IsShaking());
    // Compared exactly: the offset must return to zero, since any remainder would leave the view
    // displaced for good.
    EXPECT_EQ(camera->ShakeOffset(), (Vec2{0, 0}));
    auto second = engine.CreateObject("Other");
    second->AddComponent<CameraShake>();
    runner.Step();
    EXPECT_EQ(engine.FindObjectsOfType<CameraShake>().size(), 1u) << "a second shake removes itself";
}

TEST_F(SceneRenderTest, FlipTintAndMasks) {
    // A sprite half red (left) half blue (right), flipped, shows blue on the left.
    auto halves = RenderSprite(40, 20, [](ShapePainter& p) {
        p.RoundedRect({0, 0, 20, 20}, 0, {Color::Red()});
        p.RoundedRect({20, 0, 20, 20}, 0, {Color::Blue()});
    });
    auto o = engine.CreateObject("Halves");
    auto& sr = o->AddComponent<SpriteRenderer>(halves);
    sr.SetFlipX(true);
    sr.SetColor({1, 1, 1, 1});
    // The 40 pixel sprite spans 0.4 units around the centre, so the samples at -0.1 and 0.1 fall
    // in the middle of its two halves.
    runner.Step();
    EXPECT_TRUE(Near(WorldPixel(Frame(), -0.1f, 0), Color::Blue()));
    EXPECT_TRUE(Near(WorldPixel(Frame(), 0.1f, 0), Color::Red()));

    // A mask over the right half of the view: a sprite visible inside shows only there.
    auto maskObject = engine.CreateObject("Mask");
    maskObject->GetTransform().SetPosition({0.5f, 0, 0});
    // 100 pixels centred on x = 0.5 cover x from 0 to 1 and the full height of the view.
    maskObject->AddComponent<SpriteMask>(Square(100, Color::White()));
    auto inside = engine.CreateObject("Inside");
    // At 200 pixels the green sprite fills the view, so wherever it is absent the mask must have
    // removed it.
    auto& in = inside->AddComponent<SpriteRenderer>(Square(200, Color::Green()));
    in.SetMaskInteraction(MaskInteraction::VisibleInsideMask);
    in.SetSortingOrder(5);
    runner.Step();
    Image f = Frame();
    // Sampled at y = 0.3 because the two-coloured sprite from above is still in the scene and
    // reaches only 0.1 from the centre line.
    EXPECT_TRUE(Near(WorldPixel(f, 0.5f, 0.3f), Color::Green()));
    EXPECT_TRUE(Near(WorldPixel(f, -0.5f, 0.3f), Color::Black()));
    in.SetMaskInteraction(MaskInteraction::VisibleOutsideMask);
    runner.Step();
    f = Frame();
    EXPECT_TRUE(Near(WorldPixel(f, 0.5f, 0.3f), Color::Black()));
    EXPECT_TRUE(Near(WorldPixel(f, -0.5f, 0.3f), Color::Green()));
}

TEST_F(SceneRenderTest, MaterialsAreSharedUntilCopied) {
    auto grey = Material::Make(MaterialKind::GreyScale);
    auto a = engine.CreateObject("A");
    a->GetTransform().SetPosition({-0.5f, 0, 0});
    // This sprite uses the original material. A value set on that one would reach every sprite
    // that shares it, which is why the other sprite gets a clone.
    a->AddComponent<SpriteRenderer>(Square(20, Color::Red())).SetMaterial(grey);
    auto b = engine.CreateObject("B");
    b->GetTransform().SetPosition({0.5f, 0, 0});
    auto& bs = b->AddComponent<SpriteRenderer>(Square(20, Color::Red()));
    bs.SetMaterial(grey->Clone());
    bs.GetMaterial()->SetFloat("_Amount", 0);  // the copy only
    runner.Step();
    Image f = Frame();
    Rgba8 pa = WorldPixel(f, -0.5f, 0), pb = WorldPixel(f, 0.5f, 0);
    // The sprite is pure red, so equal red and green channels show that the effect was applied to
    // it.
    EXPECT_EQ(pa.r, pa.g) << "grey";
    EXPECT_TRUE(Near(pb, Color::Red())) << "the copy was switched off";
}

TEST_F(SceneRenderTest, LineRendererDrawsItsSegments) {
    auto o = engine.CreateObject("Beam");
    auto& line = o->AddComponent<LineRenderer>();
    // Two segments: one along y = 0, then one up from its right end at x = 0.8. With a width of
    // 0.1 each reaches 0.05 to either side, so (0.8, 0.3) lies on the second alone and (0, 0.2) on
    // neither.
    line.SetPositions({{-0.8f, 0, 0}, {0.8f, 0, 0}, {0.8f, 0.4f, 0}});
    line.SetWidth(0.1f, 0.1f);
    line.SetColors(Color::Red(), Color::Red());
    runner.Step();
    Image f = Frame();
    EXPECT_TRUE(Near(WorldPixel(f, 0, 0), Color::Red()));
    EXPECT_TRUE(Near(WorldPixel(f, 0.8f, 0.3f), Color::Red())) << "second segment";
    EXPECT_TRUE(Near(WorldPixel(f, 0, 0.2f), Color::Black()));
}

TEST_F(SceneRenderTest, ParticlesCanBeReadMovedAndCleared) {
    auto o = engine.CreateObject("Rain");
    auto& ps = o->AddComponent<ParticleSystem>();
    ps.Main().startSpeed = 0;
    ps.Main().startLifetime = 5;
    ps.Main().startSize = 0.2f;
    ps.Main().endColor = Color::White();
    ps.Emit(1);
    auto particles = ps.GetParticles();
    ASSERT_EQ(particles.size(), 1u);
    particles[0].position = {0.5f, 0.2f, 0};
    particles[0].velocity = {-1, 0, 0};  // steered, as a rain rocket is
    // The edited list has to be handed back; the simulation then goes on from the new position and
    // velocity.
    ps.SetParticles(particles);
    runner.RunFor(0.5);
    // Started at 0.5 and moving left at one unit a second, the particle is near 0 after half a
    // second. The margin allows for stepping in whole frames.
    EXPECT_NEAR(ps.GetParticles()[0].position.x, 0.0f, 0.03f);
    // Sampled where the particle reports itself to be, so a small error in timing does not affect
    // the colour check.
    EXPECT_TRUE(Near(WorldPixel(Frame(), ps.GetParticles()[0].position.x, 0.2f), Color::White(), 20));
    // Passing true also removes the living particles, whereas the plain Stop() further down only
    // ends emission.
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0u);
    // The emission cycle lasts one second and the run two, so without looping about half of the
    // expected particles would be missing.
    ps.Main().looping = true;
    ps.Main().rateOverTime = 10;
    ps.Main().duration = 1;
    ps.Play();
    runner.RunFor(2.0);
    // Ten a second for two seconds gives 20, and none has reached its five second lifetime yet.
    // The margin of 2 covers particles due right at a frame boundary.
    EXPECT_NEAR(static_cast<double>(ps.ParticleCount()), 20, 2) << "ten a second, each living five";
    ps.Stop();
    runner.RunFor(1.0);
    EXPECT_FALSE(ps.IsPlaying());
    // One second after the stop the oldest particle is about three seconds old, still short of its
    // five.
    EXPECT_GT(ps.ParticleCount(), 0u) << "stopping lets living particles play out";
}

TEST_F(SceneRenderTest, RenderScaleLowersTheInternalResolution) {
    auto o = engine.CreateObject("Block");
    o->AddComponent<SpriteRenderer>(Square(40, Color::Green()));
    presentation.SetRenderScale(0.5f);
    runner.Step();
    // The cast is unchecked and relies on the fixture having built its presentation on an
    // OffscreenRenderer.
    auto& out = static_cast<OffscreenRenderer&>(presentation.Renderer());
    EXPECT_EQ(out.Surface().Width(), kW / 2);
    Image f = Frame();
    EXPECT_EQ(f.Width(), kW) << "read back at output size";
    EXPECT_TRUE(Near(WorldPixel(f, 0, 0), Color::Green()));
    // The block reaches 0.2 from the centre, so 0.4 must still be background: a frame enlarged
    // wrongly from the half-size surface would put the block's edge elsewhere.
    EXPECT_TRUE(Near(WorldPixel(f, 0.4f, 0), Color::Black()));
}

TEST_F(SceneRenderTest, UnderAReducedRenderScaleTheWorldIsScaledAndTheScreenUiIsNot) {
    // A world sprite on the left, 13 pixel text and a one pixel line on a screen canvas at the right.
    auto block = engine.CreateObject("Block");
    block->GetTransform().SetPosition({-0.5f, 0, 0});
    // The odd size puts the edges on half pixels, from 29.5 to 70.5. A 40 pixel block would run
    // from 30 to 70, which at scale 0.5 falls on whole pixels again and might show no difference.
    block->AddComponent<SpriteRenderer>(Square(41, Color::Green()));
    auto& label = UiRect("Label", Canvas0(), {110, 40}, {80, 20}).AddComponent<UiText>();
    label.SetText("Harbor 13");
    label.SetFontSize(13);
    // A line one pixel wide at an odd column would cover half a pixel at scale 0.5, so any scaling
    // of the UI would show here.
    UiRect("Line", Canvas0(), {151, 10}, {1, 20}).AddComponent<UiImage>().SetColor(Color::White());
    runner.Step();
    // Taken before any scale is set, this is the reference that both reduced scales are compared
    // with.
    const Image sharp = Frame();
    for (float scale : {0.75f, 0.5f}) {
        presentation.SetRenderScale(scale);
        runner.Step();
        const Image f = Frame();
        ASSERT_EQ(f.Width(), kW);
        // The frame is split at column 100, the centre. The block ends near column 70 and the
        // label and line begin at 110, so a differing pixel can be counted by its side alone.
        int uiDiffers = 0, worldDiffers = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                (x >= 100 ? uiDiffers : worldDiffers) += f.At(x, y) == sharp.At(x, y) ? 0 : 1;
        EXPECT_EQ(uiDiffers, 0) << "the screen UI is drawn at full resolution at scale " << scale;
        EXPECT_GT(worldDiffers, 0) << "the world's edges come from the smaller surface at scale " << scale;
        EXPECT_TRUE(Near(WorldPixel(f, -0.5f, 0), Color::Green()));
    }
}

// A world layer marked full-resolution (the battle hand's) is drawn like the screen UI: under a
// reduced render scale its sprites and world-space canvas text are what they were at scale 1,
// while the rest of the world comes from the smaller surface; and it is drawn over the rest.
TEST_F(SceneRenderTest, AFullResolutionLayerOfTheWorldStaysSharpUnderAReducedRenderScale) {
    presentation.Layers().Add("Front");
    FullResolutionLayers::Mark("Front");
    auto block = engine.CreateObject("Block");
    block->GetTransform().SetPosition({-0.5f, 0, 0});
    block->AddComponent<SpriteRenderer>(Square(41, Color::Green()));
    auto card = engine.CreateObject("Card");
    card->GetTransform().SetPosition({0.5f, 0, 0});
    auto& face = card->AddComponent<SpriteRenderer>(Square(41, Color::White()));
    face.SetSortingLayer("Front");
    auto text = engine.CreateObject("Text", card.Get());
    // At this scale the 40 by 20 canvas measures 0.4 by 0.2 units, or 40 by 20 pixels on screen,
    // which fits within the card.
    text->GetTransform().SetLocalScale({0.01f, 0.01f, 1});
    text->AddComponent<RectTransform>().SetSizeDelta({40, 20});
    auto& canvas = text->AddComponent<Canvas>();
    canvas.SetRenderMode(CanvasRenderMode::WorldSpace);
    canvas.SetSortingLayer("Front");
    // The card's face and the text share the layer, so the order is what puts the text in front.
    canvas.SetSortingOrder(1);
    auto& label = text->AddComponent<UiText>();
    label.SetText("Cost 13");
    label.SetFontSize(11);
    label.SetColor(Color::Black());
    // A sprite of the default layer over the card's place sorts in front by its order, yet the
    // full-resolution layer is drawn after it.
    auto cover = engine.CreateObject("Cover");
    cover->GetTransform().SetPosition({0.5f, 0.1f, 0});
    cover->AddComponent<SpriteRenderer>(Square(11, Color::Red())).SetSortingOrder(100);
    runner.Step();
    const Image sharp = Frame();
    EXPECT_TRUE(Near(WorldPixel(sharp, 0.5f, 0.1f), Color::White())) << "the card over the cover";
    for (float scale : {0.75f, 0.5f}) {
        presentation.SetRenderScale(scale);
        runner.Step();
        const Image f = Frame();
        // The card's columns are 130 to 169. The card itself runs from 129.5 to 170.5, so its
        // half-covered edge columns are left to the world's count and cannot upset the exact
        // comparison.
        int cardDiffers = 0, worldDiffers = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                (x >= kW / 2 + 30 && x < kW / 2 + 70 ? cardDiffers : worldDiffers) +=
                    f.At(x, y) == sharp.At(x, y) ? 0 : 1;
        EXPECT_EQ(cardDiffers, 0) << "the card and its text at full resolution at scale " << scale;
        EXPECT_GT(worldDiffers, 0) << "the rest of the world from the smaller surface at scale " << scale;
    }
    // Mark names no engine or presentation, so the mark is taken back by hand instead of being
    // left to end with the fixture.
    FullResolutionLayers::Mark("Front", false);
    presentation.SetRenderScale(1);
}

// Vector art shown smaller or larger than it was rasterised is drawn from the same document
// rasterised at the shown size: a 128 pixel picture shown 32 pixels wide (on a screen canvas and in
// the world) is exactly the document rasterised at 32, not the 128 one shrunk.
TEST_F(SceneRenderTest, VectorArtIsDrawnFromACopyRasterisedAtTheShownSize) {
    // Hairlines a quarter of a document unit wide: a quarter-covered pixel each at 32, a whole pixel
    // at 128 that shrinking by four samples past.
    std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 32 32">)";
    for (int x = 0; x < 32; x += 2)
        svg +=
            "<rect x=\"" + std::to_string(x) + "\" y=\"0\" width=\"0.25\" height=\"32\" fill=\"#ffffff\"/>";
    svg += "</svg>";
    Testing::TempFolder folder;
    std::ofstream(folder.Path() / "Stripes.svg") << svg;
    PictureCache cache(folder.Path());
    const SpritePtr big = cache.Get("Stripes.svg", 128, 128, 1.28f);
    ASSERT_TRUE(big && big->sizes);
    // The reference comes straight from the document's text, without the cache, so it does not
    // depend on the path being tested.
    const std::optional<Image> small = RasterizeSvg(svg, 32, 32);
    ASSERT_TRUE(small);

    auto& ui = UiRect("Picture", Canvas0(), {8, 60}, {32, 32}).AddComponent<UiImage>();
    ui.SetSprite(big);
    auto world = engine.CreateObject("Picture");
    world->GetTransform().SetLocalScale({0.25f, 0.25f, 1});  // 128 px at 100 px a unit, shown 32 wide
    world->AddComponent<SpriteRenderer>(big);
    runner.Step();
    const Image f = Frame();
    const struct {
        const char* where;
        int x0, y0;
    } shown[] = {{"screen canvas", 8, 100 - 60 - 32}, {"world", 100 - 16, 50 - 16}};
    for (const auto& at : shown) {
        int differing = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const Rgba8 want = small->At(x, y);
                const Rgba8 got = f.At(at.x0 + x, at.y0 + y);
                // The reference holds colour and alpha apart, while the frame shows the picture
                // over black, so the expected value is colour times alpha: white at alpha 64
                // should read 64. Red alone is enough for white art, and a difference of up to 2
                // passes as rounding.
                differing += std::abs(got.r - want.r * want.a / 255) > 2 ? 1 : 0;
            }
        EXPECT_EQ(differing, 0) << at.where;
    }
    // Shown at its own size it is the sprite itself.
    EXPECT_EQ(SpriteForShownScale(big, 1.0f), big);
    EXPECT_EQ(SpriteForShownScale(big, 0.9f), big) << "within a step above the shown size";
    EXPECT_NE(SpriteForShownScale(big, 1.1f), big) << "never magnified";
    EXPECT_EQ(SpriteForShownScale(big, 0.25f), SpriteForShownScale(big, 0.249f)) << "one copy per step";
    // The copy has fewer pixels but the same size in the world, so swapping it in does not change
    // what the object measures.
    EXPECT_EQ(SpriteForShownScale(big, 0.25f)->WorldSize().x, big->WorldSize().x);
}

// Draws overlapping, rotated, half-transparent sprites, where blending in a different order
// changes the colour. Many share a sorting order as well, so ties must also be settled the same
// way for both renderers.
TEST_F(SceneRenderTest, TheSameFrameWhateverTheRasterThreads) {
    for (int i = 0; i < 50; ++i) {
        auto s = engine.CreateObject("S" + std::to_string(i));
        s->GetTransform().SetPosition({-0.9f + 0.036f * i, -0.4f + 0.016f * i, 0});
        s->GetTransform().SetLocalRotation(i * 7.0f);
        s->AddComponent<SpriteRenderer>(Square(30, {i / 50.0f, 0.5f, 1, 0.6f})).SetSortingOrder(i % 3);
    }
    runner.Step();
    Image many = Frame();
    HeadlessRunner other;
    Presentation single(other.Engine(), std::make_unique<OffscreenRenderer>(kW, kH, 1));
    // The same scene in a second engine, rasterised on one thread.
    auto cam = other.Engine().CreateObject("Main Camera");
    // The second engine starts without the fixture's camera, so one is made to match it; another
    // size or background would make the frames differ for reasons unrelated to threads.
    cam->AddComponent<Camera>().SetOrthographicSize(0.5f);
    cam->GetComponent<Camera>()->SetBackgroundColor(Color::Black());
    // Must stay identical to the loop above, including the order of creation. A change to one has
    // to be made to the other.
    for (int i = 0; i < 50; ++i) {
        auto s = other.Engine().CreateObject("S" + std::to_string(i));
        s->GetTransform().SetPosition({-0.9f + 0.036f * i, -0.4f + 0.016f * i, 0});
        s->GetTransform().SetLocalRotation(i * 7.0f);
        s->AddComponent<SpriteRenderer>(Square(30, {i / 50.0f, 0.5f, 1, 0.6f})).SetSortingOrder(i % 3);
    }
    other.Step();
    Image one = single.Renderer().ReadPixels();
    int differing = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
            differing += !(many.At(x, y) == one.At(x, y));
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace Korvane::Engine
