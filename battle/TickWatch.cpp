/*
 * Holds the callback in a function-local static, built on first use, and calls it only when it is
 * set.
 */
#include "battle/TickWatch.h"

#include <utility>

namespace Korvane::CxClient {

namespace {
std::function<void()>& Watcher() {
    static std::function<void()> watcher;
    return watcher;
}
}  // namespace

void WatchOnlineTicks(std::function<void()> watcher) {
    Watcher() = std::move(watcher);
}

void OnlineTickRan() {
    if (Watcher())
        Watcher()();
}

}  // namespace Korvane::CxClient
