#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/DataAsset.h"

namespace Korvane::Engine {

class EngineLog;

// The data assets of the application, one instance per type and name, loaded on first use from
// <assets>/data/<type>/<name>.json and kept for the engine's life. Main thread only.
class DataAssetStore {
public:
    DataAssetStore(std::filesystem::path root, EngineLog& log) : root_(std::move(root)), log_(log) {}

    // The asset of that type and name, loaded when first asked for; null (logged) when it is
    // missing or its file cannot be read.
    template <DataAssetType T>
    T* Get(std::string_view name) {
        return static_cast<T*>(Find(T::kAssetType, name, Maker<T>()));
    }
    // Every asset of the type: all files of its folder, and those added in code.
    template <DataAssetType T>
    std::vector<T*> FindAll() {
        std::vector<T*> all;
        for (DataAsset* a : All(T::kAssetType, Maker<T>()))
            all.push_back(static_cast<T*>(a));
        return all;
    }
    // The type's only asset; null when there is none or more than one.
    template <DataAssetType T>
    T* Single() {
        auto all = FindAll<T>();
        return all.size() == 1 ? all.front() : nullptr;
    }
    // Registers an asset made in code (replacing one of the same name).
    template <DataAssetType T>
    T& Add(std::string name, std::unique_ptr<T> asset = std::make_unique<T>()) {
        T& ref = *asset;
        Insert(std::string(T::kAssetType), std::move(name), std::move(asset));
        return ref;
    }
    const std::filesystem::path& Root() const { return root_; }

private:
    using Make = std::function<std::unique_ptr<DataAsset>()>;
    template <class T>
    static Make Maker() {
        return [] { return std::make_unique<T>(); };
    }
    struct TypeTable {
        std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets;
        bool scanned = false;
    };
    DataAsset* Find(std::string_view type, std::string_view name, const Make& make);
    std::vector<DataAsset*> All(std::string_view type, const Make& make);
    DataAsset* LoadFile(TypeTable& table, std::string_view type, std::string_view name, const Make& make);
    DataAsset* Insert(std::string type, std::string name, std::unique_ptr<DataAsset> asset);

    std::filesystem::path root_;
    EngineLog& log_;
    std::map<std::string, TypeTable, std::less<>> types_;
};

}  // namespace Korvane::Engine
