#pragma once

namespace Korvane::Engine {

// The state of an asynchronous engine operation (a scene load, an asset load).
enum class AsyncStatus { None = 0, Running = 1, Succeeded = 2, Failed = 3 };

}  // namespace Korvane::Engine
