/*
 * Paints antialiased shapes into an image from signed distance functions, which are negative
 * inside a shape and positive outside. Each shape method hands its bounds and a distance function
 * to ShapePainter::Sdf, which maps pixels back into shape space, turns distance into coverage and
 * blends with Over. SetTransform sets that mapping and applies to the shapes drawn after it. The
 * Render functions build on this: they create the image, place the painter for each frame, let a
 * callback draw and wrap the result in sprites.
 */
#include "engine/art/ShapePainter.h"

#include <algorithm>
#include <cmath>

namespace Korvane::Engine {
namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;

float Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}

// Screen angles grow counter-clockwise while image y grows downward.
Vec2 Direction(float degrees) {
    return {std::cos(degrees * kDeg), -std::sin(degrees * kDeg)};
}

// The direction must have unit length, as the dot product is used directly as the distance along
// the ray. For points behind the origin, the origin itself is nearest.
float DistanceToRay(Vec2 p, Vec2 dir) {
    float t = Dot(p, dir);
    if (t <= 0)
        return p.Length();
    return (p - dir * t).Length();
}

// Blends over a pixel whose colour is not multiplied by its alpha, hence the division by the
// resulting alpha: half-covering white on a fully transparent pixel stays white with alpha 128
// rather than turning grey. The early return also keeps that divisor above zero.
void Over(Rgba8& d, const Color& c, float coverage) {
    float sa = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (sa <= 0)
        return;
    float da = d.a / 255.0f;
    float oa = sa + da * (1 - sa);
    auto mix = [&](float sc, uint8_t dc) {
        return static_cast<uint8_t>(
            std::clamp((sc * sa + dc / 255.0f * da * (1 - sa)) / oa, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    d = {mix(c.r, d.r), mix(c.g, d.g), mix(c.b, d.b), static_cast<uint8_t>(oa * 255.0f + 0.5f)};
}

}  // namespace

namespace Sdf {
float Circle(Vec2 p, Vec2 c, float r) {
    return (p - c).Length() - r;
}

// Treats the ring as a band around its middle radius. Outer 10 and inner 6 give mid 8 and half 2,
// so a point 9 from the centre yields -1, inside.
float Ring(Vec2 p, Vec2 c, float outer, float inner) {
    float mid = (outer + inner) * 0.5f, half = (outer - inner) * 0.5f;
    return std::fabs((p - c).Length() - mid) - half;
}

float Pie(Vec2 p, Vec2 c, float r, float startDegrees, float sweepDegrees) {
    float circle = Circle(p, c, r);
    // A full turn has no straight edges; going on would leave a faint seam along the start ray,
    // where the edge distance is 0.
    if (std::fabs(sweepDegrees) >= 360)
        return circle;
    // A negative sweep becomes the same wedge measured forward: start 90 with sweep -90 turns into
    // start 0 with sweep 90.
    if (sweepDegrees < 0) {
        startDegrees += sweepDegrees;
        sweepDegrees = -sweepDegrees;
    }
    Vec2 q = p - c;
    float angle = std::atan2(-q.y, q.x) / kDeg;
    float rel = std::fmod(angle - startDegrees, 360.0f);
    // fmod keeps the sign of its argument. For start 350 and sweep 20, a point at angle 5 gives
    // -345, then 15, which lies inside the sweep.
    if (rel < 0)
        rel += 360.0f;
    float edge = std::min(DistanceToRay(q, Direction(startDegrees)),
                          DistanceToRay(q, Direction(startDegrees + sweepDegrees)));
    float wedge = rel <= sweepDegrees ? -edge : edge;
    // The maximum of two signed distances is the intersection of disc and wedge.
    return std::max(circle, wedge);
}

// Measures to a rectangle shrunk by the radius, then subtracts the radius to grow it back with
// round corners. The clamp keeps the shrunk size from going negative: a 10 by 4 rectangle asked
// for radius 5 uses 2, and its centre yields -2.
float RoundedRect(Vec2 p, const RectF& rect, float radius) {
    float hw = rect.w * 0.5f, hh = rect.h * 0.5f;
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    float qx = std::fabs(p.x - (rect.x + hw)) - (hw - radius),
          qy = std::fabs(p.y - (rect.y + hh)) - (hh - radius);
    float outside = Vec2{std::max(qx, 0.0f), std::max(qy, 0.0f)}.Length();
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a, ap = p - a;
    float len2 = Dot(ab, ab);
    // Clamping keeps the nearest point between the ends; a zero-length segment acts as the point
    // a.
    float t = len2 > 0 ? std::clamp(Dot(ap, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return (ap - ab * t).Length();
}

// The size comes from the nearest edge, the sign from the winding number, so areas the outline
// circles twice in one direction stay filled. The outline closes itself, as j starts at the last
// point.
float Polygon(Vec2 p, const std::vector<Vec2>& points) {
    if (points.size() < 3)
        return 1e9f;
    float best = 1e30f;
    int winding = 0;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        Vec2 a = points[j], b = points[i];
        best = std::min(best, Segment(p, a, b));
        // Counts an edge's lower-y end but not its upper one, so a vertex level with p is not
        // counted twice where the outline passes through.
        if (a.y <= p.y) {
            if (b.y > p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) > 0)
                ++winding;
        } else if (b.y <= p.y && (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y) < 0) {
            --winding;
        }
    }
    return winding != 0 ? -best : best;
}
}  // namespace Sdf

void ShapePainter::SetTransform(const Affine2& shapeToImage) {
    toImage_ = shapeToImage;
    toShape_ = shapeToImage.Inverse();
    // The square root of the area factor is the exact scale for uniform transforms and an average
    // otherwise: stretching by 2 and 8 gives 4, so soft edges and outlines then vary in width with
    // direction.
    scale_ = std::sqrt(std::fabs(shapeToImage.Determinant()));
    if (scale_ <= 0)
        scale_ = 1;
}

void ShapePainter::Sdf(const RectF& bounds, const std::function<float(Vec2)>& distance,
                       const ShapeStyle& style) {
    // Bounds in image space, one pixel of margin for the soft edge.
    const RectF image = toImage_.Bounds(bounds);
    int ix0 = std::max(0, static_cast<int>(std::floor(image.x)) - 2),
        iy0 = std::max(0, static_cast<int>(std::floor(image.y)) - 2);
    int ix1 = std::min(target_.Width(), static_cast<int>(std::ceil(image.x + image.w)) + 2);
    int iy1 = std::min(target_.Height(), static_cast<int>(std::ceil(image.y + image.h)) + 2);
    const bool outlined = style.outlineWidth > 0 && style.outline.a > 0;
    for (int y = iy0; y < iy1; ++y) {
        for (int x = ix0; x < ix1; ++x) {
            // Samples at the pixel centre, hence the half.
            Vec2 p = toShape_.Apply({x + 0.5f, y + 0.5f});
            float d = distance(p) * scale_;  // in image pixels
            // Gives a one-pixel ramp centred on the edge: d = 0.5 gives 0, d = 0 gives 0.5 and d =
            // -0.5 gives 1.
            float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
            if (cover <= 0)
                continue;
            Rgba8& px = target_.Row(y)[x];
            if (!outlined) {
                Over(px, style.fill, cover);
                continue;
            }
            // The outline grows inward and its width is in image pixels, whatever the transform.
            // With width 2, d = -1 gives 0, pure outline, and d = -3 gives 1. The outline is
            // painted beneath the fill too, so a translucent fill lets it show through.
            float inner = std::clamp(0.5f - (d + style.outlineWidth), 0.0f, 1.0f);
            // The outline band is the shape minus its inset; the fill covers the inset.
            Over(px, style.outline, cover);
            Over(px, style.fill, inner);
        }
    }
}

void ShapePainter::Circle(Vec2 center, float radius, const ShapeStyle& style) {
    Sdf(
        {center.x - radius, center.y - radius, 2 * radius, 2 * radius},
        [=](Vec2 p) { return Sdf::Circle(p, center, radius); }, style);
}

void ShapePainter::Ring(Vec2 center, float outerRadius, float innerRadius, const ShapeStyle& style) {
    Sdf(
        {center.x - outerRadius, center.y - outerRadius, 2 * outerRadius, 2 * outerRadius},
        [=](Vec2 p) { return Sdf::Ring(p, center, outerRadius, innerRadius); }, style);
}

void ShapePainter::Pie(Vec2 center, float radius, float startDegrees, float sweepDegrees,
                       const ShapeStyle& style) {
    Sdf(
        {center.x - radius, center.y - radius, 2 * radius, 2 * radius},
        [=](Vec2 p) { return Sdf::Pie(p, center, radius, startDegrees, sweepDegrees); }, style);
}

void ShapePainter::RoundedRect(const RectF& rect, float radius, const ShapeStyle& style) {
    Sdf(
        rect, [=](Vec2 p) { return Sdf::RoundedRect(p, rect, radius); }, style);
}

void ShapePainter::Polygon(const std::vector<Vec2>& points, const ShapeStyle& style) {
    if (points.size() < 3)
        return;
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (Vec2 v : points) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    // Capturing the points by reference is enough, as Sdf calls the function only before it
    // returns.
    Sdf(
        {x0, y0, x1 - x0, y1 - y0}, [&points](Vec2 p) { return Sdf::Polygon(p, points); }, style);
}

// Distance to the segment minus half the width gives round ends that reach half a width past both
// points, so the bounds grow by as much.
void ShapePainter::Line(Vec2 from, Vec2 to, float width, const ShapeStyle& style) {
    float h = width * 0.5f;
    RectF b{std::min(from.x, to.x) - h, std::min(from.y, to.y) - h, std::fabs(to.x - from.x) + width,
            std::fabs(to.y - from.y) + width};
    Sdf(
        b, [=](Vec2 p) { return Sdf::Segment(p, from, to) - h; }, style);
}

namespace {
// Keeps the grid near square: 10 frames give 4 columns, and RenderStrip then needs 3 rows.
int AtlasColumns(int frames) {
    return std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(frames)))));
}
}  // namespace

