#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace Korvane::Engine {

class Object;

// Identifies one engine object for as long as it lives: a slot and the generation the slot had
// when the object took it. Generation 0 never names an object.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    bool IsValid() const { return generation != 0; }
    friend bool operator==(ObjectId, ObjectId) = default;
};

// The table every handle resolves through. Removing an object bumps its slot's generation, so
// every handle that still names it resolves to nothing from then on, even after the slot is
// reused. Main thread only.
class ObjectTable {
public:
    ObjectId Add(Object* object);
    void Remove(ObjectId id);
    Object* Get(ObjectId id) const {
        if (id.index >= slots_.size())
            return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    // Forgets every object (engine shutdown); handles resolve to nothing afterwards.
    void Clear();
    std::size_t LiveCount() const { return slots_.size() - free_.size(); }

private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 0;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

}  // namespace Korvane::Engine

template <>
struct std::hash<Korvane::Engine::ObjectId> {
    std::size_t operator()(Korvane::Engine::ObjectId id) const noexcept {
        return std::hash<std::uint64_t>()((static_cast<std::uint64_t>(id.generation) << 32) | id.index);
    }
};
