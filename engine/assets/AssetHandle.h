#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/async/Future.h"
#include "engine/core/AsyncStatus.h"

namespace Korvane::Engine {

class AssetManager;

namespace Detail {
struct AssetRequest {
    std::string address;
    std::function<bool(const Asset&)> accepts;
    std::string typeName;
    AsyncStatus status = AsyncStatus::Running;
    std::string error;
    std::shared_ptr<Asset> asset;
    bool holdsReference = false;
    bool released = false;
    std::weak_ptr<AssetManager*> manager;  // null once the manager is gone
    Promise<void> done;
    explicit AssetRequest(std::weak_ptr<MainThreadQueue> queue) : done(std::move(queue)) {}
};
void ReleaseAssetRequest(AssetRequest& request);
}  // namespace Detail

// One load of an asset: its status, its error, the asset, and a future that completes (never
// fails) when the load is over. Each successful load holds one reference to the asset; Release
// gives it back, and the asset is unloaded when no load holds it any more. Copies of a handle
// share one load (and one release).
template <class T>
class AssetHandle {
public:
    AssetHandle() = default;
    explicit AssetHandle(std::shared_ptr<Detail::AssetRequest> request) : request_(std::move(request)) {}

    bool IsValid() const { return request_ && !request_->released; }
    AsyncStatus Status() const { return IsValid() ? request_->status : AsyncStatus::None; }
    bool IsDone() const { return IsValid() && request_->status != AsyncStatus::Running; }
    bool Succeeded() const { return Status() == AsyncStatus::Succeeded; }
    const std::string& Error() const {
        static const std::string none;
        return request_ ? request_->error : none;
    }
    const std::string& Address() const {
        static const std::string none;
        return request_ ? request_->address : none;
    }
    // The asset of a succeeded, unreleased load; null otherwise.
    std::shared_ptr<T> Result() const {
        return Succeeded() ? std::static_pointer_cast<T>(request_->asset) : std::shared_ptr<T>();
    }
    Future<void> Completion() const { return request_ ? request_->done.GetFuture() : Future<void>(); }
    void Release() {
        if (request_)
            Detail::ReleaseAssetRequest(*request_);
    }
    auto operator co_await() const { return Completion().operator co_await(); }

private:
    std::shared_ptr<Detail::AssetRequest> request_;
};

}  // namespace Korvane::Engine
