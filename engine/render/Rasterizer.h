#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/DrawCommand.h"
#include "engine/render/Image.h"

namespace Korvane::Engine {

// Draws quads into an RGBA target: one-to-one copies sampled nearest, scaled or rotated ones
// bilinearly with premultiplied alpha (rotated ones with edges smoothed over a pixel), with the
// material looks, image fills and a one-byte-per-pixel mask buffer. Single-threaded, no allocation per draw.
class Rasterizer {
public:
    void Bind(Image* target);
    // Draws into `target` with a mask buffer owned elsewhere (one byte per target pixel), as the
    // band workers of the software renderer do: each writes only the rows of its band.
    void BindShared(Image* target, uint8_t* mask);
    Image* Target() const { return target_; }
    void ClearMask();
    void Draw(const DrawCommand& cmd);
    // Number of pixels written since Bind (for diagnostics and benchmarks).
    uint64_t PixelsTouched() const { return pixelsTouched_; }
    const std::vector<uint8_t>& Mask() const { return mask_; }

private:
    Image* target_ = nullptr;
    std::vector<uint8_t> mask_;
    uint8_t* sharedMask_ = nullptr;
    uint8_t* MaskData() { return sharedMask_ ? sharedMask_ : mask_.data(); }
    uint64_t pixelsTouched_ = 0;
};

}  // namespace Korvane::Engine
