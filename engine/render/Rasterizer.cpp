/*
 * Paints textured or plain-colour quads into an RGBA image on the CPU, row by row. Draw inverts
 * the quad's transform, solves for the run of pixels each row covers and steps through the source
 * along it. Plain alpha-blended quads go to one of three span loops (nearest, fixed-point
 * bilinear, float bilinear); those with a fill, a mask, a material look or another blend take a
 * per-pixel loop through FillVisible and Shade. A target must be bound first, and draws that write
 * the mask must come before those that read it, since the mask carries over from one Draw to the
 * next.
 */
#include "engine/render/Rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Korvane::Engine {
namespace {

// Plain comparisons and integer rounding: the baseline x86-64 target has no rounding instruction,
// so std::floor, std::ceil, std::fmin and std::fmax would be library calls in the per-row setup.
inline float Min(float a, float b) {
    return a < b ? a : b;
}
inline float Max(float a, float b) {
    return a > b ? a : b;
}
// The cast truncates towards zero, so a negative fraction needs one taken off: -0.25 casts to 0, 0
// > -0.25 holds, and the result is -1. The value must fit an int before the cast, which callers
// see to by clamping.
inline int FloorToInt(float x) {
    int i = static_cast<int>(x);
    return i - (static_cast<float>(i) > x);
}
inline int CeilToInt(float x) {
    int i = static_cast<int>(x);
    return i + (static_cast<float>(i) < x);
}

// x / 255 rounded down without a division, for x below 65535: 254 gives 0, 255 gives 1, and 255 *
// 255 = 65025 gives (65025 + 1 + 254) >> 8 = 255. Blends pass at most 65025, because their two
// weights add up to 255.
inline uint32_t Div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}
// Tint channel as a factor in 256ths, so that full tint is 256 and keeps a value unchanged after
// the rounded shift: (255 * 256 + 128) >> 8 = 255. Tints outside [0, 1] are clamped here.
inline uint32_t TintFactor(float c) {
    return static_cast<uint32_t>(std::clamp(c, 0.0f, 1.0f) * 256.0f + 0.5f);
}

// Mixes a grid point into 32 bits. The arithmetic is unsigned so that it wraps on overflow; the
// same point gives the same value on each call, which keeps the noise still between frames.
inline uint32_t Hash2(int x, int y) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Smooth value noise in [0, 1) over texture pixels, cells of 6 pixels: blotchy burn edges.
float ValueNoise(int x, int y) {
    constexpr int cell = 6;
    // Division rounded down for negative coordinates too, so cells stay 6 wide across zero: -1 and
    // -6 both fall in cell -1, and -7 in cell -2.
    int cx = x >= 0 ? x / cell : (x - cell + 1) / cell, cy = y >= 0 ? y / cell : (y - cell + 1) / cell;
    float fx = (x - cx * cell + 0.5f) / cell, fy = (y - cy * cell + 0.5f) / cell;
    auto v = [](int a, int b) { return (Hash2(a, b) & 0xffff) / 65536.0f; };
    // Smoothstep weights: the slope is zero at both ends of a cell, so neighbouring cells join
    // without a visible crease.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float top = v(cx, cy) + (v(cx + 1, cy) - v(cx, cy)) * sx;
    float bottom = v(cx, cy + 1) + (v(cx + 1, cy + 1) - v(cx, cy + 1)) * sx;
    return top + (bottom - top) * sy;
}

// Material parameters read once per draw, so the pixel loop does no lookups by name. The defaults
// describe a draw without a material.
struct Look {
    MaterialKind kind = MaterialKind::Default;
    float amount = 1, dissolve = 0, glow = 0, health = 1, healthDiff = 1, pulse = 0, time = 0;
    Color glowColor = Color::White();
};

Look ResolveLook(const DrawCommand& cmd) {
    Look look;
    look.time = cmd.time;
    if (!cmd.material)
        return look;
    const Material& m = *cmd.material;
    look.kind = m.Kind();
    look.amount = m.GetFloat("_Amount", 1);
    look.dissolve = m.GetFloat("_Destroyer_Value_1", 0);
    look.glow = m.GetFloat("_GlowAmount", 0);
    look.glowColor = m.GetColor("_GlowColor", Color::White());
    look.health = m.GetFloat("_Health", 1);
    // Falls back to the health value, which leaves no strip between the two for Shade to paint
    // white.
    look.healthDiff = m.GetFloat("_HealthDiff", look.health);
    look.pulse = m.GetFloat("_DamagePulseIntesity", 0);
    return look;
}

