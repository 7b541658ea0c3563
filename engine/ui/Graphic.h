#pragma once
#include <optional>
#include <string>

#include "engine/render/DrawCommand.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/text/TextRenderer.h"

namespace Korvane::Engine {

class RectTransform;

// How a graphic is drawn this frame: its local rectangle's map to output pixels, the group alpha,
// and the clip of the masks above it.
struct UiDrawContext {
    IRenderer& out;
    Affine2 localToScreen;
    float alpha = 1;
    RectI clip{INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX};
    float time = 0;
    class Presentation* presentation = nullptr;
};

// The base of drawn UI: a colour, a material and whether it catches pointers. Needs a RectTransform
// on its object.
class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }
    float Alpha() const { return color_.a; }
    void SetAlpha(float a) { color_.a = a; }
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }
    const MaterialPtr& GetMaterial() const { return material_; }
    void SetMaterial(MaterialPtr m) { material_ = std::move(m); }
    RectTransform* Rect() const;
    // A multiplier the owning selectable sets for its state (pressed, disabled), on top of the colour.
    Color StateTint() const { return stateTint_; }
    void SetStateTint(Color c) { stateTint_ = c; }

    virtual void Draw(UiDrawContext& context) = 0;

protected:
    // A quad over the local rectangle with `texture` (null: solid) of the given source.
    void DrawQuad(UiDrawContext& context, const Image* texture, RectI source, const ImageFill& fill,
                  Color tint);

private:
    Color color_ = Color::White();
    Color stateTint_ = Color::White();
    bool raycastTarget_ = true;
    MaterialPtr material_;
};

// Simple stretches the sprite; Sliced keeps the sprite's nine-slice corners (and with a horizontal
// or vertical fill shows only that share of the rectangle, for bars); Filled cuts the sprite by its fill.
enum class ImageType { Simple, Sliced, Filled };

class UiImage : public Graphic {
public:
    const SpritePtr& GetSprite() const { return sprite_; }
    void SetSprite(SpritePtr s) { sprite_ = std::move(s); }
    ImageType Type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    FillMethod GetFillMethod() const { return fill_.method; }
    void SetFillMethod(FillMethod m) { fill_.method = m; }
    float FillAmount() const { return fill_.amount; }
    void SetFillAmount(float a) { fill_.amount = a < 0 ? 0 : (a > 1 ? 1 : a); }
    FillOrigin GetFillOrigin() const { return fill_.origin; }
    void SetFillOrigin(FillOrigin o) { fill_.origin = o; }
    bool FillClockwise() const { return fill_.clockwise; }
    void SetFillClockwise(bool c) { fill_.clockwise = c; }

    void Draw(UiDrawContext& context) override;

private:
    void DrawSliced(UiDrawContext& context, const Sprite& sprite);
    SpritePtr SpriteAsShown(const UiDrawContext& context) const;
    SpritePtr sprite_;
    ImageType type_ = ImageType::Simple;
    ImageFill fill_{FillMethod::Horizontal, FillOrigin::Left, 1, true};
};

// A text label. With `FollowLanguageDirection` on, right-to-left languages of the presentation's
// localization lay it out right to left.
class UiText : public Graphic {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string t) { text_ = std::move(t); }
    int FontSize() const { return style_.size; }
    void SetFontSize(int size) { style_.size = size; }
    TextAlignment Alignment() const { return style_.alignment; }
    void SetAlignment(TextAlignment a) { style_.alignment = a; }
    bool RichText() const { return style_.richText; }
    void SetRichText(bool on) { style_.richText = on; }
    void SetFontFamily(std::string family) { style_.family = std::move(family); }
    bool RightToLeft() const { return style_.rightToLeft; }
    void SetRightToLeft(bool on) { style_.rightToLeft = on; }
    bool FollowLanguageDirection() const { return followDirection_; }
    void SetFollowLanguageDirection(bool on) { followDirection_ = on; }
    // Off: one line, cut at the box's edges (an input field's line scrolls inside it instead).
    bool Wrap() const { return style_.wrap; }
    void SetWrap(bool on) { style_.wrap = on; }
    // Best fit: with a smallest size above 0, a text that needs more than its box is laid out at the
    // largest size from the font size down to this one at which it fits (at this one when none does).
    int MinFontSize() const { return minSize_; }
    void SetMinFontSize(int size) { minSize_ = size; }
    // The pixel size the text is laid out at in a box of w x h pixels: style.size (the font size in
    // pixels at `scale` pixels per unit), or smaller under best fit.
    int FittedSize(Presentation& p, const TextStyle& style, int w, int h, float scale) const;

    // The caret, selection and composition an input field shows over the text (none: plain text).
    void SetEditMarks(std::optional<TextEditMarks> marks) { marks_ = std::move(marks); }
    const std::optional<TextEditMarks>& EditMarks() const { return marks_; }
    // The caret place of the shown text nearest to a point of the output.
    size_t OffsetAtScreen(Vec2 screen);
    // How far a line longer than the box is scrolled to keep the marks' caret in view (local units;
    // 0 without marks).
    float Scroll() const { return scroll_; }

    void Draw(UiDrawContext& context) override;

private:
    // The style and pixel box the text is drawn with under the transform to the output.
    // drawScale: the share of the output the surface drawn on has (below 1 under a reduced render scale).
    bool PixelLayout(Presentation& p, const Affine2& localToScreen, float drawScale, TextStyle& style, int& w,
                     int& h) const;
    // Moves the scroll just enough to bring the marks' caret into a box of w x h pixels.
    void FollowCaret(Presentation& p, const TextStyle& style, int w, int h);
    std::string text_;
    TextStyle style_;
    int minSize_ = 0;
    bool followDirection_ = true;
    // The last best fit, kept while text, style and box stay the same (it measures the text).
    struct Fit {
        std::string text;
        TextStyle style;
        int w = -1, h = -1, smallest = 0, size = 0;
    };
    mutable Fit fit_;
    std::optional<TextEditMarks> marks_, cachedMarks_;
    float scroll_ = 0;
    // The rasterised text, kept while text, style and pixel size stay the same.
    std::string cachedText_;
    TextStyle cachedStyle_;
    int cachedW_ = -1, cachedH_ = -1;
    Image cached_;
};

}  // namespace Korvane::Engine
