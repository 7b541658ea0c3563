#pragma once
// How an authored sprite reference becomes a picture. The client has no sprite catalogue of its
// own yet, so widgets ask the source they are given; with none, a reference shows no picture.

#include "client/app/data/AssetReferences.h"
#include "engine/render/Sprite.h"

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

}  // namespace Korvane::CxClient::UI
