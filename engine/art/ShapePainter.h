#pragma once
#include <functional>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/Geometry.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"

namespace Korvane::Engine {

struct ShapeStyle {
    Color fill = Color::White();
    Color outline = Color::Clear();
    float outlineWidth = 0;  // pixels, drawn inside the shape's edge
};

// Anti-aliased shapes drawn by signed distance into an image (pixels, y down, origin top-left).
// Angles are degrees counter-clockwise as seen on screen, 0 along +x. A transform (rotation,
// uniform scale, translation) places shapes, which is how one drawing is turned for a strip.
class ShapePainter {
public:
    explicit ShapePainter(Image& target) : target_(target) {}

    void SetTransform(const Affine2& shapeToImage);
    void ResetTransform() { SetTransform({}); }

    void Circle(Vec2 center, float radius, const ShapeStyle& style);
    void Ring(Vec2 center, float outerRadius, float innerRadius, const ShapeStyle& style);
    void Pie(Vec2 center, float radius, float startDegrees, float sweepDegrees, const ShapeStyle& style);
    void RoundedRect(const RectF& rect, float radius, const ShapeStyle& style);
    void Polygon(const std::vector<Vec2>& points, const ShapeStyle& style);
    void Line(Vec2 from, Vec2 to, float width, const ShapeStyle& style);

    // Draws any shape given by its signed distance (negative inside) within `bounds` (shape space).
    void Sdf(const RectF& bounds, const std::function<float(Vec2)>& distance, const ShapeStyle& style);

private:
    Image& target_;
    Affine2 toImage_, toShape_;
    float scale_ = 1;
};

// Signed distances used by the painter, exposed for tests and custom shapes.
namespace Sdf {
float Circle(Vec2 p, Vec2 c, float r);
float Ring(Vec2 p, Vec2 c, float outer, float inner);
float Pie(Vec2 p, Vec2 c, float r, float startDegrees, float sweepDegrees);
float RoundedRect(Vec2 p, const RectF& rect, float radius);
float Polygon(Vec2 p, const std::vector<Vec2>& points);
float Segment(Vec2 p, Vec2 a, Vec2 b);
}  // namespace Sdf

// Draws `draw` once per frame into an atlas, frame i turned by startDegrees + i * 360 / frames
// about the frame centre (the scrubbed-strip turning of the battle views), and cuts it into sprites.
SpriteStrip RenderRotationStrip(int frameWidth, int frameHeight, int frames, float startDegrees,
                                const std::function<void(ShapePainter&, Vec2 center)>& draw,
                                float pixelsPerUnit = 100);

// Frames drawn by `draw(painter, index)` into one atlas (a flip-book).
SpriteStrip RenderStrip(int frameWidth, int frameHeight, int frames,
                        const std::function<void(ShapePainter&, int index)>& draw, float pixelsPerUnit = 100);

// One drawing as a sprite.
SpritePtr RenderSprite(int width, int height, const std::function<void(ShapePainter&)>& draw,
                       float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});

}  // namespace Korvane::Engine
