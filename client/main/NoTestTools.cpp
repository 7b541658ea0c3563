/*
 * Defines InstallTestTools with an empty body, so calling it does nothing.
 */
#include "client/main/TestTools.h"

namespace Korvane::CxClient::Main {

void InstallTestTools(Engine::GameEngine&) {}

}  // namespace Korvane::CxClient::Main
