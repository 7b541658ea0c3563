#pragma once
// A watcher of the online battle's ticks, for test tools: the UI driver's automatic player hashes
// the state after every tick, also when a frame runs several. The tick driver calls it after each
// online tick it runs, the tick's state complete. Main thread only.

#include <functional>

namespace Korvane::CxClient {

// The one watcher of the process; an empty function clears it.
void WatchOnlineTicks(std::function<void()> watcher);

// Called by the tick driver after each online tick.
void OnlineTickRan();

}  // namespace Korvane::CxClient
