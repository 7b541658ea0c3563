/*
 * Turns addresses into shared, reference-counted assets. Request builds the record that handles
 * share, then either completes it at once or parks it until Update; both routes end in Complete,
 * which tries the loaded table, then the providers, checks the type and takes one reference.
 * Release gives that reference back and drops the table entry at zero. Requests reach the manager
 * through a shared cell that the destructor nulls, so a handle can be released after the manager
 * has gone.
 */
#include "engine/assets/AssetManager.h"

#include <algorithm>

#include "engine/core/GameEngine.h"
#include "engine/platform/FileIo.h"
#include "engine/platform/SafePath.h"
#include "engine/scene/TemplateRegistry.h"

namespace Korvane::Engine {

namespace {

constexpr std::string_view kFilePrefix = "Assets/";
// 64 * 2^20 = 67,108,864 bytes, passed to ReadFile as its size limit.
constexpr std::size_t kMaxAssetFileBytes = 64u << 20;

class TemplateProvider final : public IAssetProvider {
public:
    explicit TemplateProvider(GameEngine& engine) : engine_(engine) {}
    bool CanLoad(std::string_view address) const override { return engine_.Templates().Contains(address); }
    std::shared_ptr<Asset> Load(std::string_view address) override {
        return std::make_shared<TemplateAsset>(std::string(address), engine_);
    }

private:
    GameEngine& engine_;
};

class FileProvider final : public IAssetProvider {
public:
    explicit FileProvider(std::filesystem::path root) : root_(std::move(root)) {}
    bool CanLoad(std::string_view address) const override { return address.starts_with(kFilePrefix); }
    std::shared_ptr<Asset> Load(std::string_view address) override {
        // Relies on CanLoad having matched the prefix first: substr throws std::out_of_range for
        // an address shorter than its 7 characters.
        const auto relative = SafeRelativePath(address.substr(kFilePrefix.size()));
        if (!relative)
            throw std::runtime_error("The address \"" + std::string(address) + "\" is not a valid path");
        std::string text;
        std::string error;
        if (!ReadFile(root_ / *relative, text, error, kMaxAssetFileBytes))
            throw std::runtime_error(error);
        return std::make_shared<TextAsset>(std::string(address), std::move(text));
    }

private:
    std::filesystem::path root_;
};

}  // namespace

Ref<GameObject> TemplateAsset::Instantiate(GameObject* parent) const {
    return engine_.Instantiate(Address(), parent);
}

Ref<GameObject> TemplateAsset::Instantiate(Vec3 position, float rotation, GameObject* parent) const {
    return engine_.Instantiate(Address(), position, rotation, parent);
}

// The released flag makes repeated calls harmless, so copies of a handle give back at most one
// reference. A request that is still pending is only marked here; Complete sees the mark later.
void Detail::ReleaseAssetRequest(AssetRequest& request) {
    if (request.released)
        return;
    request.released = true;
    // The cell can still exist but hold null while the manager's destructor runs, hence the second
    // test.
    if (auto manager = request.manager.lock(); manager && *manager)
        (*manager)->Release(request);
    request.asset.reset();
}

AssetManager::AssetManager(GameEngine& engine, std::filesystem::path assetsRoot)
    : engine_(engine), root_(std::move(assetsRoot)), self_(std::make_shared<AssetManager*>(this)) {
    // Complete searches this list backwards, so a registered template wins over a file even when
    // its address starts with "Assets/".
    providers_.push_back(std::make_unique<FileProvider>(root_));
    providers_.push_back(std::make_unique<TemplateProvider>(engine_));
}

// The cell is nulled before any request is finished, so a release made in response no longer calls
// into the manager. Completing the pending requests keeps their awaiters from waiting forever.
AssetManager::~AssetManager() {
    *self_ = nullptr;
    for (auto& request : pending_) {
        request->status = AsyncStatus::Failed;
        request->error = "The engine shut down before the load completed";
        request->done.SetResult();
    }
}

void AssetManager::AddProvider(std::unique_ptr<IAssetProvider> provider) {
    providers_.push_back(std::move(provider));
}

int AssetManager::ReferenceCount(std::string_view address) const {
    auto it = loaded_.find(std::string(address));
    return it == loaded_.end() ? 0 : it->second.references;
}

std::shared_ptr<Detail::AssetRequest> AssetManager::Request(std::string_view address,
                                                            std::function<bool(const Asset&)> accepts,
                                                            std::string typeName, bool blocking) {
    auto request = std::make_shared<Detail::AssetRequest>(engine_.MainThreadShared());
    request->address = std::string(address);
    request->accepts = std::move(accepts);
    request->typeName = std::move(typeName);
    request->manager = self_;
    if (blocking) {
        Complete(*request);
    } else {
        pending_.push_back(request);
    }
    return request;
}

void AssetManager::Update() {
    if (pending_.empty())
        return;
    std::vector<std::shared_ptr<Detail::AssetRequest>> due;
    // Requests made while this batch completes land in the emptied pending_ and wait for the next
    // Update, and the loop's iterators stay valid.
    due.swap(pending_);
    for (auto& request : due)
        Complete(*request);
}

void AssetManager::Complete(Detail::AssetRequest& request) {
    // Released while pending: no provider is asked and no reference is taken.
    if (request.released) {
        request.status = AsyncStatus::Failed;
        request.error = "The load was released before it completed";
        request.done.SetResult();
        return;
    }
    std::shared_ptr<Asset> asset;
    auto it = loaded_.find(request.address);
    if (it != loaded_.end()) {
        asset = it->second.asset;
    } else {
        auto provider = std::find_if(providers_.rbegin(), providers_.rend(),
                                     [&](const auto& p) { return p->CanLoad(request.address); });
        if (provider == providers_.rend()) {
            request.error = "No asset is known at the address \"" + request.address + "\"";
        } else {
            // A provider's std::exception becomes the request's error text, so one bad load does
            // not stop the rest of the batch.
            try {
                asset = (*provider)->Load(request.address);
                if (!asset)
                    request.error = "The asset at \"" + request.address + "\" could not be loaded";
            } catch (const std::exception& e) {
                request.error = "The asset at \"" + request.address + "\" could not be loaded: " + e.what();
            }
        }
    }
    // Applies to assets already in the table too. A mismatch there leaves the entry and its count
    // alone; a newly made asset is dropped without being stored.
    if (asset && !request.accepts(*asset)) {
        request.error = "The asset at \"" + request.address + "\" is not of the requested type";
        asset.reset();
    }
    if (!asset) {
        request.status = AsyncStatus::Failed;
        request.done.SetResult();
        return;
    }
    // A first load creates the entry with 0 references and raises it to 1; a second load makes it
    // 2, and two releases bring it back to 0.
    Loaded& entry = loaded_[request.address];
    entry.asset = asset;
    ++entry.references;
    request.asset = std::move(asset);
    request.holdsReference = true;
    // Set before the future completes, because Result() returns null for any other status.
    request.status = AsyncStatus::Succeeded;
    request.done.SetResult();
}

void AssetManager::Release(Detail::AssetRequest& request) {
    // Pending and failed requests never raised the count, so they must not lower it.
    if (!request.holdsReference)
        return;
    request.holdsReference = false;
    auto it = loaded_.find(request.address);
    if (it == loaded_.end())
        return;
    if (--it->second.references <= 0)
        loaded_.erase(it);
}

}  // namespace Korvane::Engine
