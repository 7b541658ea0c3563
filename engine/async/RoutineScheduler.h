#pragma once

#include <cstdint>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/ObjectTable.h"

namespace Korvane::Engine {

class GameEngine;
class Component;

// Runs the routines of components. Each routine belongs to one component: the component's
// disabling, deactivation or destruction stops it, and the frame loop resumes it according to
// what it waits for. Main thread only.
class RoutineScheduler {
public:
    explicit RoutineScheduler(GameEngine& engine);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait; the handle is invalid when it finished right away.
    RoutineHandle Start(Component& owner, Routine routine);
    void Stop(RoutineHandle handle);
    void StopAllOwnedBy(ObjectId owner);
    bool IsRunning(RoutineHandle handle) const;
    std::size_t RunningCount() const { return entries_.size() - free_.size(); }

    // Frame steps: waits for the next frame, for seconds and for predicates, then end-of-frame waits.
    void ResumeAfterUpdate();
    void ResumeEndOfFrame();
    void Shutdown();

    double ScaledNow() const;
    double RealNow() const;

private:
    struct Entry {
        std::uint32_t generation = 0;
        bool used = false;
        bool running = false;
        bool stopped = false;
        ObjectId owner;
        std::vector<Routine::Handle> stack;  // the routine and the nested routines it awaits
        std::uint64_t suspendTick = 0;
        std::int64_t suspendFrame = 0;
    };

    void Advance(std::uint32_t index);
    void Release(std::uint32_t index);
    bool IsDue(const Entry& e, RoutineWaitKind stage) const;
    void ResumeStage(bool endOfFrame);

    GameEngine& engine_;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::uint64_t tick_ = 0;
};

}  // namespace Korvane::Engine
