#pragma once
// The deck editor's cards with their new-card and upgrade badges: the card template of the deck
// screen, re-registered with both badges on its face and a tap on the card marking it as seen.

namespace Korvane::Engine {
class GameEngine;
}

namespace Korvane::CxClient::Main {

// After the deck screen's own templates are registered.
void RegisterDeckCardWithBadges(Engine::GameEngine& engine);

}  // namespace Korvane::CxClient::Main
