#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Korvane::Engine {

// Points in the frame where engine layers above the core run their own passes: input at the
// start, animation and tweens after Update, drawing after LateUpdate.
enum class FramePhase { BeginFrame, AfterUpdate, Render, EndOfFrame };

using HookId = std::uint64_t;

class FrameHooks {
public:
    // Hooks of one phase run by ascending order, then in the order they were added.
    HookId Add(FramePhase phase, int order, std::function<void()> hook);
    bool Remove(HookId id);
    void Run(FramePhase phase);

private:
    struct Hook {
        HookId id;
        FramePhase phase;
        int order;
        std::function<void()> run;
    };
    std::vector<Hook> hooks_;
    HookId nextId_ = 1;
};

}  // namespace Korvane::Engine