// Applies a non-default look to a tinted texel; false discards the pixel.
bool Shade(const Look& look, float& r, float& g, float& b, float& a, int tx, int ty, float fu) {
    float lum = 0.299f * r + 0.587f * g + 0.114f * b;
    switch (look.kind) {
        case MaterialKind::Default:
            break;
        case MaterialKind::GreyScale:
            r += (lum - r) * look.amount;
            g += (lum - g) * look.amount;
            b += (lum - b) * look.amount;
            break;
        case MaterialKind::Freeze: {
            float k = 0.8f * look.amount;
            r += (0.55f * lum + 0.2f - r) * k;
            g += (0.75f * lum + 0.25f - g) * k;
            b += (std::fmin(1.0f, 0.6f * lum + 0.55f) - b) * k;
            break;
        }
        case MaterialKind::Shock: {
            float k = 0.55f * look.amount;
            r += (0.75f - r) * k;
            g += (0.9f - g) * k;
            b += (1.0f - b) * k;
            // Bright stripes 3 texel rows high, repeating every 12 and moving up the picture as
            // time grows. With time 0, rows 0 to 2 are lit and 3 to 11 are not. The double
            // remainder below keeps the band number in 0..3 when it is negative.
            int band = static_cast<int>(std::floor(ty + look.time * 40.0f)) / 3;
            if (((band % 4) + 4) % 4 == 0) {
                r += 0.35f * look.amount;
                g += 0.35f * look.amount;
                b += 0.35f * look.amount;
            }
            break;
        }
        case MaterialKind::Glow:
            r += look.glow * look.glowColor.r;
            g += look.glow * look.glowColor.g;
            b += look.glow * look.glowColor.b;
            break;
        case MaterialKind::Dissolve: {
            // Returning to plain colour at zero matters: without this test the rim below would
            // already burn wherever the noise is under 0.08.
            if (look.dissolve <= 0)
                break;
            float n = ValueNoise(tx, ty);
            // With a dissolve of 0.3, noise under 0.3 is gone, 0.3 up to 0.38 is the orange rim,
            // and the rest keeps its colour. The noise stays below 1, so a dissolve of 1 removes
            // the whole picture.
            if (n < look.dissolve)
                return false;
            if (n < look.dissolve + 0.08f) {
                r = 1.0f;
                g = 0.55f;
                b = 0.1f;
            }
            break;
        }
        case MaterialKind::HealthPulse:
            // The bar is cut by the fraction of its width. With health 0.4 and healthDiff 0.7,
            // pixels up to 0.4 keep their colour, those up to 0.7 turn white at 80% of their
            // alpha, and those beyond are dropped. The pulse is then added to whatever remains.
            if (fu > look.health) {
                if (fu > look.healthDiff)
                    return false;
                r = g = b = 1.0f;
                a *= 0.8f;
            }
            r += look.pulse;
            g += look.pulse * 0.3f;
            b += look.pulse * 0.3f;
            break;
    }
    r = std::clamp(r, 0.0f, 1.0f);
    g = std::clamp(g, 0.0f, 1.0f);
    b = std::clamp(b, 0.0f, 1.0f);
    return true;
}

// Tells whether the point (fu, fv), as fractions of the quad with fv growing downwards, lies in
// the filled part. The full and empty amounts are settled first, so rounding at the borders cannot
// lose or leave a stray pixel there.
bool FillVisible(const ImageFill& fill, float fu, float fv) {
    float amount = fill.amount;
    if (amount >= 1)
        return true;
    if (amount <= 0)
        return false;
    switch (fill.method) {
        case FillMethod::None:
            return true;
        case FillMethod::Horizontal:
            return fill.origin == FillOrigin::Right ? fu >= 1 - amount : fu <= amount;
        case FillMethod::Vertical:
            return fill.origin == FillOrigin::Top ? fv <= amount : (1 - fv) <= amount;
        case FillMethod::Radial360: {
            float start = 0;
            switch (fill.origin) {
                case FillOrigin::Bottom:
                    start = -90;
                    break;
                case FillOrigin::Right:
                    start = 0;
                    break;
                case FillOrigin::Top:
                    start = 90;
                    break;
                case FillOrigin::Left:
                    start = 180;
                    break;
            }
            // Angles are in degrees, counter-clockwise from the right, with fv flipped so that up
            // is positive. For origin Top, clockwise and amount 0.25, a point straight right of
            // the centre has angle 0 and sweep 90 - 0 = 90, just inside the limit of 90; one
            // straight left has 90 - 180 = -90, which wraps to 270 and is hidden.
            float angle = std::atan2(0.5f - fv, fu - 0.5f) * 57.2957795f;
            float sweep = fill.clockwise ? start - angle : angle - start;
            sweep = std::fmod(sweep, 360.0f);
            if (sweep < 0)
                sweep += 360.0f;
            return sweep <= amount * 360.0f;
        }
    }
    return true;
}

