#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/presentation/Presentation.h"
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

void UiImage::Draw(UiDrawContext& context) {
    ImageFill fill = type_ == ImageType::Filled ? fill_ : ImageFill{};
    if (sprite_ && sprite_->Valid())
        DrawQuad(context, sprite_->texture.get(), sprite_->rect, fill, GetColor());
    else
        DrawQuad(context, nullptr, {0, 0, 64, 64}, fill, GetColor());
}

void UiText::Draw(UiDrawContext& context) {
    RectTransform* rt = Rect();
    Presentation* p = context.presentation;
    if (!rt || !p || text_.empty())
        return;
    RectF r = rt->Rect();
    const Affine2& m = context.localToScreen;
    float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
    int w = static_cast<int>(std::lround(r.w * sx)), h = static_cast<int>(std::lround(r.h * sy));
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192)
        return;
    TextStyle style = style_;
    style.size = std::max(1, static_cast<int>(std::lround(style_.size * sy)));
    style.color = GetColor().WithAlpha(1);
    if (followDirection_ && p->Texts().IsRightToLeft())
        style.rightToLeft = true;
    if (cached_.Empty() || text_ != cachedText_ || !(style == cachedStyle_) || w != cachedW_ ||
        h != cachedH_) {
        cached_ = p->Text().Render(text_, style, w, h);
        cachedText_ = text_;
        cachedStyle_ = style;
        cachedW_ = w;
        cachedH_ = h;
    }
    DrawQuad(context, &cached_, {0, 0, w, h}, {}, Color::White().WithAlpha(GetColor().a));
}

}  // namespace Korvane::Engine
