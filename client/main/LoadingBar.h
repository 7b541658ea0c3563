#pragma once
// The full-screen loading bar shown while a scene loads: its template among the built-in resources.

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient::Main {

void RegisterLoadingBar(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::Main
