#pragma once
// Where the shop's widgets get the pictures of their sprite references (the client has no sprite
// catalogue yet; see ISpriteSource). Null by default: references show no picture.

#include "client/app/data/SpriteSource.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace Korvane::CxClient::UI::Shop {

ISpriteSource& ShopSprites();
// Must outlive the shop's widgets; null puts the null source back.
void SetShopSprites(ISpriteSource* source);

// Sets the image's picture from the reference; nothing for a missing image.
void SetSprite(const Engine::Ref<Engine::UiImage>& image, const SpriteReference& reference);

}  // namespace Korvane::CxClient::UI::Shop
