#pragma once
// The client's pictures: the game has no image files, so each sprite address of the content
// ("Assets/Sprites/<category>/<name>.png", card portraits "SP_Portrait_Cards_<name>") is drawn
// once from its category and name: coins, gems, chests, keys, trophies, item classes, stats and
// card portraits. An address of no known category has no picture.

#include <map>
#include <string>

#include "client/app/data/SpriteSource.h"

namespace Korvane::CxClient::Main {

class ProceduralSprites final : public UI::ISpriteSource {
public:
    Engine::SpritePtr GetSprite(const SpriteReference& reference) override;

private:
    std::map<std::string, Engine::SpritePtr> drawn_;
};

}  // namespace Korvane::CxClient::Main
