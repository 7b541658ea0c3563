/*
 * Draws small commands into an image in memory and reads single pixels back to check coverage,
 * blending, filtering, masks and materials. A draw command carries a source rectangle through a
 * transform onto the bound target, so a target has to be bound before the first draw. Draws
 * accumulate on the target, and tests that need a clean background fill it again between draws.
 * The later tests go through the offscreen renderer, PNG files and a second, larger fixture for
 * scaled and rotated sprites.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Rasterizer.h"
#include "engine/render/SoftwareRenderer.h"

namespace Korvane::Engine {
namespace {

// The target starts opaque black, so a channel above zero shows that something was drawn there.
// The rasteriser is bound to the address of the member, which stays put for the whole test.
class RasterizerTest : public ::testing::Test {
protected:
    Image target{32, 32, {0, 0, 0, 255}};
    Rasterizer raster;
    void SetUp() override { raster.Bind(&target); }

    // Without a texture the source rectangle only gives the size, the transform gives the place
    // and the tint is the colour itself.
    DrawCommand Solid(int x, int y, int w, int h, Color c) {
        DrawCommand cmd;
        cmd.source = {0, 0, w, h};
        cmd.transform = Affine2::Translate(static_cast<float>(x), static_cast<float>(y));
        cmd.tint = c;
        return cmd;
    }
};

TEST_F(RasterizerTest, SolidQuadCoversExactlyItsPixels) {
    // The far edges are exclusive: the quad covers x 4 to 8 and y 6 to 8, so the probes at x = 9,
    // y = 9 and x = 3 are its nearest outside neighbours.
    raster.Draw(Solid(4, 6, 5, 3, Color::Red()));
    EXPECT_EQ(target.At(4, 6), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(target.At(8, 8), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(target.At(9, 8), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(target.At(4, 9), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(target.At(3, 6), (Rgba8{0, 0, 0, 255}));
    // 5 * 3 = 15. A pixel visited twice or a stray one at the border would change the count.
    EXPECT_EQ(raster.PixelsTouched(), 15u);
}

TEST_F(RasterizerTest, HalfAlphaBlendsOverTheTarget) {
    raster.Draw(Solid(0, 0, 4, 4, Color::White()));
    // Half blue over white gives 255 * 0.5 = 127.5 for red, while blue gets half from each side
    // and stays at 255. The target's alpha must stay opaque.
    raster.Draw(Solid(0, 0, 4, 4, {0, 0, 1, 0.5f}));
    Rgba8 p = target.At(1, 1);
    EXPECT_NEAR(p.r, 127, 2);
    EXPECT_NEAR(p.b, 255, 1);
    EXPECT_EQ(p.a, 255);
}

TEST_F(RasterizerTest, TextureIsSampledWithTintAndScale) {
    Image tex(2, 1);
    tex.Set(0, 0, {255, 255, 255, 255});
    tex.Set(1, 0, {0, 255, 0, 255});
    DrawCommand cmd;
    cmd.texture = &tex;
    cmd.source = {0, 0, 2, 1};
    cmd.transform = Affine2::Translate(10, 10) * Affine2::Scale(4, 4);  // 8 x 4 pixels
    cmd.tint = {1, 0.5f, 1, 1};
    raster.Draw(cmd);
    // The probes avoid the filtered seam. Pixel 11 has its centre at (11.5 - 10) / 4 = 0.375
    // texels, before the first texel's centre at 0.5, and pixel 17 lies at 1.875, past the
    // second's at 1.5. The green tint gives 255 * 0.5 = 127.5, rounded to 128.
    EXPECT_EQ(target.At(11, 11), (Rgba8{255, 128, 255, 255}));
    EXPECT_EQ(target.At(17, 13), (Rgba8{0, 128, 0, 255}));
    EXPECT_EQ(target.At(18, 11), (Rgba8{0, 0, 0, 255}));
}

TEST_F(RasterizerTest, RotatedQuadCoversTheRotatedArea) {
    // A 20 x 4 bar turned 90 degrees about its centre at (16, 16) becomes 4 wide and 20 tall.
    DrawCommand cmd = Solid(0, 0, 20, 4, Color::Green());
    // Read from right to left: the bar's centre (10, 2) moves to the origin, the bar turns there,
    // and the result moves to (16, 16).
    cmd.transform = Affine2::Translate(16, 16) * Affine2::Rotate(90) * Affine2::Translate(-10, -2);
    raster.Draw(cmd);
    EXPECT_EQ(target.At(16, 8).g, 255);
    EXPECT_EQ(target.At(16, 24).g, 255);
    // An unturned bar would span x 6 to 25 and cover this pixel and the next one.
    EXPECT_EQ(target.At(24, 16).g, 0);
    EXPECT_EQ(target.At(8, 16).g, 0);
}

TEST_F(RasterizerTest, ClipRectangleLimitsTheDraw) {
    DrawCommand cmd = Solid(0, 0, 32, 32, Color::Red());
    // The clip is a position and a size, so it admits x 8 to 11, and 12 is the first column
    // outside.
    cmd.clip = {8, 8, 4, 4};
    raster.Draw(cmd);
    EXPECT_EQ(target.At(9, 9).r, 255);
    EXPECT_EQ(target.At(7, 9).r, 0);
    EXPECT_EQ(target.At(12, 9).r, 0);
}

// One fill setting with one target pixel and whether the fill should reach it. Rows count
// downwards, so a fill from the bottom shows at high y.
struct FillCase {
    const char* name;
    ImageFill fill;
    int x, y;
    bool drawn;
};

TEST_F(RasterizerTest, ImageFillsShowTheirShare) {
    // The probes keep clear of the fill's edge. A third from the bottom is 32 * 0.33 = 10.56 rows,
    // starting near y = 21, with probes at 28 and 3. Three quarters clockwise from the top leave
    // only the upper left empty.
    const FillCase cases[] = {
        {"horizontal left half, left pixel",
         {FillMethod::Horizontal, FillOrigin::Left, 0.5f, true},
         4,
         10,
         true},
        {"horizontal left half, right pixel",
         {FillMethod::Horizontal, FillOrigin::Left, 0.5f, true},
         27,
         10,
         false},
        {"horizontal right quarter", {FillMethod::Horizontal, FillOrigin::Right, 0.25f, true}, 29, 10, true},
        {"vertical bottom third, low pixel",
         {FillMethod::Vertical, FillOrigin::Bottom, 0.33f, true},
         10,
         28,
         true},
        {"vertical bottom third, high pixel",
         {FillMethod::Vertical, FillOrigin::Bottom, 0.33f, true},
         10,
         3,
         false},
        // Radial from the top, clockwise, a quarter: the upper-right quadrant only.
        {"radial quarter, upper right", {FillMethod::Radial360, FillOrigin::Top, 0.25f, true}, 24, 6, true},
        {"radial quarter, upper left", {FillMethod::Radial360, FillOrigin::Top, 0.25f, true}, 6, 6, false},
        {"radial quarter, lower right", {FillMethod::Radial360, FillOrigin::Top, 0.25f, true}, 24, 26, false},
        {"radial ccw quarter, upper left",
         {FillMethod::Radial360, FillOrigin::Top, 0.25f, false},
         6,
         6,
         true},
        {"radial three quarters, lower left",
         {FillMethod::Radial360, FillOrigin::Top, 0.75f, true},
         6,
         26,
         true},
        {"radial three quarters, upper left",
         {FillMethod::Radial360, FillOrigin::Top, 0.75f, true},
         6,
         6,
         false},
        {"empty fill", {FillMethod::Horizontal, FillOrigin::Left, 0.0f, true}, 2, 2, false},
    };
    for (const FillCase& c : cases) {
        // Without this, white from an earlier case would pass for this one's.
        target.Fill({0, 0, 0, 255});
        DrawCommand cmd = Solid(0, 0, 32, 32, Color::White());
        cmd.fill = c.fill;
        raster.Draw(cmd);
        EXPECT_EQ(target.At(c.x, c.y).r == 255, c.drawn) << c.name;
    }
}

TEST_F(RasterizerTest, MaskLimitsSpritesInsideOrOutside) {
    // The mask covers the left half, x 0 to 15. It stays in force for the later draws, so it has
    // to be drawn before the sprites that test against it.
    DrawCommand mask = Solid(0, 0, 16, 32, Color::White());
    mask.writeMask = true;
    raster.Draw(mask);
    EXPECT_EQ(target.At(2, 2).r, 0) << "a mask draws nothing";
    DrawCommand inside = Solid(0, 0, 32, 16, Color::Red());
    inside.mask = MaskInteraction::VisibleInsideMask;
    raster.Draw(inside);
    // Red has the upper half and green the lower, so the four probes take each side of the mask
    // once for each interaction.
    DrawCommand outside = Solid(0, 16, 32, 16, Color::Green());
    outside.mask = MaskInteraction::VisibleOutsideMask;
    raster.Draw(outside);
    EXPECT_EQ(target.At(4, 4).r, 255);
    EXPECT_EQ(target.At(24, 4).r, 0);
    EXPECT_EQ(target.At(4, 24).g, 0);
    EXPECT_EQ(target.At(24, 24).g, 255);
}

TEST_F(RasterizerTest, MaterialLooks) {
    Material grey(MaterialKind::GreyScale);
    DrawCommand cmd = Solid(0, 0, 8, 8, Color::Red());
    cmd.material = &grey;
    raster.Draw(cmd);
    Rgba8 g = target.At(2, 2);
    EXPECT_EQ(g.r, g.g);
    EXPECT_EQ(g.g, g.b);
    // Grey follows brightness as the eye weighs it, not the mean of the channels: red counts for
    // about 0.3, and 255 * 0.3 is about 76, where a mean would give 85.
    EXPECT_NEAR(g.r, 76, 2);

    Material dissolve(MaterialKind::Dissolve);
    dissolve.SetFloat("_Destroyer_Value_1", 1.0f);
    cmd = Solid(8, 0, 8, 8, Color::White());
    // The command keeps a pointer to the material, so the later SetFloat changes what this same
    // command draws.
    cmd.material = &dissolve;
    raster.Draw(cmd);
    EXPECT_EQ(target.At(10, 2).r, 0) << "fully dissolved";
    dissolve.SetFloat("_Destroyer_Value_1", 0.5f);
    target.Fill({0, 0, 0, 255});
    cmd.source = {0, 0, 32, 32};
    // The old transform still shifts by 8 pixels. Resetting it lets the enlarged source cover the
    // whole target.
    cmd.transform = {};
    raster.Draw(cmd);
    int drawn = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            drawn += target.At(x, y).r > 0;
    // The target has 32 * 32 = 1024 pixels, so half is 512. The bounds lie equally far from both
    // ends (1024 - 200 = 824) and leave room for an uneven pattern.
    EXPECT_GT(drawn, 200);
    EXPECT_LT(drawn, 824) << "about half burnt away";

    Material glow(MaterialKind::Glow);
    glow.SetFloat("_GlowAmount", 0.5f);
    target.Fill({0, 0, 0, 255});
    cmd = Solid(0, 0, 4, 4, {0.2f, 0.2f, 0.2f, 1});
    cmd.material = &glow;
    raster.Draw(cmd);
    // The glow amount is added to the colour: 0.2 + 0.5 = 0.7, and 0.7 * 255 = 178.5.
    EXPECT_NEAR(target.At(1, 1).r, 178, 2);

    Material bar(MaterialKind::HealthPulse);
    bar.SetFloat("_Health", 0.5f);
    // On a bar 32 pixels wide the health ends at 16 and the trail at 24, so the probes at 4, 20
    // and 28 fall into the three parts.
    bar.SetFloat("_HealthDiff", 0.75f);
    target.Fill({0, 0, 0, 255});
    cmd = Solid(0, 0, 32, 4, Color::Red());
    cmd.material = &bar;
    raster.Draw(cmd);
    EXPECT_EQ(target.At(4, 1), (Rgba8{255, 0, 0, 255})) << "health share";
    EXPECT_GT(target.At(20, 1).g, 150) << "trailing damage share is light";
    EXPECT_EQ(target.At(28, 1), (Rgba8{0, 0, 0, 255})) << "beyond the trail";
}

TEST_F(RasterizerTest, AdditiveBlendAdds) {
    Material add(MaterialKind::Default);
    add.SetBlend(BlendMode::Additive);
    // The second colour is opaque too, so ordinary blending would replace the first and leave red
    // near 128. Adding gives 0.5 + 0.5 = 1, that is 255.
    raster.Draw(Solid(0, 0, 4, 4, {0.5f, 0, 0, 1}));
    DrawCommand cmd = Solid(0, 0, 4, 4, {0.5f, 0.25f, 0, 1});
    cmd.material = &add;
    raster.Draw(cmd);
    EXPECT_NEAR(target.At(1, 1).r, 255, 2);
    EXPECT_NEAR(target.At(1, 1).g, 64, 2);
}

TEST(SoftwareRendererTest, RenderScaleShrinksTheSurfaceAndReadsBackAtOutputSize) {
    OffscreenRenderer renderer(64, 32);
    renderer.SetRenderScale(0.5f);
    EXPECT_EQ(renderer.Surface().Width(), 32);
    renderer.BeginFrame(Color::Black());
    DrawCommand cmd;
    // Commands are given in output pixels, whatever the render scale. Taken as surface pixels,
    // this quad would fill the 32 pixel wide surface, and the probe at x = 50 would be blue.
    cmd.source = {0, 0, 32, 32};
    cmd.tint = Color::Blue();
    renderer.Draw(cmd);  // the left half of the output
    renderer.EndFrame();
    Image frame = renderer.ReadPixels();
    ASSERT_EQ(frame.Width(), 64);
    EXPECT_EQ(frame.At(10, 10).b, 255);
    EXPECT_EQ(frame.At(50, 10).b, 0);
    // A scale above 1 is brought down to 1, so the surface does not outgrow the output.
    renderer.SetRenderScale(5.0f);
    EXPECT_FLOAT_EQ(renderer.RenderScale(), 1.0f);
}

TEST(ImageTest, PngRoundTripKeepsPixels) {
    Image img(3, 2);
    img.Set(0, 0, {10, 20, 30, 255});
    // A half-transparent pixel shows that colours are stored as they are. Multiplying by alpha and
    // dividing again could lose low bits.
    img.Set(2, 1, {200, 100, 50, 128});
    std::string path = ::testing::TempDir() + "/roundtrip.png";
    ASSERT_EQ(img.SavePng(path), "");
    std::string error;
    auto back = Image::Load(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->At(0, 0), img.At(0, 0));
    EXPECT_EQ(back->At(2, 1), img.At(2, 1));
    // A failed load returns no image and explains itself through the error text.
    EXPECT_FALSE(Image::Load(path + ".missing", &error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace Korvane::Engine

namespace Korvane::Engine {
namespace {

// A scaled or rotated sprite is filtered: no hard texel steps, no dark or coloured fringes from
// transparent texels, smooth edges when rotated; a one-to-one copy stays exact.
class RasterizerFilterTest : public ::testing::Test {
protected:
    // Binding follows the assignment, so whatever Bind reads from the image belongs to the
    // full-size one.
    void SetUp() override {
        target = Image(64, 64, {0, 0, 0, 255});
        raster.Bind(&target);
    }
    Image target;
    Rasterizer raster;
};

TEST_F(RasterizerFilterTest, ScaledTexelsBlendAndCopiesStayExact) {
    Image tex(2, 1);
    tex.Set(0, 0, {255, 255, 255, 255});
    tex.Set(1, 0, {0, 0, 0, 255});
    DrawCommand cmd;
    cmd.texture = &tex;
    cmd.source = {0, 0, 2, 1};
    // Each texel becomes 16 pixels wide, with its centre at x = 8 or x = 24. The blend runs
    // between these centres; outside them the edge texel's colour holds, as the probes at 2 and 30
    // check.
    cmd.transform = Affine2::Translate(0, 0) * Affine2::Scale(16, 16);
    raster.Draw(cmd);
    // Across the seam the brightness falls step by step, not at once.
    int levels = 0, last = -1;
    for (int x = 0; x < 32; ++x) {
        const int r = target.At(x, 8).r;
        EXPECT_TRUE(last < 0 || r <= last) << x;
        // The first pixel counts as a change because last starts at -1. Unfiltered sampling would
        // give just 2 levels, white and black.
        levels += r != last;
        last = r;
    }
    EXPECT_GT(levels, 10);
    EXPECT_EQ(target.At(2, 8).r, 255);
    EXPECT_EQ(target.At(30, 8).r, 0);

    // A one-to-one copy at whole pixels is the texture itself.
    Image check(4, 4);
    // Every neighbour has the other colour, so a shift by one texel or any bleeding between texels
    // would show.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            check.Set(x, y, ((x + y) % 2) ? Rgba8{255, 0, 0, 255} : Rgba8{0, 0, 255, 255});
    DrawCommand copy;
    copy.texture = &check;
    copy.source = {0, 0, 4, 4};
    copy.transform = Affine2::Translate(40, 40);
    raster.Draw(copy);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(target.At(40 + x, 40 + y), check.At(x, y));
}

// Scaled, unrotated sprites (up, down, mirrored; tinted or not; opaque, see-through and clear
// texels) come out as the premultiplied bilinear filter over a grey backdrop, to within two levels.
TEST_F(RasterizerFilterTest, ScaledSpritesMatchThePremultipliedFilter) {
    Image tex(5, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x) {
            // Mixes clear, half and opaque texels, and the clear test wins: (0, 0) gives 0, (1, 0)
            // gives 97 % 4 = 1 and 1 % 3 = 1, so 255, and (1, 2) gives 219 % 4 = 3 and 3 % 3 = 0,
            // so 128.
            const uint8_t a = static_cast<uint8_t>((x * 97 + y * 61) % 4 == 0 ? 0
                                                   : (x + y) % 3 == 0         ? 128
                                                                              : 255);
            // The largest values are 4 * 60 and 3 * 80, both 240, so no channel wraps. Clear
            // texels keep their colours too, which must not show in the result.
            tex.Set(x, y,
                    {static_cast<uint8_t>(x * 60), static_cast<uint8_t>(y * 80),
                     static_cast<uint8_t>(200 - x * 30), a});
        }
    struct Case {
        const char* name;
        float sx, sy;
        Color tint;
    };
    const Case cases[] = {{"up", 9.5f, 7.25f, Color::White()},
                          {"down", 0.6f, 0.7f, Color::White()},
                          {"mirrored", -6.0f, 5.0f, Color::White()},
                          {"tinted", 8.0f, 8.0f, Color{1.0f, 0.5f, 0.25f, 0.6f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image out(64, 64, {40, 40, 40, 255});
        Rasterizer r;
        r.Bind(&out);
        DrawCommand cmd;
        cmd.texture = &tex;
        cmd.source = {0, 0, 5, 4};
        cmd.tint = c.tint;
        // The texture's centre (2.5, 2) lands on (32, 30), so scaling and mirroring happen about
        // it and the sprite stays inside the image: enlarged 9.5 times it spans x 8.25 to 55.75.
        cmd.transform =
            Affine2::Translate(32, 30) * Affine2::Scale(c.sx, c.sy) * Affine2::Translate(-2.5f, -2);
        r.Draw(cmd);
        const Affine2 inv = cmd.transform.Inverse();
        int compared = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // Goes back from the centre of an output pixel to texel coordinates. Pixels whose
                // centre falls outside the texture are left out, so edge coverage is not judged
                // here.
                const Vec2 uv = inv.Apply({x + 0.5f, y + 0.5f});
                if (uv.x < 0 || uv.x >= 5 || uv.y < 0 || uv.y >= 4)
                    continue;
                // The reference: four texels premultiplied, weighted, tinted, blended over the grey.
                const float fx = uv.x - 0.5f, fy = uv.y - 0.5f;
                // Texel centres lie at halves, hence the 0.5 taken off above. Near the left edge
                // uv.x = 0.2 gives fx = -0.3, which floor takes to -1 and a plain cast would take
                // to 0, spoiling the weights.
                const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
                const float wx = fx - x0, wy = fy - y0;
                float acc[4] = {0, 0, 0, 0};
                // Bit 0 of k picks the left or right texel and bit 1 the upper or lower. Clamping
                // repeats the edge texel, and the four weights add up to 1.
                for (int k = 0; k < 4; ++k) {
                    const int tx = std::clamp(x0 + (k & 1), 0, 4), ty = std::clamp(y0 + (k >> 1), 0, 3);
                    const float w = ((k & 1) ? wx : 1 - wx) * ((k >> 1) ? wy : 1 - wy);
                    const Rgba8 t = tex.At(tx, ty);
                    const float a = t.a / 255.0f;
                    acc[0] += w * t.r * a;
                    acc[1] += w * t.g * a;
                    acc[2] += w * t.b * a;
                    acc[3] += w * a;
                }
                // The tint's alpha scales both the colour and the coverage. Opaque texels at tint
                // alpha 0.6 leave 40 * 0.4 = 16 of the backdrop.
                const float alpha = acc[3] * c.tint.a;
                const float want[3] = {acc[0] * c.tint.r * c.tint.a + 40 * (1 - alpha),
                                       acc[1] * c.tint.g * c.tint.a + 40 * (1 - alpha),
                                       acc[2] * c.tint.b * c.tint.a + 40 * (1 - alpha)};
                const Rgba8 got = out.At(x, y);
                EXPECT_NEAR(got.r, want[0], 2.01f) << x << "," << y;
                EXPECT_NEAR(got.g, want[1], 2.01f) << x << "," << y;
                EXPECT_NEAR(got.b, want[2], 2.01f) << x << "," << y;
                ++compared;
            }
        // Keeps the loop from passing with nothing compared. The shrunk sprite is the smallest at
        // 3 x 2.8 pixels, which holds 3 columns by 2 rows of pixel centres.
        EXPECT_GE(compared, 6);
    }
}

TEST_F(RasterizerFilterTest, TransparentTexelsLendNoColour) {
    // Opaque green next to fully transparent red: the blend towards the transparent side fades the
    // green out; no red appears (premultiplied filtering).
    Image tex(2, 1);
    tex.Set(0, 0, {0, 255, 0, 255});
    tex.Set(1, 0, {255, 0, 0, 0});
    DrawCommand cmd;
    cmd.texture = &tex;
    cmd.source = {0, 0, 2, 1};
    cmd.transform = Affine2::Scale(16, 16);
    raster.Draw(cmd);
    // Row 8 runs through the middle of the sprite and crosses the whole blend, including the clear
    // half.
    for (int x = 0; x < 32; ++x) {
        EXPECT_EQ(target.At(x, 8).r, 0) << x;
        EXPECT_EQ(target.At(x, 8).b, 0) << x;
    }
    // Pixel 15 lies at 15.5 / 16 = 0.97 texels, so green has a weight of about 0.53 and comes out
    // near 135 on black. The bounds rule out a hard step to 255 or 0.
    EXPECT_GT(target.At(15, 8).g, 60);
    EXPECT_LT(target.At(15, 8).g, 200);
}

TEST_F(RasterizerFilterTest, RotatedQuadsHaveSmoothEdges) {
    DrawCommand cmd;
    cmd.source = {0, 0, 30, 30};
    // The square turns about its own centre. Its corners reach 15 * 1.41 = 21.2 pixels from (32,
    // 32), so it fits into the target and leaves (2, 2) black.
    cmd.transform = Affine2::Translate(32, 32) * Affine2::Rotate(30) * Affine2::Translate(-15, -15);
    raster.Draw(cmd);
    int partial = 0, full = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const int r = target.At(x, y).r;
            // The margins at both ends leave out pixels that are only just touched or almost full.
            partial += r > 20 && r < 235;
            full += r == 255;
        }
    EXPECT_EQ(target.At(32, 32).r, 255);
    // The area is 30 * 30 = 900 pixels, and the edges take some of them away from the full count.
    EXPECT_GT(full, 600);
    // The four edges, about 120 pixels long together, pass through partly covered pixels.
    EXPECT_GT(partial, 60);
    // Hard edges would give no partial pixels, and a blur across the whole square would give far
    // too many.
    EXPECT_LT(partial, 300);
    EXPECT_EQ(target.At(2, 2).r, 0);
}

}  // namespace
}  // namespace Korvane::Engine
