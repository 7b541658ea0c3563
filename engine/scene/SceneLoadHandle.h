#pragma once

#include <memory>
#include <string>

#include "engine/async/Future.h"
#include "engine/core/AsyncStatus.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"

namespace Korvane::Engine {

enum class LoadSceneMode { Single, Additive };

namespace Detail {
struct SceneOperation {
    enum class Kind { Load, Unload } kind = Kind::Load;
    std::string sceneName;
    int buildIndex = -1;
    LoadSceneMode mode = LoadSceneMode::Single;
    AsyncStatus status = AsyncStatus::Running;
    std::string error;
    Ref<Scene> scene;
    Promise<void> done;
    explicit SceneOperation(std::weak_ptr<MainThreadQueue> queue) : done(std::move(queue)) {}
};
}  // namespace Detail

// The caller's view of a scene load or unload: its status and error, the scene, and a future
// that completes (never fails) when the operation is over. Releasing the handle only drops the
// view; it does not undo the operation.
class SceneLoadHandle {
public:
    SceneLoadHandle() = default;
    explicit SceneLoadHandle(std::shared_ptr<Detail::SceneOperation> op) : op_(std::move(op)) {}

    bool IsValid() const { return static_cast<bool>(op_); }
    AsyncStatus Status() const { return op_ ? op_->status : AsyncStatus::None; }
    bool IsDone() const { return op_ && op_->status != AsyncStatus::Running; }
    float PercentComplete() const { return IsDone() ? 1.0f : 0.0f; }
    const std::string& Error() const {
        static const std::string none;
        return op_ ? op_->error : none;
    }
    Ref<Scene> GetScene() const { return op_ ? op_->scene : Ref<Scene>(); }
    const std::string& SceneName() const {
        static const std::string none;
        return op_ ? op_->sceneName : none;
    }
    Future<void> Completion() const { return op_ ? op_->done.GetFuture() : Future<void>(); }
    void Release() { op_.reset(); }

    auto operator co_await() const { return Completion().operator co_await(); }

private:
    std::shared_ptr<Detail::SceneOperation> op_;
};

}  // namespace Korvane::Engine
