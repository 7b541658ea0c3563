#pragma once
// The key tiles of the key bars: ten tiles, squares with a polygon as the tenth, orange for the
// keys the player holds and grey for the rest.

#include <string_view>
#include <vector>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/SOMap.h"
#include "shared/serialization/Record.h"

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient {

enum class KeyBarType : int { PolygonOrange = 0, PolygonGrey = 1, SquareOrange = 2, SquareGrey = 3 };
CX_ENUM(KeyBarType, PolygonOrange, PolygonGrey, SquareOrange, SquareGrey)

// The tile template of each kind.
class SOMapTemplateKeyBarType : public SOMap<KeyBarType, TemplateReference> {
public:
    static constexpr std::string_view kAssetType = "SOMapTemplateKeyBarType";
};

namespace KeyTiles {

inline constexpr int kMaxKeys = 10;
inline constexpr int kTileCount = 10;
inline constexpr double kSecondsPerKey = 3600;
// The child of a tile lit for the keys a chest takes.
inline constexpr const char* kGlowChild = "IMG_KeyBar_Tile_BG_Glow";

KeyBarType Kind(int tile, int keys);
// The tiles of the keys the chest will take, or its first `price` tiles when the keys are short.
bool Glows(int tile, int keys, int price);
// The ten tiles under the parent, in order (a tile whose template is missing is left out, logged).
std::vector<Engine::GameObject*> Build(Engine::GameEngine& engine, const SOMapTemplateKeyBarType* map,
                                       Engine::GameObject& parent, int keys);

}  // namespace KeyTiles
}  // namespace Korvane::CxClient
