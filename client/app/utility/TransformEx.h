#pragma once

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Korvane::Utility {

// Operations on transforms and vectors that list screens and views share.
class TransformEx {
public:
    // Deactivates every direct child.
    static void HideAllChildren(Engine::Transform& transform);
    // Destroys every child: at once (taking the current first child as many times as there were
    // children), or each at the end of the frame.
    static void DestroyAllChildren(Engine::Transform& target, bool immediate);
    static void DestroyAllChildren(Engine::GameObject& target);
    // Local position zero, rotation zero, scale one.
    static void ResetPSR(Engine::Transform& transform);
    // The first T among the active objects below `transform` (depth first), not on its own object.
    template <class T>
    static T* GetComponentInChildrenIgnoreParent(const Engine::Transform& transform) {
        const Engine::GameObject& self = transform.GetGameObject();
        for (std::size_t i = 0; i < self.ChildCount(); ++i) {
            if (T* found = self.ChildAt(i).GetComponentInChildren<T>())
                return found;
        }
        return nullptr;
    }

    // The named component becomes `newValue`, or grows by it with `add`; copies and in place.
    static Engine::Vec3 ChangeX(Engine::Vec3 v, float newValue, bool add = false) {
        v.x = add ? v.x + newValue : newValue;
        return v;
    }
    static Engine::Vec3 ChangeY(Engine::Vec3 v, float newValue, bool add = false) {
        v.y = add ? v.y + newValue : newValue;
        return v;
    }
    static Engine::Vec3 ChangeZ(Engine::Vec3 v, float newValue, bool add = false) {
        v.z = add ? v.z + newValue : newValue;
        return v;
    }
    static Engine::Vec2 ChangeX(Engine::Vec2 v, float newValue, bool add = false) {
        v.x = add ? v.x + newValue : newValue;
        return v;
    }
    static Engine::Vec2 ChangeY(Engine::Vec2 v, float newValue, bool add = false) {
        v.y = add ? v.y + newValue : newValue;
        return v;
    }
    static void ChangeXInPlace(Engine::Vec3& v, float newValue, bool add = false) {
        v = ChangeX(v, newValue, add);
    }
    static void ChangeYInPlace(Engine::Vec3& v, float newValue, bool add = false) {
        v = ChangeY(v, newValue, add);
    }
    static void ChangeZInPlace(Engine::Vec3& v, float newValue, bool add = false) {
        v = ChangeZ(v, newValue, add);
    }
    static void ChangeXInPlace(Engine::Vec2& v, float newValue, bool add = false) {
        v = ChangeX(v, newValue, add);
    }
    static void ChangeYInPlace(Engine::Vec2& v, float newValue, bool add = false) {
        v = ChangeY(v, newValue, add);
    }

    static Engine::Vec3 MultiplyX(Engine::Vec3 v, float multiplier) {
        v.x *= multiplier;
        return v;
    }
    static Engine::Vec3 MultiplyY(Engine::Vec3 v, float multiplier) {
        v.y *= multiplier;
        return v;
    }
    static Engine::Vec3 MultiplyZ(Engine::Vec3 v, float multiplier) {
        v.z *= multiplier;
        return v;
    }
    static Engine::Vec2 MultiplyX(Engine::Vec2 v, float multiplier) {
        v.x *= multiplier;
        return v;
    }
    static Engine::Vec2 MultiplyY(Engine::Vec2 v, float multiplier) {
        v.y *= multiplier;
        return v;
    }
};

}  // namespace Korvane::Utility