// The default look over one span: tinted texels (or a solid colour) alpha-blended onto the target.
// Kept apart, with restrict pointers, so the compiler keeps everything in registers.
void SpanDefault(Rgba8* __restrict dst, int n, const Rgba8* __restrict tex, int stride, float u, float v,
                 float du, float dv, int maxU, int maxV, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
    if (!tex) {
        const uint32_t sa = (255 * ta + 128) >> 8;
        const uint32_t sr = (255 * tr + 128) >> 8, sg = (255 * tg + 128) >> 8, sb = (255 * tb + 128) >> 8;
        // An opaque colour needs no read of the target, so the run is simply filled.
        if (sa >= 255) {
            const Rgba8 c{static_cast<uint8_t>(sr), static_cast<uint8_t>(sg), static_cast<uint8_t>(sb), 255};
            for (int i = 0; i < n; ++i)
                dst[i] = c;
            return;
        }
        // The source side of the blend is the same for the whole run and is worked out once. Each
        // sum stays within 255 * 255, which Div255 needs.
        const uint32_t ia = 255 - sa, pr = sr * sa, pg = sg * sa, pb = sb * sa;
        for (int i = 0; i < n; ++i) {
            Rgba8 d = dst[i];
            dst[i] = {
                static_cast<uint8_t>(Div255(pr + d.r * ia)), static_cast<uint8_t>(Div255(pg + d.g * ia)),
                static_cast<uint8_t>(Div255(pb + d.b * ia)), static_cast<uint8_t>(sa + Div255(d.a * ia))};
        }
        return;
    }
    // 16.16 fixed point: integer steps keep the loop free of float latency chains.
    const int32_t fu0 = FloorToInt(u * 65536.0f), fdu = static_cast<int32_t>(du * 65536.0f);
    const int32_t fv0 = FloorToInt(v * 65536.0f), fdv = static_cast<int32_t>(dv * 65536.0f);
    // A zero row step means the span stays on one texel row, so its address is found once, outside
    // the loop.
    const bool rowFixed = fdv == 0;
    const Rgba8* fixedRow = tex + static_cast<ptrdiff_t>(std::clamp(fv0 >> 16, 0, maxV)) * stride;
    const bool untinted = tr == 256 && tg == 256 && tb == 256 && ta == 256;
    int32_t fu = fu0, fv = fv0;
    for (int i = 0; i < n; ++i, fu += fdu, fv += fdv) {
        // Clamped to the source rectangle: rounding at the ends of a span may step just past it,
        // and the texel there may belong to a neighbouring picture in the same texture.
        int iu = fu >> 16;
        iu = iu < 0 ? 0 : (iu > maxU ? maxU : iu);
        const Rgba8* texel;
        if (rowFixed) {
            texel = fixedRow + iu;
        } else {
            int iv = fv >> 16;
            iv = iv < 0 ? 0 : (iv > maxV ? maxV : iv);
            texel = tex + static_cast<ptrdiff_t>(iv) * stride + iu;
        }
        // The four bytes are handled as one word with red lowest and alpha highest. This relies on
        // a little-endian machine and on Rgba8 being r, g, b, a in four bytes; memcpy avoids
        // reading through a pointer of the wrong type.
        uint32_t packed;
        std::memcpy(&packed, static_cast<const void*>(texel), 4);
        uint32_t sr, sg, sb, sa;
        if (untinted) {
            sa = packed >> 24;
            if (sa == 255) {  // the common case: an opaque texel of an untinted sprite is copied whole
                std::memcpy(static_cast<void*>(dst + i), &packed, 4);
                continue;
            }
            if (sa == 0)
                continue;
            sr = packed & 255;
            sg = (packed >> 8) & 255;
            sb = (packed >> 16) & 255;
        } else {
            sa = ((packed >> 24) * ta + 128) >> 8;
            if (sa == 0)
                continue;
            sr = ((packed & 255) * tr + 128) >> 8;
            sg = (((packed >> 8) & 255) * tg + 128) >> 8;
            sb = (((packed >> 16) & 255) * tb + 128) >> 8;
            if (sa >= 255) {
                const uint32_t out = sr | (sg << 8) | (sb << 16) | 0xff000000u;
                std::memcpy(static_cast<void*>(dst + i), &out, 4);
                continue;
            }
        }
        uint32_t d;
        std::memcpy(&d, static_cast<const void*>(dst + i), 4);
        // Red and blue blended side by side in one register, green on its own; x / 255 rounded as
        // (x + 128 + ((x + 128) >> 8)) >> 8.
        const uint32_t ia = 255 - sa;
        // Each 16-bit lane holds at most 255 * 255 + 128 = 65153, so red cannot carry into blue.
        // For source 200, alpha 128 and target 100: 25600 + 12700 + 128 = 38428, and (38428 + 150)
        // >> 8 = 150.
        uint32_t rb = (sr | (sb << 16)) * sa + (d & 0x00ff00ffu) * ia + 0x00800080u;
        rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
        uint32_t g = sg * sa + ((d >> 8) & 255) * ia + 0x80u;
        g = ((g + (g >> 8)) >> 8) & 255;
        const uint32_t out = rb | (g << 8) | ((sa + Div255((d >> 24) * ia)) << 24);
        std::memcpy(static_cast<void*>(dst + i), &out, 4);
    }
}

