#pragma once

#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Object.h"

namespace Korvane::Engine {

// Raised when a dead handle is dereferenced with -> or *.
class MissingObjectError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A small value naming an engine object. It tests false, and Get() returns null, as soon as the
// object is destroyed, however the handle was copied or stored, and also after the engine that
// made it is gone. Keep handles, not pointers, in anything that outlives the current call.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: a null handle
    Ref(T* object) {        // NOLINT: handles are taken from objects freely
        // Asked of the Object itself: a component may have an IsAlive of its own meaning.
        if (object && static_cast<const Object*>(object)->IsAlive()) {
            table_ = object->Table();
            id_ = object->Id();
        }
    }
    Ref(T& object) : Ref(&object) {}  // NOLINT
    template <class U>
    requires std::derived_from<U, T> Ref(const Ref<U>& other)
        : table_(other.table_), id_(other.id_) {}  // NOLINT

    T* Get() const {
        if (!table_)
            return nullptr;
        Object* o = table_->Get(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return &Require(); }
    T& operator*() const { return Require(); }
    ObjectId Id() const { return id_; }
    void Reset() {
        table_.reset();
        id_ = {};
    }

    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.table_ == b.table_ && a.id_ == b.id_;
    }
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }

private:
    template <class U>
    friend class Ref;
    template <class To, class From>
    friend Ref<To> RefCast(const Ref<From>& from);

    T& Require() const {
        T* p = Get();
        if (!p)
            throw MissingObjectError("The object behind this handle has been destroyed or was never set.");
        return *p;
    }

    std::shared_ptr<ObjectTable> table_;
    ObjectId id_;
};

// A handle of another type for the same object, or a null handle when the object is not a To.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
    From* p = from.Get();
    return Ref<To>(p ? dynamic_cast<To*>(p) : nullptr);
}

}  // namespace Korvane::Engine
