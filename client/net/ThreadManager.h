#pragma once
// The one hand-over of work from the connection's threads (socket, TLS and read completions, the
// ping time-out) to the main thread. It adds no queue of its own: actions go onto the engine's
// main-thread queue, which the frame loop drains once per frame, in posting order, outside its
// lock. What this class adds is the application-service side: Shutdown drops the actions handed
// over before it, without touching what the engine itself has queued (task resumptions).

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "engine/core/GameEngine.h"
#include "engine/core/MainThreadQueue.h"

namespace Korvane::CxClient {

// The engine whose main thread runs the handed-over actions.
struct MainThreadBinding {
    std::weak_ptr<Korvane::Engine::MainThreadQueue> queue;
    Korvane::Engine::GameEngine* engine = nullptr;
};

// A component below the root object; all state is static, shared by the whole process.
class ThreadManager : public Korvane::Engine::Component {
public:
    using Action = std::function<void()>;

    // Any thread. Queues the action for the main thread's next frame; never runs it here. An empty
    // action is not queued: "No action to execute on main thread!" goes to the engine log. With no
    // engine bound (before the component woke, after the engine closed) the action is dropped.
    static void ExecuteOnMainThread(Action action);

    // Binds the engine whose main thread runs the actions; done by the component when it wakes.
    static void Bind(Korvane::Engine::GameEngine& engine);
    static void Unbind(const Korvane::Engine::GameEngine& engine);
    static bool IsBound() { return !Current().queue.expired(); }

    // Service: nothing to start; completes at once.
    Engine::Task<void> Run();
    // Service: actions handed over before this call never run.
    void Shutdown();

protected:
    void Awake() override { Bind(GetEngine()); }
    void OnDestroy() override { Unbind(GetEngine()); }

private:
    using Binding = MainThreadBinding;
    static Binding Current();

    static inline std::mutex bindingMutex_;
    static inline Binding binding_;
    // Raised by Shutdown; an action runs only when the generation it was queued in is still current.
    static inline std::atomic<std::uint64_t> generation_{0};
};

// An empty component of the root object: no state, nothing at creation or per frame.
class TimerPacketHandler : public Korvane::Engine::Component {};

}  // namespace Korvane::CxClient
