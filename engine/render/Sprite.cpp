/*
 * Builds sprites from images and picks which picture to draw: a vector sprite re-rasterised near
 * its shown size, or a strip's frame for a given time. Sizes are rounded to a ladder of steps, so
 * a smooth zoom asks for few different rasterisations.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Korvane::Engine {

std::shared_ptr<Sprite> Sprite::FromImage(std::shared_ptr<const Image> image, float pixelsPerUnit,
                                          std::string name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, image->Width(), image->Height()};
    sprite->texture = std::move(image);
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->name = std::move(name);
    return sprite;
}

int ShownSizeStep(int longerSide, float scale) {
    const float shown = static_cast<float>(longerSide) * scale;
    // Written as a negation so that NaN also ends up at 8.
    if (!(shown > 8))
        return 8;
    if (shown >= 4096)
        return 4096;
    // Steps of a quarter octave from 16: 16, 19, 23, 27, 32, 38, ...
    const int k = static_cast<int>(std::ceil(4 * std::log2(shown / 16) - 1e-4f));
    // A shown size of 20 gives k = 2 and 23 pixels. The small amount subtracted above keeps an
    // exact step such as 32 from rounding up to the next.
    const int step = static_cast<int>(std::lround(16 * std::exp2(k / 4.0f)));
    return std::clamp(step, 8, 4096);
}

SpritePtr SpriteForShownScale(const SpritePtr& sprite, float outputPixelsPerPixel) {
    // A nine-slice sprite keeps its own pixels: its borders are authored on them.
    if (!sprite || !sprite->sizes || sprite->HasBorder() || !std::isfinite(outputPixelsPerPixel) ||
        outputPixelsPerPixel <= 0)
        return sprite;
    const int longer = std::max(sprite->rect.w, sprite->rect.h);
    const float shown = longer * outputPixelsPerPixel;
    // Close enough: at most a step above the shown size, never below it.
    if (longer >= shown - 0.5f && longer <= shown * 1.19f + 0.5f)
        return sprite;
    // A 100-pixel sprite shown at 0.5 covers 50 and gets the 54 step; if that cannot be made, the
    // original is drawn.
    SpritePtr sized = sprite->sizes->At(ShownSizeStep(longer, outputPixelsPerPixel));
    return sized && sized->Valid() ? sized : sprite;
}

const SpritePtr& SpriteStrip::FrameAt(float t) const {
    if (frames.empty())
        throw std::logic_error("sprite strip has no frames");
    float clamped = std::isfinite(t) ? std::fmin(std::fmax(t, 0.0f), 1.0f) : 0.0f;
    // With 4 frames t = 0.5 gives index 2, and t = 1 gives 4, which is pulled back to 3.
    size_t index = static_cast<size_t>(clamped * frames.size());
    if (index >= frames.size())
        index = frames.size() - 1;
    return frames[index];
}

}  // namespace Korvane::Engine
