#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetHandle.h"

namespace Korvane::Engine {

class GameEngine;

// Makes assets from addresses it knows. Providers are asked in the order they were added, the
// last added first, so a later layer (sprites, sounds) can claim addresses before the files.
class IAssetProvider {
public:
    virtual ~IAssetProvider() = default;
    virtual bool CanLoad(std::string_view address) const = 0;
    // Throws, or returns null, when the address cannot be loaded after all.
    virtual std::shared_ptr<Asset> Load(std::string_view address) = 0;
};

// Assets by address. A load is asynchronous (it completes at the start of the next frame) or
// blocking; either way a successful load holds a reference to the asset until released, and an
// asset is kept while any load holds it. A failed load keeps nothing, so the next load of the
// address tries again.
//
// Built in: object templates (any address registered in the template registry), and files
// under the assets folder, "Assets/Config/Ships.json" naming "<assets>/Config/Ships.json".
class AssetManager {
public:
    AssetManager(GameEngine& engine, std::filesystem::path assetsRoot);
    ~AssetManager();

    template <class T>
    AssetHandle<T> LoadAsync(std::string_view address) {
        return AssetHandle<T>(Request(address, Accepts<T>(), typeid(T).name(), false));
    }
    template <class T>
    AssetHandle<T> Load(std::string_view address) {
        return AssetHandle<T>(Request(address, Accepts<T>(), typeid(T).name(), true));
    }

    void AddProvider(std::unique_ptr<IAssetProvider> provider);
    // Loads currently holding the address's asset (0 when it is not loaded).
    int ReferenceCount(std::string_view address) const;
    bool IsLoaded(std::string_view address) const { return ReferenceCount(address) > 0; }
    const std::filesystem::path& Root() const { return root_; }

    // Frame step: completes the loads requested since the last frame.
    void Update();

private:
    friend void Detail::ReleaseAssetRequest(Detail::AssetRequest& request);

    template <class T>
    static std::function<bool(const Asset&)> Accepts() {
        return [](const Asset& a) { return dynamic_cast<const T*>(&a) != nullptr; };
    }
    std::shared_ptr<Detail::AssetRequest> Request(std::string_view address,
                                                  std::function<bool(const Asset&)> accepts,
                                                  std::string typeName, bool blocking);
    void Complete(Detail::AssetRequest& request);
    void Release(Detail::AssetRequest& request);

    struct Loaded {
        std::shared_ptr<Asset> asset;
        int references = 0;
    };
    GameEngine& engine_;
    std::filesystem::path root_;
    std::vector<std::unique_ptr<IAssetProvider>> providers_;
    std::unordered_map<std::string, Loaded> loaded_;
    std::vector<std::shared_ptr<Detail::AssetRequest>> pending_;
    std::shared_ptr<AssetManager*> self_;  // lets requests outlive the manager safely
};

}  // namespace Korvane::Engine
