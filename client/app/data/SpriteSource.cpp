#include "client/app/data/SpriteSource.h"

#include "client/app/wiring/LinkSlot.h"
#include "engine/ui/Graphic.h"

namespace Korvane::CxClient::UI {

namespace {
NullSpriteSource noPictures;
Wiring::LinkSlot<ISpriteSource> installed{"app", "default sprite source"};
}  // namespace

ISpriteSource& DefaultSprites() {
    ISpriteSource* source = installed.Get();
    return source ? *source : noPictures;
}

void SetDefaultSprites(ISpriteSource* source) {
    installed.Install(source);
}

void ShowSprite(Engine::UiImage* image, const SpriteReference& reference, ISpriteSource* source) {
    if (image && !reference.address.empty())
        image->SetSprite(SpritesOr(source).GetSprite(reference));
}

}  // namespace Korvane::CxClient::UI
