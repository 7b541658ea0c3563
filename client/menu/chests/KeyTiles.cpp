/*
 * Makes a key bar's row of tiles and decides each tile's look: Kind picks shape and colour by
 * position and keys held, Build instantiates the matching templates, and Glows tells the caller
 * which ones to light.
 */
#include "client/menu/chests/KeyTiles.h"

#include <algorithm>

#include "client/app/Logging.h"
#include "engine/core/GameEngine.h"
#include "engine/scene/GameObject.h"

namespace Korvane::CxClient::KeyTiles {

KeyBarType Kind(int tile, int keys) {
    const bool orange = tile < keys;
    if (tile == kTileCount - 1)
        return orange ? KeyBarType::PolygonOrange : KeyBarType::PolygonGrey;
    return orange ? KeyBarType::SquareOrange : KeyBarType::SquareGrey;
}

// With 7 keys and price 3, first is 4 and tiles 4 to 6 glow; with 2 keys and price 5, tiles 0 to
// 4. Price 0 lights none.
bool Glows(int tile, int keys, int price) {
    const int first = std::max(0, keys - price);
    return tile >= first && tile <= first + price - 1;
}

std::vector<Engine::GameObject*> Build(Engine::GameEngine& engine, const SOMapTemplateKeyBarType* map,
                                       Engine::GameObject& parent, int keys) {
    std::vector<Engine::GameObject*> tiles;
    if (!map) {
        Utility::Log::Error("No key tile templates", "ChestKeys");
        return tiles;
    }
    for (int j = 0; j < kTileCount; ++j) {
        const TemplateReference& tile = map->GetValue(Kind(j, keys));
        Engine::Ref<Engine::GameObject> made = engine.Instantiate(tile.address, &parent);
        if (!made) {
            Utility::Log::Error("No key tile template at \"" + tile.address + "\"", "ChestKeys");
            continue;
        }
        tiles.push_back(made.Get());
    }
    return tiles;
}

}  // namespace Korvane::CxClient::KeyTiles
