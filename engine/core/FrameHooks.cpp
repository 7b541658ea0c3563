/*
 * Keeps hooks in one list sorted by phase and order, and runs those of a phase from a copy.
 */
#include "engine/core/FrameHooks.h"

#include <algorithm>

namespace Korvane::Engine {

HookId FrameHooks::Add(FramePhase phase, int order, std::function<void()> hook) {
    const HookId id = nextId_++;
    // upper_bound finds the place after equal keys, so a new hook lands behind those with the same
    // phase and order.
    auto at = std::upper_bound(
        hooks_.begin(), hooks_.end(), std::make_pair(phase, order), [](const auto& key, const Hook& h) {
            return key.first < h.phase || (key.first == h.phase && key.second < h.order);
        });
    hooks_.insert(at, Hook{id, phase, order, std::move(hook)});
    return id;
}

bool FrameHooks::Remove(HookId id) {
    return std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; }) > 0;
}

void FrameHooks::Run(FramePhase phase) {
    // Copied: a hook may add or remove hooks.
    std::vector<std::pair<HookId, std::function<void()>>> due;
    for (const Hook& h : hooks_) {
        if (h.phase == phase)
            due.emplace_back(h.id, h.run);
    }
    for (auto& [id, run] : due) {
        // Looked up again before each call, so a hook removed by an earlier one in the same pass
        // does not run.
        const bool stillThere =
            std::any_of(hooks_.begin(), hooks_.end(), [id = id](const Hook& h) { return h.id == id; });
        if (stillThere)
            run();
    }
}

}  // namespace Korvane::Engine
