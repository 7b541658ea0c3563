#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Math.h"

namespace Korvane::Engine {

class GameObject;

// Where an object is: a position (z orders depth), a rotation in degrees about the view axis
// (counter-clockwise) and a scale, relative to the parent; and the object's place among its
// siblings. The hierarchy itself (who owns whom) lives in the objects; the transform is the view
// of it that positions and walks.
class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return owner_; }

    Vec3 LocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) {
        localPosition_ = p;
        Touch();
    }
    float LocalRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        Touch();
    }
    Vec3 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) {
        localScale_ = s;
        Touch();
    }

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    // The sum of the rotations from the root down.
    float Rotation() const;
    void SetRotation(float worldDegrees);
    // The product of the scales from the root down (exact without rotated non-uniform parents).
    Vec3 LossyScale() const;

    Affine2D LocalMatrix() const;
    Affine2D LocalToWorld() const;
    Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().Apply(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return WorldToLocal().Apply(world); }

    void Translate(Vec3 offset) { SetLocalPosition(localPosition_ + offset); }
    void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

    // Hierarchy.
    Transform* Parent() const;
    Transform& Root();
    // Moves the object under `parent` (null: to the root of its scene), keeping its world
    // placement when `worldPositionStays`. Refused (false) for a parent inside its own subtree.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    std::size_t ChildCount() const;
    Transform* GetChild(std::size_t index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    // A direct child by name, or a descendant by a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    // Bumped by every change of this transform; with the parent's it tells a cache (a layout, a
    // renderer) whether a world placement may have changed.
    std::uint64_t Version() const { return version_; }

private:
    void Touch() {
        ++version_;
        localDirty_ = true;
    }

    GameObject& owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0.0f;
    Vec3 localScale_{1.0f, 1.0f, 1.0f};
    std::uint64_t version_ = 0;

    // Caches: the local matrix until the next change, the world matrix until this transform or
    // its parent's world matrix changes (each recomputation moves worldSerial_ on).
    mutable Affine2D local_;
    mutable bool localDirty_ = true;
    mutable Affine2D world_;
    mutable std::uint64_t worldSerial_ = 0;
    mutable const Transform* cachedParent_ = nullptr;
    mutable std::uint64_t cachedParentSerial_ = UINT64_MAX;
    mutable std::uint64_t cachedVersion_ = UINT64_MAX;
};

}  // namespace Korvane::Engine
