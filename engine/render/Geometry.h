#pragma once
#include <cmath>

#include "engine/core/Math.h"

namespace Korvane::Engine {

// Pixel rectangles and the 2D affine map of the rasteriser; points are the scene's Vec2.
struct RectI {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
    bool operator==(const RectI&) const = default;
    RectI Intersect(const RectI& o) const {
        int x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
        int x1 = (x + w) < (o.x + o.w) ? (x + w) : (o.x + o.w);
        int y1 = (y + h) < (o.y + o.h) ? (y + h) : (o.y + o.h);
        return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    }
};

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    bool operator==(const RectF&) const = default;
    // The pixels whose centres it covers: each edge rounded to the nearest pixel boundary.
    RectI Rounded() const {
        const int x0 = static_cast<int>(std::floor(x + 0.5f)), y0 = static_cast<int>(std::floor(y + 0.5f));
        return {x0, y0, static_cast<int>(std::floor(x + w + 0.5f)) - x0,
                static_cast<int>(std::floor(y + h + 0.5f)) - y0};
    }
};

// x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine2 {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Affine2 Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine2 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise by `degrees` in a y-up frame.
    static Affine2 Rotate(float degrees) {
        float r = degrees * 3.14159265358979f / 180.0f;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
    // (this * o)(p) = this(o(p))
    Affine2 operator*(const Affine2& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    float Determinant() const { return a * d - b * c; }
    Affine2 Inverse() const {
        float det = Determinant();
        if (det == 0)
            return {0, 0, 0, 0, 0, 0};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    // The axis-aligned rectangle that holds the mapped corners of `r`.
    RectF Bounds(const RectF& r) const {
        const Vec2 corners[4] = {Apply({r.x, r.y}), Apply({r.x + r.w, r.y}), Apply({r.x, r.y + r.h}),
                                 Apply({r.x + r.w, r.y + r.h})};
        float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
        for (Vec2 v : corners) {
            x0 = v.x < x0 ? v.x : x0;
            x1 = v.x > x1 ? v.x : x1;
            y0 = v.y < y0 ? v.y : y0;
            y1 = v.y > y1 ? v.y : y1;
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace Korvane::Engine
