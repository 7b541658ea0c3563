/*
 * Loads JSON data assets on demand into one table per type, which owns them; callers get raw
 * pointers. Find answers from the table or falls back to LoadFile, while All first loads whatever
 * the type's folder holds that the table lacks. Insert registers assets built in code.
 */
#include "engine/assets/DataAssetStore.h"

#include <algorithm>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/SafePath.h"

namespace Korvane::Engine {

namespace {
constexpr std::size_t kMaxDataAssetBytes = 16u << 20;

// Types and names become single path components: a slash would add folder levels, and ".." as a
// type would climb out of the root.
bool IsPlainName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name != "." && name != ".." &&
           name.find('\0') == std::string_view::npos;
}
}  // namespace

// Replacing a name destroys the earlier asset, so pointers to it become invalid. OnLoaded runs
// last, when the asset can already be found by name.
DataAsset* DataAssetStore::Insert(std::string type, std::string name, std::unique_ptr<DataAsset> asset) {
    asset->name_ = name;
    DataAsset* raw = asset.get();
    types_[type].assets[name] = std::move(asset);
    raw->OnLoaded();
    return raw;
}

// A failure stores nothing, so a later Find of the same name tries the file again.
DataAsset* DataAssetStore::LoadFile(TypeTable& table, std::string_view type, std::string_view name,
                                    const Make& make) {
    if (!IsPlainName(name) || !IsPlainName(type)) {
        log_.Error("The data asset name \"" + std::string(type) + "/" + std::string(name) +
                   "\" is not valid");
        return nullptr;
    }
    const std::filesystem::path file = root_ / std::string(type) / (std::string(name) + ".json");
    std::string text;
    std::string error;
    if (!ReadFile(file, text, error, kMaxDataAssetBytes)) {
        log_.Error("The data asset " + std::string(type) + " \"" + std::string(name) +
                   "\" is missing: " + error);
        return nullptr;
    }
    std::unique_ptr<DataAsset> asset = make();
    // The asset stays outside the table until parsing and Read both succeed; on an exception the
    // half-read object is destroyed.
    try {
        const nlohmann::json fields = nlohmann::json::parse(text);
        asset->Read(fields);
    } catch (const std::exception& e) {
        log_.Error("The data asset " + std::string(type) + " \"" + std::string(name) +
                   "\" cannot be read: " + e.what());
        return nullptr;
    }
    // Assigned after Read, so Name() is still empty while the fields are being read.
    asset->name_ = std::string(name);
    DataAsset* raw = asset.get();
    table.assets[std::string(name)] = std::move(asset);
    raw->OnLoaded();
    return raw;
}

DataAsset* DataAssetStore::Find(std::string_view type, std::string_view name, const Make& make) {
    TypeTable& table = types_[std::string(type)];
    if (auto it = table.assets.find(name); it != table.assets.end())
        return it->second.get();
    return LoadFile(table, type, name, make);
}

std::vector<DataAsset*> DataAssetStore::All(std::string_view type, const Make& make) {
    TypeTable& table = types_[std::string(type)];
    if (!table.scanned && IsPlainName(type)) {
        // Marked before loading, so an OnLoaded that asks for all assets of this type does not
        // start a second scan.
        table.scanned = true;
        std::vector<std::string> names;
        std::error_code ec;
        // With the error code, a missing folder yields an empty range instead of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(root_ / std::string(type), ec)) {
            if (entry.is_regular_file(ec) && entry.path().extension() == ".json") {
                names.push_back(entry.path().stem().string());
            }
        }
        // Directory order is unspecified; sorting makes the order of loads and OnLoaded calls
        // repeatable.
        std::sort(names.begin(), names.end());
        for (const auto& name : names) {
            // Keeps assets already fetched or added in code instead of replacing them from disk.
            if (!table.assets.contains(name))
                LoadFile(table, type, name, make);
        }
    }
    std::vector<DataAsset*> all;
    for (auto& [name, asset] : table.assets)
        all.push_back(asset.get());
    return all;
}

}  // namespace Korvane::Engine
