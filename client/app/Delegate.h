#pragma once

#include <functional>
#include <utility>

namespace Korvane::KSystem::Events {

// A callable with an identity, so that a listener can be removed by handing the same delegate
// again. Two delegates are equal when they name the same function on the same target:
//   Delegate<void(int)>(&FreeFunction)                      the function
//   Delegate<void(int)>::Bind<&Screen::OnValue>(screen)     the member function on that object
//   Delegate<void(int)>(owner, [..](int) { ... })           that lambda type for that owner
// Copies compare equal to their original. A lambda's identity is its type and its owner, so one
// lambda expression registered for one owner is one listener however often it is built.
template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(R (*function)(Args...))
        : call_(function), method_(reinterpret_cast<const void*>(function)) {}  // NOLINT
    template <class F>
    Delegate(const void* owner, F function)
        : call_(std::move(function)), target_(owner), method_(&Tag<F>::id) {}

    template <auto Method, class T>
    static Delegate Bind(T* target) {
        Delegate d;
        d.call_ = [target](Args... args) -> R { return (target->*Method)(std::forward<Args>(args)...); };
        d.target_ = target;
        d.method_ = &MethodTag<Method>::id;
        return d;
    }

    R operator()(Args... args) const { return call_(std::forward<Args>(args)...); }
    explicit operator bool() const { return static_cast<bool>(call_); }
    const void* Target() const { return target_; }

    friend bool operator==(const Delegate& a, const Delegate& b) {
        return a.target_ == b.target_ && a.method_ == b.method_;
    }

private:
    template <class F>
    struct Tag {
        static constexpr char id = 0;
    };
    template <auto M>
    struct MethodTag {
        static constexpr char id = 0;
    };

    std::function<R(Args...)> call_;
    const void* target_ = nullptr;
    const void* method_ = nullptr;
};

}  // namespace Korvane::KSystem::Events