// A texel of the source rectangle filtered between its four neighbours (edges clamped), premultiplied,
// each channel in [0, 1].
struct Premul {
    float r, g, b, a;
};
inline Premul SampleBilinear(const Rgba8* tex, int stride, float u, float v, int maxU, int maxV) {
    // Texel centres lie at halves, so half a texel is taken off before splitting into index and
    // fraction. For u = 3.25, x is 2.75: texel 2 weighs a quarter and texel 3 three quarters. At u
    // = 0.25 the index is -1, both columns clamp to 0, and the border texel counts in full.
    const float x = u - 0.5f, y = v - 0.5f;
    const int xi = FloorToInt(x), yi = FloorToInt(y);
    const float fx = x - static_cast<float>(xi), fy = y - static_cast<float>(yi);
    const int x0 = std::clamp(xi, 0, maxU), x1 = std::clamp(xi + 1, 0, maxU);
    const int y0 = std::clamp(yi, 0, maxV), y1 = std::clamp(yi + 1, 0, maxV);
    const Rgba8* r0 = tex + static_cast<ptrdiff_t>(y0) * stride;
    const Rgba8* r1 = tex + static_cast<ptrdiff_t>(y1) * stride;
    const Rgba8 t[4] = {r0[x0], r0[x1], r1[x0], r1[x1]};
    const float w[4] = {(1 - fx) * (1 - fy), fx * (1 - fy), (1 - fx) * fy, fx * fy};
    float r = 0, g = 0, b = 0, a = 0;
    for (int i = 0; i < 4; ++i) {
        // Weighting by alpha before summing is what makes the result premultiplied: a transparent
        // texel adds nothing, whatever colour it holds.
        const float wa = w[i] * t[i].a;
        r += wa * t[i].r;
        g += wa * t[i].g;
        b += wa * t[i].b;
        a += wa;
    }
    constexpr float k = 1.0f / (255.0f * 255.0f);
    return {r * k, g * k, b * k, a * (1.0f / 255.0f)};
}

// How much of the pixel at source position (u, v) the quad covers, from its distance to the quad's
// edges in pixels (`gu`, `gv`: texels per pixel across each edge pair).
inline float EdgeCoverage(float u, float v, float sw, float sh, float gu, float gv) {
    // The nearer edge of each pair decides. A pixel centre right on an edge gets 0.5, one half a
    // pixel inside gets 1, and one half a pixel outside gets 0. `gu` and `gv` divide here and must
    // not be zero.
    const float du = Min(u, sw - u) / gu, dv = Min(v, sh - v) / gv;
    return std::clamp(Min(du, dv) + 0.5f, 0.0f, 1.0f);
}

// The default look over one span, sampled bilinearly: a scaled or rotated sprite, with smoothed edges
// when `edges` is set. Premultiplied throughout, so transparent texels lend no colour to their
// neighbours.
void SpanFiltered(Rgba8* __restrict dst, int n, const Rgba8* __restrict tex, int stride, float u, float v,
                  float du, float dv, int maxU, int maxV, const Color& tint, bool edges, float sw, float sh,
                  float gu, float gv) {
    const float ta = std::clamp(tint.a, 0.0f, 1.0f);
    // The colour factors carry the tint's alpha as well, since the sampled colour is premultiplied
    // and has to stay so after tinting.
    const float tr = std::clamp(tint.r, 0.0f, 1.0f) * ta, tg = std::clamp(tint.g, 0.0f, 1.0f) * ta,
                tb = std::clamp(tint.b, 0.0f, 1.0f) * ta;
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        Premul p = tex ? SampleBilinear(tex, stride, u, v, maxU, maxV) : Premul{1, 1, 1, 1};
        float cover = edges ? EdgeCoverage(u, v, sw, sh, gu, gv) : 1.0f;
        const float a = p.a * ta * cover;
        // Less than half a level of alpha would round away, so the target is left alone.
        if (a <= 0.5f / 255.0f)
            continue;
        const float r = p.r * tr * cover, g = p.g * tg * cover, b = p.b * tb * cover;
        Rgba8& d = dst[i];
        const float ia = 1 - a;
        d.r = static_cast<uint8_t>(Min(255.0f, r * 255.0f + d.r * ia + 0.5f));
        d.g = static_cast<uint8_t>(Min(255.0f, g * 255.0f + d.g * ia + 0.5f));
        d.b = static_cast<uint8_t>(Min(255.0f, b * 255.0f + d.b * ia + 0.5f));
        d.a = static_cast<uint8_t>(Min(255.0f, a * 255.0f + d.a * ia + 0.5f));
    }
}

