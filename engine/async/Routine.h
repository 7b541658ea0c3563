#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace Korvane::Engine {

class RoutineScheduler;

template <class T>
struct IsRoutineWait : std::false_type {};
// Whether a wait holds a predicate that frees something when destroyed.
template <class T>
struct OwnsItsPredicate : std::false_type {};

// What a suspended routine waits for. Routines are resumed by the frame loop: NextFrame,
// seconds and predicates after the Update pass, EndOfFrame after rendering.
enum class RoutineWaitKind { None, NextFrame, ScaledSeconds, RealSeconds, Until, EndOfFrame, Child };

// A cooperative wait owned by a component, written as a C++20 coroutine:
//
//     Routine Blink(float period) {
//         for (;;) { Toggle(); co_await WaitForSeconds{period}; }
//     }
//     StartRoutine(Blink(0.5f));
//
// The routine runs at once up to its first wait. It is stopped when its owner is disabled,
// deactivated or destroyed, or by StopRoutine. Write routines as member functions or free
// functions taking their inputs by value: a coroutine lambda's captures die with the lambda.
class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineWaitKind waitKind = RoutineWaitKind::None;
        double waitUntil = 0.0;
        std::function<bool()> predicate;
        std::coroutine_handle<promise_type> child;
        std::exception_ptr error;       // thrown by this routine's body
        std::exception_ptr childError;  // thrown by a nested routine, rethrown where it was awaited

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        // Only the frame loop resumes a routine, so it may await only the frame loop's waits.
        template <class A>
        A&& await_transform(A&& awaited) noexcept {
            static_assert(
                IsRoutineWait<std::remove_cvref_t<A>>::value,
                "A routine awaits NextFrame, WaitForSeconds, WaitForSecondsRealtime, WaitUntil, EndOfFrame "
                "or another Routine; wait for a future or a load handle with WaitFor(...)");
            // g++ 12 destroys a temporary awaited object twice when its initialisation holds a
            // lambda, so a wait whose predicate owns what it captured must be a named variable.
            static_assert(
                std::is_lvalue_reference_v<A> || !OwnsItsPredicate<std::remove_cvref_t<A>>::value,
                "This wait's predicate owns what it captured (a shared pointer, a handle, a string, "
                "a std::function), which a temporary in co_await would free too early. Name the "
                "wait first: `auto wait = WaitUntil{...};  co_await wait;` (the same for WaitFor and "
                "WaitWhile), or capture only `this`, pointers and references.");
            return std::forward<A>(awaited);
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_)
            handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return static_cast<bool>(handle_); }

    // Awaiting a routine inside a routine runs it as a nested step and continues when it ends.
    auto operator co_await() && noexcept;

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

namespace Detail {
double RoutineScaledNow(RoutineScheduler* scheduler);
double RoutineRealNow(RoutineScheduler* scheduler);
}  // namespace Detail

// Resumes in the next frame, after the Update pass.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = RoutineWaitKind::NextFrame;
    }
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of scaled game time have passed (never in the same frame).
struct WaitForSeconds {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.waitKind = RoutineWaitKind::ScaledSeconds;
        p.waitUntil = Detail::RoutineScaledNow(p.scheduler) + seconds;
    }
    void await_resume() const noexcept {}
};

// Resumes once `seconds` of real (unscaled) time have passed.
struct WaitForSecondsRealtime {
    float seconds = 0.0f;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        auto& p = h.promise();
        p.waitKind = RoutineWaitKind::RealSeconds;
        p.waitUntil = Detail::RoutineRealNow(p.scheduler) + seconds;
    }
    void await_resume() const noexcept {}
};

// Continues at once when the predicate already holds, else in the first frame (after Update)
// in which it holds. A predicate that owns its captures makes a wait to be named before it is
// awaited (see await_transform).
template <class Predicate = std::function<bool()>>
struct WaitUntil {
    Predicate predicate;
    bool await_ready() {
        if constexpr (std::is_constructible_v<bool, const Predicate&>) {
            if (!static_cast<bool>(predicate))
                return true;
        }
        return predicate();
    }
    void await_suspend(Routine::Handle h) {
        h.promise().waitKind = RoutineWaitKind::Until;
        h.promise().predicate = std::move(predicate);
    }
    void await_resume() const noexcept {}
};
template <class Predicate>
WaitUntil(Predicate) -> WaitUntil<Predicate>;

// Continues when the predicate stops holding.
template <class Predicate>
auto WaitWhile(Predicate predicate) {
    return WaitUntil{[p = std::move(predicate)]() mutable { return !p(); }};
}

// Continues when something with IsDone() (a future, a load handle) is done, polled each frame.
template <class T>
auto WaitFor(T awaited) {
    return WaitUntil{[a = std::move(awaited)] { return a.IsDone(); }};
}

// Resumes after the frame's render pass.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().waitKind = RoutineWaitKind::EndOfFrame;
    }
    void await_resume() const noexcept {}
};

inline auto Routine::operator co_await() && noexcept {
    struct Awaiter {
        Handle child;
        Handle parent;
        ~Awaiter() {
            if (child)
                child.destroy();
        }
        bool await_ready() const noexcept { return !child; }
        void await_suspend(Handle p) noexcept {
            parent = p;
            p.promise().waitKind = RoutineWaitKind::Child;
            p.promise().child = std::exchange(child, {});
            p.promise().child.promise().scheduler = p.promise().scheduler;
        }
        void await_resume() {
            if (parent && parent.promise().childError) {
                std::exception_ptr e = std::exchange(parent.promise().childError, {});
                std::rethrow_exception(e);
            }
        }
    };
    return Awaiter{std::exchange(handle_, {}), {}};
}

template <>
struct IsRoutineWait<NextFrame> : std::true_type {};
template <>
struct IsRoutineWait<WaitForSeconds> : std::true_type {};
template <>
struct IsRoutineWait<WaitForSecondsRealtime> : std::true_type {};
template <class Predicate>
struct IsRoutineWait<WaitUntil<Predicate>> : std::true_type {};
template <class Predicate>
struct OwnsItsPredicate<WaitUntil<Predicate>>
    : std::bool_constant<!std::is_trivially_destructible_v<Predicate>> {};
template <>
struct IsRoutineWait<EndOfFrame> : std::true_type {};
template <>
struct IsRoutineWait<Routine> : std::true_type {};

// Names one started routine; a stopped or finished routine's handle tests as not running.
struct RoutineHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool IsValid() const { return generation != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

}  // namespace Korvane::Engine
