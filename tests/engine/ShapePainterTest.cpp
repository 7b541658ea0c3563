/*
 * Draws shapes into small blank images and checks the coverage of chosen pixels, mostly through
 * alpha. Image y grows downwards, so a smaller y is higher up.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/art/ShapePainter.h"

namespace Korvane::Engine {
namespace {

TEST(ShapePainterTest, CircleIsSolidInsideSoftAtTheEdgeEmptyOutside) {
    Image img(40, 40);
    ShapePainter p(img);
    p.Circle({20, 20}, 10, {Color::Red()});
    EXPECT_EQ(img.At(20, 20), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(img.At(35, 20).a, 0);
    // A pixel straddling the edge is partly covered.
    int partial = 0;
    // The rim crosses this row at x = 30, inside the scanned range.
    for (int x = 25; x < 35; ++x)
        partial += img.At(x, 20).a > 0 && img.At(x, 20).a < 255;
    EXPECT_GE(partial, 1);
}

TEST(ShapePainterTest, RingLeavesItsHoleEmpty) {
    Image img(40, 40);
    ShapePainter p(img);
    p.Ring({20, 20}, 15, 10, {Color::White()});
    EXPECT_EQ(img.At(20, 20).a, 0);
    // 12 lies between the inner radius of 10 and the outer one of 15.
    EXPECT_EQ(img.At(20 + 12, 20).a, 255);
    EXPECT_EQ(img.At(20, 20 - 12).a, 255);
}

TEST(ShapePainterTest, PieCoversOnlyItsSweep) {
    Image img(40, 40);
    ShapePainter p(img);
    // From 0 degrees (right) a quarter counter-clockwise: the upper-right quadrant on screen.
    p.Pie({20, 20}, 15, 0, 90, {Color::White()});
    // About 10 pixels from the centre, well within the radius of 15, as are the next two samples;
    // only their direction tells them apart.
    EXPECT_EQ(img.At(27, 13).a, 255);
    EXPECT_EQ(img.At(13, 13).a, 0);
    EXPECT_EQ(img.At(27, 27).a, 0);
}

TEST(ShapePainterTest, RoundedRectCutsItsCorners) {
    Image img(40, 40);
    ShapePainter p(img);
    p.RoundedRect({5, 5, 30, 30}, 8, {Color::White()});
    EXPECT_EQ(img.At(20, 20).a, 255);
    EXPECT_EQ(img.At(6, 20).a, 255);
    // The corner's arc is centred on (13, 13) with radius 8, and this pixel is more than 10 away.
    EXPECT_EQ(img.At(5, 5).a, 0);
}

TEST(ShapePainterTest, PolygonAndOutline) {
    Image img(40, 40);
    ShapePainter p(img);
    p.Polygon({{5, 35}, {20, 5}, {35, 35}}, {Color::Blue(), Color::White(), 3});
    EXPECT_EQ(img.At(20, 28), (Rgba8{0, 0, 255, 255})) << "fill";
    // The base runs along y = 35 and the outline is 3 wide, so row 34 is in the band while row 28
    // is plain fill.
    EXPECT_EQ(img.At(20, 34), (Rgba8{255, 255, 255, 255})) << "outline band along the base";
    EXPECT_EQ(img.At(5, 5).a, 0);
}

TEST(ShapePainterTest, RotationStripDrawsOneFramePerAngle) {
    // A barrel pointing right at 0 degrees; frame 9 of 36 is turned 90 degrees and points up.
    SpriteStrip strip = RenderRotationStrip(32, 32, 36, 0, [](ShapePainter& p, Vec2 c) {
        p.RoundedRect({c.x, c.y - 2, 14, 4}, 1, {Color::White()});
    });
    ASSERT_EQ(strip.Count(), 36u);
    const Image& atlas = *strip.atlas;
    auto at = [&](int frame, int x, int y) {
        const RectI& r = strip.frames[frame]->rect;
        return atlas.At(r.x + x, r.y + y).a;
    };
    EXPECT_EQ(at(0, 26, 16), 255);
    EXPECT_EQ(at(0, 16, 6), 0);
    EXPECT_EQ(at(9, 16, 6), 255);
    EXPECT_EQ(at(9, 26, 16), 0);
    EXPECT_EQ(at(18, 6, 16), 255) << "180 degrees points left";
    std::set<std::pair<int, int>> origins;
    for (const auto& f : strip.frames)
        origins.insert({f->rect.x, f->rect.y});
    EXPECT_EQ(origins.size(), 36u) << "every frame has its own atlas cell";
    EXPECT_EQ(strip.FrameAt(0.0f), strip.frames[0]);
    EXPECT_EQ(strip.FrameAt(0.5f), strip.frames[18]);
    // FrameAt takes a fraction of a turn: 0.5 of 36 is frame 18. A full 1.0 would give 36, one
    // past the end, and yields the last frame instead.
    EXPECT_EQ(strip.FrameAt(1.0f), strip.frames[35]);
}

}  // namespace
}  // namespace Korvane::Engine
