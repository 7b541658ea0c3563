/*
 * Turns UI images and text into draw commands for the renderer. DrawQuad is the common path,
 * mapping a source rectangle onto the object's local rectangle with tint, clip and material;
 * sliced images issue up to nine commands of their own. Text is laid out in whole pixels,
 * rasterised into a cached image and drawn as one quad, so it is rendered again only when its
 * content, style, marks or pixel size change. Drawing and pointer lookup both take their layout
 * from PixelLayout, which keeps caret places in line with what is shown.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/presentation/Presentation.h"
#include "engine/presentation/UiTree.h"
#include "engine/render/ShownScale.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Korvane::Engine {

RectTransform* Graphic::Rect() const {
    return GetComponent<RectTransform>();
}

void Graphic::DrawQuad(UiDrawContext& context, const Image* texture, RectI source, const ImageFill& fill,
                       Color tint) {
    RectTransform* rt = Rect();
    if (!rt || source.Empty())
        return;
    RectF r = rt->Rect();
    if (r.w <= 0 || r.h <= 0)
        return;
    DrawCommand cmd;
    cmd.texture = texture;
    cmd.source = source;
    // Source rows run downward and local y upward, hence the negative y scale and the origin at
    // the top edge. A 100 x 25 source on a 200 x 50 rectangle at (0, 0) gives scales 2 and -2, and
    // source point (0, 0) lands at (0, 50).
    Affine2 quad{r.w / source.w, 0, 0, -r.h / source.h, r.x, r.y + r.h};
    cmd.transform = context.localToScreen * quad;
    cmd.tint = tint * stateTint_;
    cmd.tint.a *= context.alpha;
    cmd.material = material_.get();
    cmd.clip = context.clip;
    cmd.fill = fill;
    cmd.time = context.time;
    context.out.Draw(cmd);
}

void UiImage::DrawSliced(UiDrawContext& context, const Sprite& s) {
    RectTransform* rt = Rect();
    if (!rt)
        return;
    RectF r = rt->Rect();
    if (r.w <= 0 || r.h <= 0)
        return;
    // Border sizes in canvas units: a sprite of 100 pixels per unit maps one pixel to one unit.
    float k = 100.0f / (s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f);
    float L = s.borderLeft * k, R = s.borderRight * k, B = s.borderBottom * k, T = s.borderTop * k;
    // Borders wider than the rectangle shrink together and keep their ratio: 30 and 10 in a width
    // of 20 become 15 and 5, and the middle column gets no width and is skipped below.
    if (L + R > r.w && L + R > 0) {
        float f = r.w / (L + R);
        L *= f;
        R *= f;
    }
    if (B + T > r.h && B + T > 0) {
        float f = r.h / (B + T);
        B *= f;
        T *= f;
    }
    const float xs[4] = {r.x, r.x + L, r.x + r.w - R, r.x + r.w};
    const float ys[4] = {r.y, r.y + B, r.y + r.h - T, r.y + r.h};
    const int sw = s.rect.w, sh = s.rect.h;
    const int us[4] = {0, s.borderLeft, sw - s.borderRight, sw};
    // With a height of 64, a bottom border of 10 and a top border of 12 this is {64, 54, 12, 0}:
    // it falls while ys rises, so index 0 is the bottom edge in both.
    const int vs[4] = {sh, sh - s.borderBottom, s.borderTop, 0};  // texture rows run downward
    UiDrawContext ctx = context;
    if (fill_.method == FillMethod::Horizontal || fill_.method == FillMethod::Vertical) {
        // The fill shows a share of the rectangle; the slices keep their shape inside it.
        RectF shown = r;
        if (fill_.method == FillMethod::Horizontal) {
            shown.w = r.w * fill_.amount;
            if (fill_.origin == FillOrigin::Right)
                shown.x = r.x + r.w - shown.w;
        } else {
            shown.h = r.h * fill_.amount;
            if (fill_.origin == FillOrigin::Top)
                shown.y = r.y + r.h - shown.h;
        }
        if (shown.w <= 0 || shown.h <= 0)
            return;
        // The clip is an upright box in output pixels, so it is taken from all four mapped
        // corners: the transform may flip or turn the rectangle.
        const Affine2& m = context.localToScreen;
        Vec2 c[4] = {m.Apply({shown.x, shown.y}), m.Apply({shown.x + shown.w, shown.y}),
                     m.Apply({shown.x, shown.y + shown.h}), m.Apply({shown.x + shown.w, shown.y + shown.h})};
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (Vec2 v : c) {
            x0 = std::min(x0, v.x);
            x1 = std::max(x1, v.x);
            y0 = std::min(y0, v.y);
            y1 = std::max(y1, v.y);
        }
        int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
        ctx.clip = ctx.clip.Intersect(
            {ix0, iy0, static_cast<int>(std::lround(x1)) - ix0, static_cast<int>(std::lround(y1)) - iy0});
        if (ctx.clip.Empty())
            return;
    }
    Color tint = GetColor() * StateTint();
    tint.a *= context.alpha;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            float qw = xs[i + 1] - xs[i], qh = ys[j + 1] - ys[j];
            int su = us[i], sv = vs[j + 1], sW = us[i + 1] - us[i], sH = vs[j] - vs[j + 1];
            // Skips slices without area, so a sprite without borders is drawn by its centre slice
            // alone and the scales below do not divide by zero.
            if (qw <= 0 || qh <= 0 || sW <= 0 || sH <= 0)
                continue;
            DrawCommand cmd;
            cmd.texture = s.texture.get();
            cmd.source = {s.rect.x + su, s.rect.y + sv, sW, sH};
            cmd.transform = ctx.localToScreen * Affine2{qw / sW, 0, 0, -qh / sH, xs[i], ys[j + 1]};
            cmd.tint = tint;
            cmd.material = GetMaterial().get();
            cmd.clip = ctx.clip;
            cmd.time = ctx.time;
            ctx.out.Draw(cmd);
        }
    }
}

SpritePtr UiImage::SpriteAsShown(const UiDrawContext& context) const {
    RectTransform* rt = Rect();
    if (!sprite_ || !sprite_->sizes || !rt)
        return sprite_;
    const Affine2& m = context.localToScreen;
    // These are the lengths of the mapped x and y axes, so a rotation does not change the scale: a
    // = 0, b = 2 still gives 2.
    const float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    const Sprite& s = *sprite_;
    float scale;
    if (type_ == ImageType::Sliced) {
        // The corners keep their canvas size: one sprite pixel is 100 / pixelsPerUnit canvas units.
        scale = std::max(sx, sy) * 100.0f / (s.pixelsPerUnit > 0 ? s.pixelsPerUnit : 100.0f);
    } else {
        const RectF r = rt->Rect();
        scale = ShownScale(r.w * sx / s.rect.w, r.h * sy / s.rect.h);
    }
    return SpriteForShownScale(sprite_, scale * context.out.DrawScale());
}

void UiImage::Draw(UiDrawContext& context) {
    // Vector art is drawn from a copy rasterised near the size it covers on the output.
    const SpritePtr shown = SpriteAsShown(context);
    if (type_ == ImageType::Sliced && shown && shown->Valid()) {
        DrawSliced(context, *shown);
        return;
    }
    // A Simple image ignores the fill settings it holds. Without a valid sprite the quad is solid,
    // and its 64 x 64 source only has to be non-empty, since DrawQuad scales it to the rectangle
    // whatever its size.
    ImageFill fill = type_ == ImageType::Filled ? fill_ : ImageFill{};
    if (shown && shown->Valid())
        DrawQuad(context, shown->texture.get(), shown->rect, fill, GetColor());
    else
        DrawQuad(context, nullptr, {0, 0, 64, 64}, fill, GetColor());
}

bool UiText::PixelLayout(Presentation& p, const Affine2& m, float drawScale, TextStyle& style, int& w,
                         int& h) const {
    RectTransform* rt = Rect();
    if (!rt)
        return false;
    RectF r = rt->Rect();
    // Rasterised for the pixels it covers: the output's, or the smaller surface's under a reduced
    // render scale for a canvas drawn with the world.
    float sx = drawScale * std::sqrt(m.a * m.a + m.b * m.b),
          sy = drawScale * std::sqrt(m.c * m.c + m.d * m.d);
    w = static_cast<int>(std::lround(r.w * sx));
    h = static_cast<int>(std::lround(r.h * sy));
    // Refuses an empty box or one beyond 8192 pixels a side; Draw then draws nothing and
    // OffsetAtScreen answers with the end of the text.
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return false;
    style = style_;
    style.size = std::max(1, static_cast<int>(std::lround(style_.size * sy)));
    // Rendered opaque: Draw applies the alpha to the finished quad, so a fade does not force new
    // rasterising.
    style.color = GetColor().WithAlpha(1);
    if (followDirection_ && p.Texts().IsRightToLeft())
        style.rightToLeft = true;
    style.size = FittedSize(p, style, w, h, sy);
    return true;
}

int UiText::FittedSize(Presentation& p, const TextStyle& style, int w, int h, float scale) const {
    // The smallest size is scaled like the font size: 12 at 1.5 pixels per unit is 18. From a
    // style size of 30 the loop tries 30, 29 and so on down to 19, and takes 18 without measuring
    // it.
    const int smallest = std::max(1, static_cast<int>(std::lround(static_cast<float>(minSize_) * scale)));
    if (minSize_ <= 0 || smallest >= style.size || text_.empty() || w <= 0 || h <= 0)
        return style.size;
    // The layout asks for the size on each draw, so the last answer is kept. The key holds the
    // style as requested, before shrinking.
    if (fit_.text == text_ && fit_.style == style && fit_.w == w && fit_.h == h && fit_.smallest == smallest)
        return fit_.size;
    TextStyle trial = style;
    for (; trial.size > smallest; --trial.size) {
        const Vec2 need = p.Text().Measure(text_, trial, w);
        if (need.x <= static_cast<float>(w) && need.y <= static_cast<float>(h))
            break;
    }
    fit_ = {text_, style, w, h, smallest, trial.size};
    return trial.size;
}

size_t UiText::OffsetAtScreen(Vec2 screen) {
    Presentation* p = Presentation::Of(GetEngine());
    RectTransform* rt = Rect();
    if (!p || !rt)
        return text_.size();
    const Affine2 m = UiLocalToScreen(*p, GetGameObject());
    TextStyle style;
    int w = 0, h = 0;
    if (!PixelLayout(*p, m, 1, style, w, h))
        return text_.size();
    // The image spans the local rectangle, its first row at the rectangle's top.
    const RectF r = rt->Rect();
    // Goes back from output to local units, then to image pixels with rows counted from the top. A
    // point 30 units into the box with a scroll of 20, at 2 pixels per unit, is pixel column 100.
    const Vec2 local = m.Inverse().Apply(screen);
    const Vec2 pixel{(local.x - r.x + scroll_) / r.w * static_cast<float>(w),
                     (r.y + r.h - local.y) / r.h * static_cast<float>(h)};
    return p->Text().OffsetAt(text_, style, w, h, pixel);
}

void UiText::FollowCaret(Presentation& p, const TextStyle& style, int w, int h) {
    const RectTransform* rt = Rect();
    // Only an unwrapped line with a caret to follow scrolls; anything else returns to 0, so that
    // an old scroll does not linger.
    if (!marks_ || marks_->keepInView == TextEditMarks::kNone || style.wrap || !rt || rt->Rect().w <= 0) {
        scroll_ = 0;
        return;
    }
    const float pixelsPerUnit = static_cast<float>(w) / rt->Rect().w;
    const std::vector<CaretStop> stops = p.Text().CaretStops(text_, style, w, h);
    if (stops.empty())
        return;
    float left = stops.front().x, right = left, caret = left;
    for (const CaretStop& s : stops) {
        left = std::min(left, s.x);
        right = std::max(right, s.x);
        if (s.offset <= marks_->keepInView)
            caret = s.x;  // the stops go in byte order: the last one at or before the caret
    }
    // The caret's own width stays inside the box at the line's end.
    const float room = static_cast<float>(w) - std::max(2.0f, static_cast<float>(h) / 14 + 1);
    if (left >= 0 && right <= room) {
        scroll_ = 0;  // the line fits where its alignment put it
        return;
    }
    // Starts from the current scroll, so the view moves only when the caret leaves it. With shift
    // 50 and room 190, a caret at 100 changes nothing, while one at 260 gives a shift of 70.
    float shift = scroll_ * pixelsPerUnit;
    if (caret < shift)
        shift = caret;
    else if (caret > shift + room)
        shift = caret - room;
    // No empty room past either end of the line while it is longer than the box.
    shift = std::clamp(shift, left, std::max(left, right - room));
    // Kept in local units, so it still holds when the box covers a different number of pixels.
    scroll_ = shift / pixelsPerUnit;
}

void UiText::Draw(UiDrawContext& context) {
    Presentation* p = context.presentation;
    if (!p || (text_.empty() && !marks_))
        return;
    TextStyle style;
    int w = 0, h = 0;
    if (!PixelLayout(*p, context.localToScreen, context.out.DrawScale(), style, w, h))
        return;
    if (cached_.Empty() || text_ != cachedText_ || !(style == cachedStyle_) || w != cachedW_ ||
        h != cachedH_ || marks_ != cachedMarks_) {
        FollowCaret(*p, style, w, h);
        std::optional<TextEditMarks> shown = marks_;
        if (shown)  // the layout above has a rectangle of positive width
            shown->scroll = static_cast<int>(std::lround(scroll_ * static_cast<float>(w) / Rect()->Rect().w));
        cached_ = p->Text().Render(text_, style, w, h, shown ? &*shown : nullptr);
        cachedText_ = text_;
        cachedStyle_ = style;
        cachedMarks_ = marks_;
        cachedW_ = w;
        cachedH_ = h;
    }
    // The glyphs already carry their colour, so only the alpha is passed: tinting a 0.5 grey again
    // would darken it to 0.25.
    DrawQuad(context, &cached_, {0, 0, w, h}, {}, Color::White().WithAlpha(GetColor().a));
}

}  // namespace Korvane::Engine