// A texel premultiplied by its alpha as two lanes of 16 bits: red and blue, green and alpha.
struct Lanes {
    uint32_t rb, ga;
};
inline Lanes Premultiplied(uint32_t t) {
    const uint32_t a = t >> 24;
    // At full alpha premultiplying changes nothing, so the bytes are only spread over the lanes.
    if (a == 255)
        return {t & 0x00ff00ffu, (t >> 8) & 0x00ff00ffu};
    uint32_t rb = (t & 0x00ff00ffu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    uint32_t g = ((t >> 8) & 255) * a + 0x80u;
    g = ((g + (g >> 8)) >> 8) & 255;
    return {rb, g | (a << 16)};
}
// w / 256 of b and the rest of a, lane by lane, rounded.
inline uint32_t LerpLanes(uint32_t a, uint32_t b, uint32_t w) {
    return ((a * (256 - w) + b * w + 0x00800080u) >> 8) & 0x00ff00ffu;
}

// The default look over one span of a scaled, unrotated sprite, sampled bilinearly in fixed point:
// the same premultiplied filter as SpanFiltered to within a level, without its float work per
// pixel. Unrotated, a span keeps to one pair of texel rows.
void SpanScaled(Rgba8* __restrict dst, int n, const Rgba8* __restrict tex, int stride, float u, float v,
                float du, int maxU, int maxV, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
    // Weights in 256ths, rounded (a weight that rounds up to a whole texel moves on to it).
    const int32_t fv = FloorToInt((v - 0.5f) * 256.0f + 0.5f);
    // The shift rounds down and the mask keeps a positive fraction, also above the first row: v =
    // 0.25 gives fv = -64, so yi = -1 and fy = 192, and both rows clamp to row 0.
    const int yi = fv >> 8;
    const uint32_t fy = static_cast<uint32_t>(fv) & 255;
    const Rgba8* r0 = tex + static_cast<ptrdiff_t>(std::clamp(yi, 0, maxV)) * stride;
    const Rgba8* r1 = tex + static_cast<ptrdiff_t>(std::clamp(yi + 1, 0, maxV)) * stride;
    auto load = [](const Rgba8* texel) {
        uint32_t packed;
        std::memcpy(&packed, static_cast<const void*>(texel), 4);
        return packed;
    };
    const bool untinted = tr == 256 && tg == 256 && tb == 256 && ta == 256;
    // The tint premultiplied by its alpha, as the colour it scales is.
    const uint32_t pr = (tr * ta + 128) >> 8, pg = (tg * ta + 128) >> 8, pb = (tb * ta + 128) >> 8;
    // The added 128 is half of a 256th in 16.16, so taking bits 8 to 15 as the weight below rounds
    // instead of truncating.
    int32_t fu = FloorToInt((u - 0.5f) * 65536.0f) + 128;
    const int32_t fdu = static_cast<int32_t>(du * 65536.0f);
    for (int i = 0; i < n; ++i, fu += fdu) {
        const int xi = fu >> 16;
        const uint32_t fx = static_cast<uint32_t>(fu >> 8) & 255;
        const int x0 = xi < 0 ? 0 : (xi > maxU ? maxU : xi);
        const int x1 = xi + 1 < 0 ? 0 : (xi + 1 > maxU ? maxU : xi + 1);
        const uint32_t t00 = load(r0 + x0), t01 = load(r0 + x1), t10 = load(r1 + x0), t11 = load(r1 + x1);
        const uint32_t alphas = (t00 >> 24) | (t01 >> 24) | (t10 >> 24) | (t11 >> 24);
        if (alphas == 0)
            continue;  // transparent all round: nothing to blend
        const Lanes p00 = Premultiplied(t00), p01 = Premultiplied(t01), p10 = Premultiplied(t10),
                    p11 = Premultiplied(t11);
        const uint32_t rb = LerpLanes(LerpLanes(p00.rb, p01.rb, fx), LerpLanes(p10.rb, p11.rb, fx), fy);
        const uint32_t ga = LerpLanes(LerpLanes(p00.ga, p01.ga, fx), LerpLanes(p10.ga, p11.ga, fx), fy);
        uint32_t sr = rb & 255, sb = rb >> 16, sg = ga & 255, sa = ga >> 16;
        if (!untinted) {
            // Colour takes the premultiplied tint but alpha only `ta`; using `tr` here would leave
            // the colour too bright for its alpha.
            sr = (sr * pr + 128) >> 8;
            sg = (sg * pg + 128) >> 8;
            sb = (sb * pb + 128) >> 8;
            sa = (sa * ta + 128) >> 8;
        }
        if (sa == 0)
            continue;
        // Full alpha hides the target, so the pixel is written whole without reading it.
        if (sa >= 255) {
            const uint32_t out = sr | (sg << 8) | (sb << 16) | 0xff000000u;
            std::memcpy(static_cast<void*>(dst + i), &out, 4);
            continue;
        }
        Rgba8& d = dst[i];
        const uint32_t ia = 255 - sa;
        d = {static_cast<uint8_t>(std::min<uint32_t>(255, sr + Div255(d.r * ia))),
             static_cast<uint8_t>(std::min<uint32_t>(255, sg + Div255(d.g * ia))),
             static_cast<uint8_t>(std::min<uint32_t>(255, sb + Div255(d.b * ia))),
             static_cast<uint8_t>(std::min<uint32_t>(255, sa + Div255(d.a * ia)))};
    }
}

// True when every pixel centre falls on a texel centre one to one (a plain or mirrored copy), where
// nearest sampling is exact.
bool PixelExact(const Affine2& inv) {
    auto nearInt = [](float x) { return std::fabs(x - std::round(x)) < 1e-3f; };
    return std::fabs(std::fabs(inv.a) - 1) < 1e-5f && std::fabs(std::fabs(inv.d) - 1) < 1e-5f &&
           std::fabs(inv.b) < 1e-6f && std::fabs(inv.c) < 1e-6f && nearInt(inv.tx) && nearInt(inv.ty);
}

}  // namespace

