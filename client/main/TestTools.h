#pragma once
// The hook through which a test build of the client adds its tools (an automatic player) to the
// engine after the composition is built. The client itself installs nothing.

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient::Main {

void InstallTestTools(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::Main