// The callback draws each frame from its own top-left origin. Painting is clipped to the atlas,
// not to the frame's cell, so a callback must stay within the frame size or it marks neighbouring
// frames. A count or size of zero or less returns an empty strip without an atlas.
SpriteStrip RenderStrip(int frameWidth, int frameHeight, int frames,
                        const std::function<void(ShapePainter&, int index)>& draw, float pixelsPerUnit) {
    SpriteStrip strip;
    if (frames <= 0 || frameWidth <= 0 || frameHeight <= 0)
        return strip;
    int columns = AtlasColumns(frames), rows = (frames + columns - 1) / columns;
    auto atlas = std::make_shared<Image>(columns * frameWidth, rows * frameHeight);
    ShapePainter painter(*atlas);
    for (int i = 0; i < frames; ++i) {
        int fx = (i % columns) * frameWidth, fy = (i / columns) * frameHeight;
        // Set anew for each frame, so a transform left by the previous callback does not carry
        // over.
        painter.SetTransform(Affine2::Translate(static_cast<float>(fx), static_cast<float>(fy)));
        draw(painter, i);
    }
    strip.atlas = atlas;
    for (int i = 0; i < frames; ++i) {
        auto sprite = std::make_shared<Sprite>();
        sprite->texture = atlas;
        sprite->rect = {(i % columns) * frameWidth, (i / columns) * frameHeight, frameWidth, frameHeight};
        sprite->pixelsPerUnit = pixelsPerUnit;
        strip.frames.push_back(sprite);
    }
    return strip;
}

