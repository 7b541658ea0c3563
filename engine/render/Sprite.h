#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Geometry.h"
#include "engine/render/Image.h"

namespace Korvane::Engine {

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

    bool Valid() const { return texture && !rect.Empty(); }
    Vec2 WorldSize() const { return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit}; }

    // A sprite covering the whole image.
    static std::shared_ptr<Sprite> FromImage(std::shared_ptr<const Image> image, float pixelsPerUnit = 100,
                                             std::string name = {});
};
using SpritePtr = std::shared_ptr<const Sprite>;

// Frames of one animation or of one object drawn at several angles, sharing an atlas.
struct SpriteStrip {
    std::shared_ptr<const Image> atlas;
    std::vector<SpritePtr> frames;

    size_t Count() const { return frames.size(); }
    // The frame shown at normalised time t (0 <= t < 1 maps onto the frames; t = 1 is the last frame).
    const SpritePtr& FrameAt(float t) const;
};

}  // namespace Korvane::Engine
