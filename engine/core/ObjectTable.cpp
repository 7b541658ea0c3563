#include "engine/core/ObjectTable.h"

namespace Korvane::Engine {

namespace {
std::uint32_t NextGeneration(std::uint32_t g) {
    return g == UINT32_MAX ? 1u : g + 1u;
}
}  // namespace

ObjectId ObjectTable::Add(Object* object) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.generation = NextGeneration(s.generation);
    s.object = object;
    return {index, s.generation};
}

void ObjectTable::Remove(ObjectId id) {
    if (id.index >= slots_.size())
        return;
    Slot& s = slots_[id.index];
    if (s.generation != id.generation || !s.object)
        return;
    s.object = nullptr;
    // The generation moves on now, not when the slot is taken again, so the old id is dead at once.
    s.generation = NextGeneration(s.generation);
    free_.push_back(id.index);
}

void ObjectTable::Clear() {
    free_.clear();
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        if (s.object)
            s.generation = NextGeneration(s.generation);
        s.object = nullptr;
        free_.push_back(i);
    }
}

}  // namespace Korvane::Engine
