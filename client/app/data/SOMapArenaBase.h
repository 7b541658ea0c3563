#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/app/data/AssetReferences.h"
#include "client/app/data/CachedGameData.h"
#include "client/app/data/DataValueJson.h"
#include "client/app/data/SerializedTuple.h"
#include "engine/assets/DataAsset.h"
#include "engine/render/Color.h"
#include "engine/render/Material.h"

namespace Korvane::CxClient {

// An authored value per arena, in arena order: {"_map": [{"Item1": arena id, "Item2": value}],
// "_selectedArena": id}. A table without entries is refused when it loads, so every lookup finds
// a value.
template <class T>
class SOMapArenaBase : public Engine::DataAsset {
public:
    using Entry = Engine::DataStructure::SerializedTuple<std::string, T>;

    // The value of the first entry with the arena id; the last arena's value when none has it.
    const T& operator[](std::string_view arenaId) const {
        for (const Entry& entry : _map) {
            if (entry.Item1 == arenaId)
                return entry.Item2;
        }
        return _map.back().Item2;
    }
    // The value at the arena index; an index at or past the end gives the last arena's value.
    const T& operator[](int arenaIndex) const {
        if (arenaIndex < 0)
            throw std::out_of_range("Arena index " + std::to_string(arenaIndex) + " is negative");
        const std::size_t i = static_cast<std::size_t>(arenaIndex);
        return i < _map.size() ? _map[i].Item2 : _map.back().Item2;
    }
    // The cached player's arena; without a cached record and tree, the selected arena by id.
    const T& CurrentArena() const {
        if (const std::optional<int> index = CachedGameData::PlayerArenaIndex())
            return (*this)[*index];
        return (*this)[std::string_view(_selectedArena)];
    }
    const std::vector<Entry>& Map() const { return _map; }

    void Read(const nlohmann::json& fields) override {
        std::vector<Entry> entries = DataJson::ReadList<Entry>(fields, "_map");
        if (entries.empty())
            throw std::invalid_argument("A per-arena table needs at least one arena");
        _map = std::move(entries);
        _selectedArena = fields.value("_selectedArena", std::string());
    }

    std::vector<Entry> _map;
    std::string _selectedArena;
};

#define CX_SOMAP_ARENA(NAME, VALUE)                           \
    class NAME : public SOMapArenaBase<VALUE> {               \
    public:                                                   \
        static constexpr std::string_view kAssetType = #NAME; \
    }

CX_SOMAP_ARENA(SOMapArenaColor, Engine::Color);
CX_SOMAP_ARENA(SOMapArenaMaterial, Engine::MaterialPtr);
CX_SOMAP_ARENA(SOMapArenaTemplate, TemplateReference);
CX_SOMAP_ARENA(SOMapArenaSprite, SpriteReference);

#undef CX_SOMAP_ARENA

}  // namespace Korvane::CxClient
