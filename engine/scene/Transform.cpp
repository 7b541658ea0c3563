/*
 * Derives world placement from the local values by walking up the owners' parent chain, and hands
 * hierarchy changes to the engine's MoveObject. World setters convert their argument to a local
 * value and end in the local setters, which raise the version and mark the local matrix dirty. The
 * world matrix is cached but checked against the parent on every read, so a change is never pushed
 * down to the children. Rotation and scale are gathered beside the matrix, as a plain sum and
 * product.
 */
#include "engine/scene/Transform.h"

#include "engine/core/GameEngine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"

namespace Korvane::Engine {

Affine2D Transform::LocalMatrix() const {
    if (localDirty_) {
        local_ = Affine2D::FromTRS(localPosition_, localRotation_, localScale_);
        localDirty_ = false;
    }
    return local_;
}

// Asks the parent first, up to the root, because that call may recompute the parent's matrix and
// raise its worldSerial_. Reading the serial before the call could miss the change.
Affine2D Transform::LocalToWorld() const {
    const GameObject* parentObject = owner_.Parent();
    const Transform* parent = parentObject ? &parentObject->GetTransform() : nullptr;
    Affine2D parentWorld;
    std::uint64_t parentSerial = 0;
    if (parent) {
        parentWorld = parent->LocalToWorld();
        parentSerial = parent->worldSerial_;
    }
    // Moving a grandparent raises its serial, so the parent recomputes and raises its own, and the
    // mismatch shows here. Comparing the parent pointer as well catches a move to another parent
    // whose serial happens to be equal.
    if (cachedVersion_ != version_ || cachedParent_ != parent || cachedParentSerial_ != parentSerial) {
        world_ = parent ? parentWorld * LocalMatrix() : LocalMatrix();
        ++worldSerial_;
        cachedVersion_ = version_;
        cachedParent_ = parent;
        cachedParentSerial_ = parentSerial;
    }
    return world_;
}

Vec3 Transform::Position() const {
    const Affine2D m = LocalToWorld();
    return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(Vec3 world) {
    const GameObject* parent = owner_.Parent();
    SetLocalPosition(parent ? parent->GetTransform().InverseTransformPoint(world) : world);
}

float Transform::Rotation() const {
    const GameObject* parent = owner_.Parent();
    // The sum is not wrapped: 270 under a parent at 180 gives 450.
    return parent ? parent->GetTransform().Rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float worldDegrees) {
    const GameObject* parent = owner_.Parent();
    // With the parent at 90, a world rotation of 30 is stored as -60 locally.
    SetLocalRotation(parent ? worldDegrees - parent->GetTransform().Rotation() : worldDegrees);
}

Vec3 Transform::LossyScale() const {
    const GameObject* parent = owner_.Parent();
    if (!parent)
        return localScale_;
    const Vec3 p = parent->GetTransform().LossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Transform* Transform::Parent() const {
    GameObject* parent = owner_.Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (Transform* p = t->Parent())
        t = p;
    return *t;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GameObject& o = owner_;
    if (!o.IsAlive() || o.destroying_)
        return false;
    GameObject* newParent = parent ? &parent->owner_ : nullptr;
    // Already in place counts as success; the sibling index and version stay as they are.
    if (newParent == o.parent_)
        return true;
    // A parent inside the object's own subtree would close a loop, and the walks up the parent
    // chain would never end.
    if (newParent && (newParent == &o || parent->IsChildOf(*this) || newParent->destroying_))
        return false;

    // Read before the move, since all three depend on the old parent.
    const Vec3 worldPosition = Position();
    const float worldRotation = Rotation();
    const Vec3 worldScale = LossyScale();
    GameEngine& engine = o.GetEngine();
    Scene* scene =
        newParent ? newParent->scene_ : (o.scene_ ? o.scene_ : &engine.Scenes().EnsureActiveScene());
    engine.MoveObject(o, newParent, scene, -1);
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        const Vec3 ps = newParent ? newParent->GetTransform().LossyScale() : Vec3{1.0f, 1.0f, 1.0f};
        // A zero parent scale cannot be undone, so the world value is kept as the local one.
        // Otherwise a world scale of 6 under a parent scale of 2 becomes 3.
        const auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
        SetLocalScale({divide(worldScale.x, ps.x), divide(worldScale.y, ps.y), divide(worldScale.z, ps.z)});
    }
    // Needed when the local values were left alone: the world placement may still have changed,
    // and watchers of Version() must notice.
    Touch();
    engine.RefreshActive(o);
    return true;
}

std::size_t Transform::ChildCount() const {
    return owner_.ChildCount();
}

Transform* Transform::GetChild(std::size_t index) const {
    return index < owner_.ChildCount() ? &owner_.ChildAt(index).GetTransform() : nullptr;
}

int Transform::GetSiblingIndex() const {
    const GameObject& o = owner_;
    const auto& siblings = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &o)
            return static_cast<int>(i);
    }
    return -1;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& o = owner_;
    if (!o.IsAlive())
        return;
    // Same parent and scene, so only the place among the siblings changes.
    o.GetEngine().MoveObject(o, o.parent_, o.scene_, index);
    Touch();
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // The first child with the name is taken and there is no backtracking: if two children are
        // called "Arm" and only the second has a "Hand", "Arm/Hand" finds nothing.
        const Transform* next = nullptr;
        for (std::size_t i = 0; i < at->ChildCount(); ++i) {
            Transform* child = at->GetChild(i);
            if (child->owner_.Name() == name) {
                next = child;
                break;
            }
        }
        if (!next)
            return nullptr;
        at = next;
        // "Arm/Hand" leaves "Hand" for the next round. "Arm/" leaves an empty path, which ends the
        // loop and returns Arm.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform itself, so a transform counts as its own child.
    for (const Transform* t = this; t; t = t->Parent()) {
        if (t == &ancestor)
            return true;
    }
    return false;
}

}  // namespace Korvane::Engine