SpriteStrip RenderRotationStrip(int frameWidth, int frameHeight, int frames, float startDegrees,
                                const std::function<void(ShapePainter&, Vec2 center)>& draw,
                                float pixelsPerUnit) {
    Vec2 center{frameWidth * 0.5f, frameHeight * 0.5f};
    // Must match the column count in RenderStrip, because the callback below replaces the cell
    // transform and has to work out the same cell itself.
    int columns = AtlasColumns(std::max(frames, 1));
    return RenderStrip(
        frameWidth, frameHeight, frames,
        [&](ShapePainter& painter, int index) {
            float fx = static_cast<float>((index % columns) * frameWidth),
                  fy = static_cast<float>((index / columns) * frameHeight);
            // Eight frames from 90 degrees step by 45, so frame 2 faces 180; the last stops one
            // step short of a full turn, which lets the strip wrap without a repeated frame.
            float angle = startDegrees + index * 360.0f / frames;
            // Screen-counter-clockwise in an image whose y grows downward is a negative image rotation.
            painter.SetTransform(Affine2::Translate(fx + center.x, fy + center.y) * Affine2::Rotate(-angle) *
                                 Affine2::Translate(-center.x, -center.y));
            draw(painter, center);
        },
        pixelsPerUnit);
}

SpritePtr RenderSprite(int width, int height, const std::function<void(ShapePainter&)>& draw,
                       float pixelsPerUnit, Vec2 pivot) {
    auto image = std::make_shared<Image>(width, height);
    ShapePainter painter(*image);
    draw(painter);
    auto sprite = Sprite::FromImage(image, pixelsPerUnit);
    // Set after FromImage so that the caller's pivot is the one that stays.
    sprite->pivot = pivot;
    return sprite;
}

}  // namespace Korvane::Engine
