#pragma once
// The main menu's shop adverts: the thumbnail slot that shows one advert that applies to the player
// (personal offer, special event, starter pack, arena pack or piggy bank; a tap opens the shop) and
// the piggy bank's button with its screen.

namespace Korvane::Engine {
class GameEngine;
class GameObject;
}  // namespace Korvane::Engine

namespace Korvane::CxClient::Main {

inline constexpr const char* kPiggyBankScreen = "Prefabs/Menu/PiggyBank";

void RegisterShopAdvertTemplates(Engine::GameEngine& engine);
// Places the thumbnail slot and the piggy bank's button in a side column of the menu.
void PlaceShopAdverts(Engine::GameEngine& engine, Engine::GameObject& column);

}  // namespace Korvane::CxClient::Main