// The caller keeps ownership of both buffers, which must outlive the draws. The mask is taken with
// its contents and not cleared. The own mask is emptied, so Mask() has nothing to show while a
// shared one is in use.
void Rasterizer::BindShared(Image* target, uint8_t* mask) {
    target_ = target;
    pixelsTouched_ = 0;
    sharedMask_ = mask;
    mask_.clear();
}

// Goes back to the own mask, sized to the target and zeroed; the target's pixels are not touched.
// A null target is allowed and makes Draw do nothing.
void Rasterizer::Bind(Image* target) {
    target_ = target;
    sharedMask_ = nullptr;
    pixelsTouched_ = 0;
    if (target)
        mask_.assign(static_cast<size_t>(target->Width()) * target->Height(), 0);
}

// Clears the own mask only. A shared mask has to be cleared by its owner.
void Rasterizer::ClearMask() {
    std::fill(mask_.begin(), mask_.end(), 0);
}

void Rasterizer::Draw(const DrawCommand& cmd) {
    if (!target_ || cmd.source.Empty())
        return;
    if (cmd.texture && cmd.texture->Empty())
        return;
    const Affine2& m = cmd.transform;
    // A quad squashed to a line or point has no inverse and covers no area. A negative determinant
    // (a mirrored quad) passes.
    if (std::fabs(m.Determinant()) < 1e-12f)
        return;
    const float sw = static_cast<float>(cmd.source.w), sh = static_cast<float>(cmd.source.h);

    // Bounding box of the quad, clipped to the target and the clip rectangle.
    Vec2 corners[4] = {m.Apply({0, 0}), m.Apply({sw, 0}), m.Apply({0, sh}), m.Apply({sw, sh})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = Min(minX, c.x);
        maxX = Max(maxX, c.x);
        minY = Min(minY, c.y);
        maxY = Max(maxY, c.y);
    }
    // Written as negated comparisons so that NaN corners are turned away too; infinite ones are
    // caught by the sum.
    if (!(maxX > minX) || !(maxY > minY) || !std::isfinite(minX + maxX + minY + maxY))
        return;
    const int W = target_->Width(), H = target_->Height();
    // The near sides are held at -1 or above and the far sides at one past the target or below, so
    // a quad reaching far beyond the target still converts to int. The exact clipping follows in
    // Intersect.
    RectI box{FloorToInt(Max(minX, -1.0f)), FloorToInt(Max(minY, -1.0f)), 0, 0};
    box.w = CeilToInt(Min(maxX, W + 1.0f)) - box.x;
    box.h = CeilToInt(Min(maxY, H + 1.0f)) - box.y;
    box = box.Intersect({0, 0, W, H}).Intersect(cmd.clip);
    if (box.Empty())
        return;

    const Affine2 inv = m.Inverse();
    const Look look = ResolveLook(cmd);
    const BlendMode blend = cmd.material ? cmd.material->Blend() : BlendMode::Alpha;
    // The span loops know only tint and alpha blending. Anything that decides pixel by pixel has
    // to be ruled out here, including a new look or mask mode added later.
    const bool simple = look.kind == MaterialKind::Default && cmd.fill.method == FillMethod::None &&
                        cmd.mask == MaskInteraction::None && !cmd.writeMask && blend == BlendMode::Alpha;
    const uint32_t tr = TintFactor(cmd.tint.r), tg = TintFactor(cmd.tint.g), tb = TintFactor(cmd.tint.b),
                   ta = TintFactor(cmd.tint.a);
    // A fully transparent tint draws nothing, yet a mask write still has to run: with a cutoff of
    // 0, alpha 0 passes the test and marks the mask.
    if (ta == 0 && !cmd.writeMask)
        return;
    const Rgba8 white{255, 255, 255, 255};
    const int srcX = cmd.source.x, srcY = cmd.source.y, maxU = cmd.source.w - 1, maxV = cmd.source.h - 1;
    const int texStride = cmd.texture ? cmd.texture->Width() : 0;
    const uint8_t cutoff = static_cast<uint8_t>(std::clamp(cmd.maskAlphaCutoff, 0.0f, 1.0f) * 255.0f);

    // Scaled or rotated quads are filtered; a rotated one also gets edges smoothed over a pixel, so
    // its span reaches half a pixel beyond the quad.
    const bool exact = PixelExact(inv);
    // Any mixing of the axes counts as rotated, a quarter turn included.
    const bool edges = std::fabs(inv.b) > 1e-6f || std::fabs(inv.c) > 1e-6f;
    // Length of the gradient of u and of v over the screen: how many texels one pixel step across
    // that edge pair passes. A sprite drawn at twice its size has 0.5, so its half-pixel margin
    // would be 0.25 texels.
    const float gu = std::sqrt(inv.a * inv.a + inv.c * inv.c), gv = std::sqrt(inv.b * inv.b + inv.d * inv.d);
    const float marginU = edges ? 0.5f * gu : 0, marginV = edges ? 0.5f * gv : 0;

    for (int y = box.y; y < box.y + box.h; ++y) {
        const float Y = y + 0.5f;
        const float u0 = inv.c * Y + inv.tx, v0 = inv.d * Y + inv.ty;
        const float du = inv.a, dv = inv.b;
        // Solve 0 <= u0 + du X < sw and 0 <= v0 + dv X < sh for the pixel centre X.
        float lo = -1e30f, hi = 1e30f;
        bool empty = false;
        // Narrows [lo, hi] to the X where one coordinate is inside its limits. With almost no step
        // the coordinate is constant along the row, so the row is in or out as a whole and the
        // division is avoided. For base -10, step 0.5 and limit 32 the crossings are 20 and 84; a
        // negative step yields them in reverse, hence the swap.
        auto constrain = [&](float base, float step, float limit, float margin) {
            if (std::fabs(step) < 1e-9f) {
                if (base < -margin || base >= limit + margin)
                    empty = true;
                return;
            }
            float t0 = (-margin - base) / step, t1 = (limit + margin - base) / step;
            if (t0 > t1)
                std::swap(t0, t1);
            lo = Max(lo, t0);
            hi = Min(hi, t1);
        };
        constrain(u0, du, sw, marginU);
        constrain(v0, dv, sh, marginV);
        if (empty || !(hi > lo))
            continue;
        // Pixel x is in when its centre x + 0.5 lies in [lo, hi). For lo = 20 and hi = 84 that is
        // ceil(19.5) = 20 up to, but not including, ceil(83.5) = 84. The half-open end lets two
        // quads sharing an edge split the pixels without overlap. The 1e9 bounds keep the casts
        // within int.
        int xs = CeilToInt(Max(lo - 0.5f, -1e9f));
        int xe = CeilToInt(Min(hi - 0.5f, 1e9f));
        xs = std::max(xs, box.x);
        xe = std::min(xe, box.x + box.w);
        if (xe <= xs)
            continue;

        Rgba8* row = target_->Row(y);
        uint8_t* maskRow = MaskData() + static_cast<size_t>(y) * W;
        // Starts at the centre of the first pixel left after clipping, so clipping does not shift
        // the picture.
        float u = u0 + du * (xs + 0.5f), v = v0 + dv * (xs + 0.5f);
        // Counts whole spans, so pixels skipped later for alpha, fill or mask are included.
        pixelsTouched_ += static_cast<uint64_t>(xe - xs);
        if (simple) {
            // Texel coordinates relative to the texture's origin, offset by the source rectangle.
            const Rgba8* base =
                cmd.texture ? cmd.texture->Data() + static_cast<ptrdiff_t>(srcY) * texStride + srcX : nullptr;
            // One-to-one copies and unrotated solid colours need no filter. Unrotated scaling
            // takes the fixed-point loop, whose 16.16 coordinates hold up to 32767 texels; rotated
            // quads and those from wider textures use the float loop.
            if (exact || (!base && !edges))
                SpanDefault(row + xs, xe - xs, base, texStride, u, v, du, dv, maxU, maxV, tr, tg, tb, ta);
            else if (!edges && texStride <= 32767)
                SpanScaled(row + xs, xe - xs, base, texStride, u, v, du, maxU, maxV, tr, tg, tb, ta);
            else
                SpanFiltered(row + xs, xe - xs, base, texStride, u, v, du, dv, maxU, maxV, cmd.tint, edges,
                             sw, sh, gu, gv);
            continue;
        }
        for (int x = xs; x < xe; ++x, u += du, v += dv) {
            int iu = std::clamp(static_cast<int>(u), 0, maxU), iv = std::clamp(static_cast<int>(v), 0, maxV);
            Rgba8 t = cmd.texture ? cmd.texture->At(srcX + iu, srcY + iv) : white;
            if (!exact && cmd.texture) {
                const Premul p =
                    SampleBilinear(cmd.texture->Data() + static_cast<ptrdiff_t>(srcY) * texStride + srcX,
                                   texStride, u, v, maxU, maxV);
                // Divides the alpha back out, because tint, Shade and the blends below expect
                // straight colour. Zero alpha gives a factor of 0 and avoids dividing by it.
                const float inv255 = p.a > 0 ? 255.0f / p.a : 0;
                t = {ToByte(p.r * inv255 / 255.0f), ToByte(p.g * inv255 / 255.0f),
                     ToByte(p.b * inv255 / 255.0f), ToByte(p.a)};
            }
            // Colour here is straight, so coverage scales alpha alone. It comes before the mask
            // test, so smoothed edges count against the cutoff as well.
            if (edges)
                t.a = static_cast<uint8_t>(t.a * EdgeCoverage(u, v, sw, sh, gu, gv) + 0.5f);
            const float fu = u / sw, fv = v / sh;
            // Tested ahead of the mask write, so a partly filled image marks only its visible
            // part.
            if (cmd.fill.method != FillMethod::None && !FillVisible(cmd.fill, fu, fv))
                continue;
            // Marks the mask and leaves the target's colour alone. Pixels are only ever set, not
            // reset, so several mask draws add up until the mask is cleared.
            if (cmd.writeMask) {
                if (((t.a * ta + 128) >> 8) >= cutoff)
                    maskRow[x] = 255;
                continue;
            }
            if (cmd.mask == MaskInteraction::VisibleInsideMask && maskRow[x] == 0)
                continue;
            if (cmd.mask == MaskInteraction::VisibleOutsideMask && maskRow[x] != 0)
                continue;
            float r = t.r / 255.0f * cmd.tint.r, g = t.g / 255.0f * cmd.tint.g, b = t.b / 255.0f * cmd.tint.b,
                  a = t.a / 255.0f * std::clamp(cmd.tint.a, 0.0f, 1.0f);
            // Position is passed in texels of the whole texture, which ties the noise and stripes
            // to the picture and not to the screen, while `fu` is the fraction across the quad.
            if (look.kind != MaterialKind::Default && !Shade(look, r, g, b, a, srcX + iu, srcY + iv, fu))
                continue;
            uint32_t sa = static_cast<uint32_t>(a * 255.0f + 0.5f);
            if (sa == 0)
                continue;
            uint32_t sr = static_cast<uint32_t>(r * 255.0f + 0.5f),
                     sg = static_cast<uint32_t>(g * 255.0f + 0.5f),
                     sb = static_cast<uint32_t>(b * 255.0f + 0.5f);
            Rgba8& d = row[x];
            // Adds the source weighted by its alpha, stopping at 255. Alpha takes the larger of
            // the two instead of the sum.
            if (blend == BlendMode::Additive) {
                d.r = static_cast<uint8_t>(std::min<uint32_t>(255, d.r + Div255(sr * sa)));
                d.g = static_cast<uint8_t>(std::min<uint32_t>(255, d.g + Div255(sg * sa)));
                d.b = static_cast<uint8_t>(std::min<uint32_t>(255, d.b + Div255(sb * sa)));
                d.a = std::max<uint8_t>(d.a, static_cast<uint8_t>(sa));
                continue;
            }
            // The source weight and `ia` add up to 255, so for source channels up to 255 the sums
            // stay in the range of Div255 and fit a byte.
            uint32_t ia = 255 - sa;
            d.r = static_cast<uint8_t>(Div255(sr * sa + d.r * ia));
            d.g = static_cast<uint8_t>(Div255(sg * sa + d.g * ia));
            d.b = static_cast<uint8_t>(Div255(sb * sa + d.b * ia));
            d.a = static_cast<uint8_t>(sa + Div255(d.a * ia));
        }
    }
}

}  // namespace Korvane::Engine
