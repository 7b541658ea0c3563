#pragma once
// How an authored sprite reference becomes a picture. Widgets ask the source they are given, else
// the client's default source, which the composition root installs; with none, a reference shows no
// picture.

#include "client/app/data/AssetReferences.h"
#include "engine/render/Sprite.h"

namespace Korvane::Engine {
class UiImage;
}

namespace Korvane::CxClient::UI {

class ISpriteSource {
public:
    virtual ~ISpriteSource() = default;
    // The picture at the reference's address; null when there is none.
    virtual Engine::SpritePtr GetSprite(const SpriteReference& reference) = 0;
};

class NullSpriteSource final : public ISpriteSource {
public:
    Engine::SpritePtr GetSprite(const SpriteReference&) override { return nullptr; }
};

// The client's default source (the null source until one is installed). An installed source must
// outlive the widgets, or be taken out again with nullptr.
ISpriteSource& DefaultSprites();
void SetDefaultSprites(ISpriteSource* source);
// The given source, else the default.
inline ISpriteSource& SpritesOr(ISpriteSource* source) {
    return source ? *source : DefaultSprites();
}
// Puts the reference's picture (from `source`, else the default) on the image; nothing for no image
// or an empty reference.
void ShowSprite(Engine::UiImage* image, const SpriteReference& reference, ISpriteSource* source = nullptr);

}  // namespace Korvane::CxClient::UI
