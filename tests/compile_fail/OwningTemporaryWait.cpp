// Compiled by CTest, never linked: each CX_CASE must be refused by the routine's waits with the
// message that says to name the wait, and CX_CASE_NAMED must compile.
#include <memory>
#include <string>
#include <utility>

#include "engine/async/Routine.h"

namespace Korvane::Engine {

struct Pending {
    std::shared_ptr<bool> done;
    bool IsDone() const { return *done; }
};

Routine Probe(std::shared_ptr<bool> flag, std::string name) {
#if defined(CX_CASE_UNTIL)
    co_await WaitUntil{[flag] { return *flag; }};
#elif defined(CX_CASE_STRING)
    co_await WaitUntil{[name] { return name.empty(); }};
#elif defined(CX_CASE_FOR)
    co_await WaitFor(Pending{flag});
#elif defined(CX_CASE_WHILE)
    co_await WaitWhile([flag] { return !*flag; });
#elif defined(CX_CASE_MOVED)
    auto wait = WaitUntil{[flag] { return *flag; }};
    co_await std::move(wait);
#elif defined(CX_CASE_NAMED)
    auto until = WaitUntil{[flag, name] { return *flag && name.empty(); }};
    co_await until;
    auto pending = WaitFor(Pending{flag});
    co_await pending;
    auto whileNot = WaitWhile([flag] { return !*flag; });
    co_await whileNot;
    co_await WaitUntil{[&flag] { return *flag; }};
    bool* raw = flag.get();
    co_await WaitUntil{[raw] { return *raw; }};
#else
#error "no case chosen"
#endif
}

}  // namespace Korvane::Engine
