#pragma once
// Small helpers of the factory's screens.

namespace Korvane::Engine {
class Component;
}  // namespace Korvane::Engine

namespace Korvane::CxClient {

// Closes the open screen `component` sits on (a screen of the stack), else destroys its object;
// both at the end of the frame, so a caller may still finish its own step.
void CloseScreenOf(Engine::Component& component);

}  // namespace Korvane::CxClient
