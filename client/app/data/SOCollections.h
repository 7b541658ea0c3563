/*
 * Loads three kinds of authored list from JSON: chest kinds paired with templates, sprite
 * addresses, and materials. Each asset delegates to the shared list reader and exposes the result
 * as a plain vector in file order, without lookup or fallback, so readers must handle an empty
 * list or an absent key themselves.
 */
#pragma once
// Authored lists that their readers walk or index themselves.

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/DataValueJson.h"
#include "client/app/data/SerializedTuple.h"
#include "engine/assets/DataAsset.h"
#include "engine/render/Material.h"
#include "shared/model/config/ConfigEnums.h"

namespace Korvane::CxClient {

// Chest kinds and their templates: {"Map": [{"Item1": "Bronze", "Item2": address}, ...]}.
class SOMapChestTypeSprite : public Engine::DataAsset {
public:
    static constexpr std::string_view kAssetType = "SOMapChestTypeSprite";
    std::vector<Engine::DataStructure::SerializedTuple<CxShared::ChestType, TemplateReference>> Map;
    // Replaces the previous list instead of adding to it. A missing "Map" empties it, while an
    // unreadable entry throws before the assignment and leaves the old list in place.
    void Read(const nlohmann::json& fields) override {
        Map = DataJson::ReadList<
            Engine::DataStructure::SerializedTuple<CxShared::ChestType, TemplateReference>>(fields, "Map");
    }
};

// {"Sprites": [address, ...]}.
class SOSpriteCollection : public Engine::DataAsset {
public:
    static constexpr std::string_view kAssetType = "SOSpriteCollection";
    std::vector<SpriteReference> Sprites;
    void Read(const nlohmann::json& fields) override {
        Sprites = DataJson::ReadList<SpriteReference>(fields, "Sprites");
    }
};

// {"Materials": [{"kind": ..., "floats": {...}}, ...]}.
class SOMaterialCollection : public Engine::DataAsset {
public:
    static constexpr std::string_view kAssetType = "SOMaterialCollection";
    std::vector<Engine::MaterialPtr> Materials;
    void Read(const nlohmann::json& fields) override {
        // Materials are built here, during the read, so an unknown kind or malformed colour fails
        // the load rather than the first use.
        Materials = DataJson::ReadList<Engine::MaterialPtr>(fields, "Materials");
    }
};

}  // namespace Korvane::CxClient
