#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Geometry.h"
#include "engine/render/Image.h"

namespace Korvane::Engine {

struct Sprite;

// The same picture at other sizes, for vector art: `At` gives it rasterised so that its longer
// side is `longerSide` pixels, with the same world size and pivot; null when it cannot. An
// implementation keeps what it made until it goes, so a sprite it returned stays valid as long as
// the source.
class SpriteSizes {
public:
    virtual ~SpriteSizes() = default;
    virtual std::shared_ptr<const Sprite> At(int longerSide) = 0;
};

// A region of a texture with a pivot; world size = pixel size / pixelsPerUnit.
struct Sprite {
    std::shared_ptr<const Image> texture;
    RectI rect;                 // pixels of `texture`
    Vec2 pivot{0.5f, 0.5f};     // normalised, (0, 0) = bottom-left
    float pixelsPerUnit = 100;  // pixels per world unit
    std::string name;
    // Nine-slice borders in pixels (left, bottom, right, top): the corners keep their size when a
    // sliced UI image stretches, the edges stretch along one axis.
    int borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
    bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
    // Set for vector art, which can be rasterised again at the size it is shown at.
    std::shared_ptr<SpriteSizes> sizes;

    bool Valid() const { return texture && !rect.Empty(); }
    Vec2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }

    // A sprite covering the whole image.
    static std::shared_ptr<Sprite> FromImage(std::shared_ptr<const Image> image, float pixelsPerUnit = 100,
                                             std::string name = {});
};
using SpritePtr = std::shared_ptr<const Sprite>;

// The sprite to draw where each pixel of `sprite` covers `outputPixelsPerPixel` output pixels. For
// vector art shown more than a size step (a quarter octave) smaller or at all larger than its
// pixels, the picture rasterised at the step at or above the shown size, so it is neither
// minified nor magnified by much; otherwise, and for bitmaps and nine-slice sprites, the sprite
// itself.
SpritePtr SpriteForShownScale(const SpritePtr& sprite, float outputPixelsPerPixel);
// The longer side, in pixels, that a picture of `longerSide` pixels shown `scale` times gets:
// the step of the ladder 16 * 2^(k/4) at or above the shown size, within [8, 4096].
int ShownSizeStep(int longerSide, float scale);

// Frames of one animation or of one object drawn at several angles, sharing an atlas.
struct SpriteStrip {
    std::shared_ptr<const Image> atlas;
    std::vector<SpritePtr> frames;

    size_t Count() const { return frames.size(); }
    // The frame shown at normalised time t (0 <= t < 1 maps onto the frames; t = 1 is the last frame).
    const SpritePtr& FrameAt(float t) const;
};

}  // namespace Korvane::Engine
