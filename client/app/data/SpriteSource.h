#pragma once
// How an authored sprite reference becomes a picture. Widgets ask the source they are given, else
// the client's default source, which the composition root installs; with none, a reference shows no
// picture.

#include "client/app/data/AssetReferences.h"
#include "engine/render/Sprite.h"
#include "shared/model/config/ConfigEnums.h"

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
// The art set's picture of a closed chest ("Assets/Sprites/Chests/<type>_Closed.png") from the
// default source; none for None. The menu's chests and the battle's result panel show it.
Engine::SpritePtr ChestArt(CxShared::ChestType type);

}  // namespace Korvane::CxClient::UI
