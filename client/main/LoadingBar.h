#pragma once
// The full-screen loading bar shown while a scene loads: its template among the built-in resources.

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient::Main {

void RegisterLoadingBar(Engine::GameEngine& engine);

// Shows the loading bar from the first frame, before the first scene and the root's services have
// loaded (a first start benchmarks the graphics for seconds), and moves it on once the services
// have started; the switch to the first menu or battle scene completes and hides it.
void ShowLoadingFromStart(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::Main
