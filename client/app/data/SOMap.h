#pragma once

#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/app/data/DataValueJson.h"
#include "engine/assets/DataAsset.h"

namespace Korvane::CxClient {

// One authored entry of a key-value table.
template <class TKey, class TVal>
struct Map {
    TKey Key{};
    TVal Value{};
};

// An authored table from a key (an enum or a string) to a value, in editor order, with the value
// a lookup falls back to. File: {"testValues": false, "defaultValue": V, "_map": [{"Key": K,
// "Value": V}, ...]}.
template <class TKey, class TVal>
class SOMap : public Engine::DataAsset {
public:
    using Entry = CxClient::Map<TKey, TVal>;

    // The value of the first entry with the key; the default when none has it.
    const TVal& GetValue(const TKey& key) const {
        for (const Entry& entry : _map) {
            if (entry.Key == key)
                return entry.Value;
        }
        return defaultValue;
    }
    // True and the first matching value, or false and the default.
    bool TryToGetValue(const TKey& key, TVal& value) const {
        for (const Entry& entry : _map) {
            if (entry.Key == key) {
                value = entry.Value;
                return true;
            }
        }
        value = defaultValue;
        return false;
    }
    const TVal& operator[](const TKey& key) const { return GetValue(key); }
    const std::vector<Entry>& Map() const { return _map; }

    void Read(const nlohmann::json& fields) override {
        testValues = fields.value("testValues", false);
        defaultValue =
            fields.contains("defaultValue") ? DataJson::Read<TVal>(fields.at("defaultValue")) : TVal{};
        std::vector<Entry> entries;
        if (auto it = fields.find("_map"); it != fields.end()) {
            for (const auto& e : *it)
                entries.push_back(
                    Entry{DataJson::Read<TKey>(e.at("Key")), DataJson::Read<TVal>(e.at("Value"))});
        }
        _map = std::move(entries);
    }

    bool testValues = false;  // an editor switch; not read
    TVal defaultValue{};
    std::vector<Entry> _map;
};

}  // namespace Korvane::CxClient
