/*
 * `current` always points at a source: while it rests on nullSource, which also stands for "none
 * set", ShopSprites hands out DefaultSprites() instead, and SetSprite draws its pictures from
 * there.
 */
#include "client/collection/shop/ShopSprites.h"

#include "engine/ui/Graphic.h"

namespace Korvane::CxClient::UI::Shop {
namespace {
NullSpriteSource nullSource;
ISpriteSource* current = &nullSource;
}  // namespace

ISpriteSource& ShopSprites() {
    return current != &nullSource ? *current : DefaultSprites();
}

void SetShopSprites(ISpriteSource* source) {
    current = source ? source : &nullSource;
}

void SetSprite(const Engine::Ref<Engine::UiImage>& image, const SpriteReference& reference) {
    if (Engine::UiImage* target = image.Get())
        target->SetSprite(ShopSprites().GetSprite(reference));
}

}  // namespace Korvane::CxClient::UI::Shop
