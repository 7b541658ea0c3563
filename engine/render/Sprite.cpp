#include "engine/render/Sprite.h"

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

const SpritePtr& SpriteStrip::FrameAt(float t) const {
    if (frames.empty())
        throw std::logic_error("sprite strip has no frames");
    float clamped = std::isfinite(t) ? std::fmin(std::fmax(t, 0.0f), 1.0f) : 0.0f;
    size_t index = static_cast<size_t>(clamped * frames.size());
    if (index >= frames.size())
        index = frames.size() - 1;
    return frames[index];
}

}  // namespace Korvane::Engine
