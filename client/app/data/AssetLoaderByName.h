#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/AssetManager.h"
#include "engine/core/GameEngine.h"

namespace Korvane::CxClient {

// Loads assets by address for a scene view, each address once: a load that succeeded is reused,
// a failed one is tried again on the next request. Everything it loaded is released when the
// component is destroyed. Loads block the main thread until the asset is there.
class AssetLoaderByName : public Engine::Component {
public:
    // The asset at the address, or null when the load failed (or the asset is no T).
    template <class T>
    std::shared_ptr<T> GetAsset(std::string_view assetName) {
        auto it = _operations.find(assetName);
        if (it == _operations.end() || !it->second->Succeeded()) {
            auto op = std::make_unique<Operation<T>>(GetEngine().Assets().Load<T>(assetName));
            if (it == _operations.end())
                it = _operations.emplace(std::string(assetName), std::move(op)).first;
            else
                it->second = std::move(op);
        }
        return std::dynamic_pointer_cast<T>(it->second->Result());
    }
    std::size_t OperationCount() const { return _operations.size(); }

protected:
    void OnDestroy() override {
        for (auto& [address, op] : _operations) {
            if (op->Result())
                op->Release();
        }
        _operations.clear();
    }

private:
    struct IOperation {
        virtual ~IOperation() = default;
        virtual bool Succeeded() const = 0;
        virtual std::shared_ptr<Engine::Asset> Result() const = 0;
        virtual void Release() = 0;
    };
    template <class T>
    struct Operation final : IOperation {
        explicit Operation(Engine::AssetHandle<T> h) : handle(std::move(h)) {}
        bool Succeeded() const override { return handle.Succeeded(); }
        std::shared_ptr<Engine::Asset> Result() const override { return handle.Result(); }
        void Release() override { handle.Release(); }
        Engine::AssetHandle<T> handle;
    };
    std::map<std::string, std::unique_ptr<IOperation>, std::less<>> _operations;
};

}  // namespace Korvane::CxClient
