#include "client/app/data/SpriteSource.h"

#include "engine/ui/Graphic.h"

namespace Korvane::CxClient::UI {

namespace {
NullSpriteSource noPictures;
ISpriteSource* installed = nullptr;
}  // namespace

ISpriteSource& DefaultSprites() {
    return installed ? *installed : noPictures;
}

void SetDefaultSprites(ISpriteSource* source) {
    installed = source;
}

void ShowSprite(Engine::UiImage* image, const SpriteReference& reference, ISpriteSource* source) {
    if (image && !reference.address.empty())
        image->SetSprite(SpritesOr(source).GetSprite(reference));
}

}  // namespace Korvane::CxClient::UI
