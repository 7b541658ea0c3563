/*
 * Builds, inverts and chains the scene's affine maps. FromTRS scales first, then rotates, then
 * moves. Depth has its own scale and offset and never mixes with x and y.
 */
#include "engine/core/Math.h"

#include <numbers>

namespace Korvane::Engine {

Affine2D Affine2D::FromTRS(Vec3 position, float rotationDegrees, Vec3 scale) {
    const double radians = static_cast<double>(rotationDegrees) * std::numbers::pi / 180.0;
    const float cosR = static_cast<float>(std::cos(radians));
    const float sinR = static_cast<float>(std::sin(radians));
    Affine2D m;
    // (a, b) is where the x axis lands: 90 degrees with an x scale of 2 sends (1, 0) to about (0,
    // 2).
    m.a = cosR * scale.x;
    m.b = sinR * scale.x;
    m.c = -sinR * scale.y;
    m.d = cosR * scale.y;
    m.tx = position.x;
    m.ty = position.y;
    m.sz = scale.z;
    m.tz = position.z;
    return m;
}

Affine2D Affine2D::Inverse() const {
    Affine2D r;
    const float det = a * d - b * c;
    if (det == 0.0f || sz == 0.0f) {
        // A collapsed axis has no inverse; the identity keeps callers from dividing by zero.
        return r;
    }
    const float inv = 1.0f / det;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Needs the inverted r.a to r.d from above: with scale 2 and tx 6, r.a is 0.5 and r.tx is -3.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    r.sz = 1.0f / sz;
    r.tz = -tz / sz;
    return r;
}

// The right-hand map acts first: (o * i).Apply(p) equals o.Apply(i.Apply(p)), up to rounding.
Affine2D operator*(const Affine2D& o, const Affine2D& i) {
    Affine2D r;
    r.a = o.a * i.a + o.c * i.b;
    r.b = o.b * i.a + o.d * i.b;
    r.c = o.a * i.c + o.c * i.d;
    r.d = o.b * i.c + o.d * i.d;
    r.tx = o.a * i.tx + o.c * i.ty + o.tx;
    r.ty = o.b * i.tx + o.d * i.ty + o.ty;
    r.sz = o.sz * i.sz;
    r.tz = o.sz * i.tz + o.tz;
    return r;
}

}  // namespace Korvane::Engine
